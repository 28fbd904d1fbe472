// The month grid's layout. The top-left cell is the Sunday on or before the
// first of the month, a week earlier when the first is a Sunday; the other
// cells follow day by day, so the grid never shows a date twice and never
// one that did not exist.
#include <cstdio>

#include "calendar/calendar.h"
#include "services/dates.h"

namespace {

// The month before, across the missing year 0 (1 BC is year -1).
void PreviousMonth(int& year, int& month) {
  if (--month == 0) {
    month = 12;
    year = year == 1 ? -1 : year - 1;
  }
}

}  // namespace

MonthLayout LayoutMonth(int year, int month) {
  MonthLayout layout;
  layout.Year = year;
  layout.Month = month;
  layout.DaysInMonth = DaysInMonth(month, year);
  int prevYear = year, prevMonth = month;
  PreviousMonth(prevYear, prevMonth);
  layout.PrevDays = DaysInMonth(prevMonth, prevYear);

  const long first = DayNumberOf(month, 1, year);
  const int weekday = WeekdayOfDayNumber(first);
  const int lead = weekday == 0 ? 7 : weekday;  // cells before day 1
  for (int i = 0; i < GridCells; ++i) {
    GridCell& cell = layout.Cells[i];
    cell.Serial = first - lead + i;
    DateParts date = DateOfDayNumber(cell.Serial);
    cell.DayShown = date.Day;
    cell.InMonth = date.Month == month && date.Year == year;
  }
  const int row = FirstWeekRow + lead / 7, column = lead % 7;
  layout.FirstCellBase = 7 * (row - 1) + column - 14;
  return layout;
}

const GridCell* MonthLayout::CellAt(int x, int y) const {
  if (y < FirstWeekRow || y >= FirstWeekRow + WeekRows || x < 0 || x >= 7 * CellWidth)
    return nullptr;
  return &Cells[(y - FirstWeekRow) * 7 + x / CellWidth];
}

int MonthLayout::DayAt(int x, int y) const {
  const GridCell* cell = CellAt(x, y);
  return cell && cell->InMonth ? cell->DayShown : 0;
}

int MonthLayout::CellOfDay(int day) const {
  for (int i = 0; i < GridCells; ++i)
    if (Cells[i].InMonth && Cells[i].DayShown == day) return i;
  return -1;
}

std::string GridHeading(int year, int month) {
  char yearText[8];
  std::snprintf(yearText, sizeof yearText, "%4d", year);
  std::string text = MonthName(month) + " " + yearText;
  const int before = (GridWidth - static_cast<int>(text.size())) / 2;
  return std::string(static_cast<std::size_t>(before > 0 ? before : 0), ' ') + text;
}
