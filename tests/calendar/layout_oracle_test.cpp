// Every month of the years 1 to 9999 laid out as the grid shows it, against
// python's calendar (from November 1582) and a Julian reckoning before it
// (calendar_oracle.py): the days of the 42 cells, which of them belong to
// the month, the first cell's day number, and the day under every cell of
// the grid that the mouse can point at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "calendar/calendar.h"
#include "support/files.h"

namespace {

std::string OracleMonths() {
  const char* src = std::getenv("TAV_SOURCE_DIR");
  return RunTool("python3 '" + std::string(src ? src : TAV_SOURCE_DIR) +
                 "/tests/calendar/calendar_oracle.py' months");
}

// What the layout gets wrong about one month (the first few things), or ""
// when nothing.
std::string Mismatch(const MonthLayout& layout, long serial, const int (&days)[GridCells]) {
  std::ostringstream why;
  int notes = 0;
  auto note = [&](auto... parts) {
    if (++notes <= 3) ((why << " " << parts), ...);
  };
  if (layout.Cells[0].Serial != serial)
    note("first cell day number", layout.Cells[0].Serial, "for", serial);
  int last = 0;
  for (int i = 0; i < GridCells; ++i) {
    const GridCell& cell = layout.Cells[i];
    const int shown = days[i] < 0 ? -days[i] : days[i];
    if (cell.DayShown != shown || cell.InMonth != (days[i] > 0) || cell.Serial != serial + i)
      note("cell", i, "shows", cell.InMonth ? cell.DayShown : -cell.DayShown, "for", days[i]);
    if (days[i] > last) last = days[i];
  }
  if (layout.DaysInMonth != last) note("DaysInMonth", layout.DaysInMonth, "for", last);
  if (days[0] > 0) note("the oracle's first week holds no day of the month before");
  // The mouse: every column of the six weeks, the blank column 28 and the
  // three rows above them.
  for (int y = 0; y < GridHeight; ++y)
    for (int x = 0; x < GridWidth; ++x) {
      int expected = 0;
      if (y >= FirstWeekRow && x < 7 * CellWidth) {
        const int d = days[(y - FirstWeekRow) * 7 + x / CellWidth];
        expected = d > 0 ? d : 0;
      }
      if (layout.DayAt(x, y) != expected)
        note("the mouse at", x, y, "finds", layout.DayAt(x, y), "for", expected);
    }
  if (notes > 3) why << " (" << notes - 3 << " more)";
  return why.str();
}

TEST(MonthLayoutOracle, EveryMonthOfYears1To9999) {
  const std::string out = OracleMonths();
  ASSERT_FALSE(out.empty()) << "python3 did not answer";
  std::istringstream lines(out);
  int months = 0, failures = 0;
  int year = 0, month = 0;
  long serial = 0;
  while (lines >> year >> month >> serial) {
    int days[GridCells];
    for (int& d : days) lines >> d;
    ASSERT_TRUE(lines) << "short line for " << month << "/" << year;
    ASSERT_EQ(year * 12 + month, 12 + 1 + months) << "the oracle skipped a month";
    ++months;
    const std::string why = Mismatch(LayoutMonth(year, month), serial, days);
    if (!why.empty() && ++failures <= 10) ADD_FAILURE() << month << "/" << year << ":" << why;
  }
  EXPECT_EQ(months, 9999 * 12);
  EXPECT_EQ(failures, 0);
}

}  // namespace
