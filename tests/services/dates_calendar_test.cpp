// Every day of the years 1 to 9999, in both date orders, against an
// independent calendar: python's datetime from the reform on, the Julian
// day-number formula before it (dates_oracle.py).
#include <gtest/gtest.h>

#include <string>

#include "dates_oracle.h"
#include "services/dates.h"

namespace {

TEST(DatesCalendar, EveryDayOfYears1To9999MatchesIndependentCalendar) {
  OraclePipe pipe = RunOracle("dates");
  ASSERT_TRUE(pipe) << "cannot start python3";
  const DateStyle monthFirst{0, 0}, dayFirst{1, 0};
  std::string text;
  long first = 0, previous = 0, mismatches = 0;
  bool any = false;
  while (ReadOracleLine(pipe.get(), text)) {
    // "n weekday " then two 10-character texts, which may start with a blank.
    std::size_t gap1 = text.find(' '), gap2 = text.find(' ', gap1 + 1);
    ASSERT_TRUE(gap2 != std::string::npos && text.size() >= gap2 + 22) << text;
    long n = std::stol(text.substr(0, gap1));
    int weekday = std::stoi(text.substr(gap1 + 1, gap2 - gap1 - 1));
    std::string textMDY = text.substr(gap2 + 1, 10), textDMY = text.substr(gap2 + 12, 10);
    if (!any)
      first = n;
    else if (n != previous + 1)
      ADD_FAILURE() << "oracle skipped from " << previous << " to " << n;
    any = true;
    previous = n;

    bool ok =
        DayNumberToDate(n, monthFirst) == textMDY && DayNumberToDate(n, dayFirst) == textDMY &&
        DateToDayNumber(textMDY, monthFirst) == n && DateToDayNumber(textDMY, dayFirst) == n &&
        DayOfWeek(textMDY, monthFirst) == weekday && WeekdayOfDayNumber(n) == weekday;
    if (!ok && ++mismatches <= 10) {
      ADD_FAILURE() << "day " << n << " oracle '" << textMDY << "' '" << textDMY << "' weekday "
                    << weekday << "; got '" << DayNumberToDate(n, monthFirst) << "' '"
                    << DayNumberToDate(n, dayFirst) << "' back "
                    << DateToDayNumber(textMDY, monthFirst) << " / "
                    << DateToDayNumber(textDMY, dayFirst) << " weekday "
                    << DayOfWeek(textMDY, monthFirst);
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The oracle ran to the end: 1 January 1 (Julian) to 31 December 9999.
  EXPECT_EQ(first, -722815);
  EXPECT_EQ(previous, 2929245);
}

}  // namespace
