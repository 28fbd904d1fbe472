// Date and time texts, day numbers outside the oracle's years, weekday and
// month names, elapsed hours and the current values.
#include "services/dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "dates_oracle.h"
#include "services/fieldtext.h"
#include "services/times.h"

namespace {

const DateStyle MDY12{0, 0}, DMY12{1, 0}, MDY24{0, 1};

TEST(Dates, FormatDate) {
  struct Case {
    DateStyle style;
    int month, day, year;
    const char* text;
  } cases[] = {
      {MDY12, 1, 5, 1992, " 1/05/1992"},
      {DMY12, 1, 5, 1992, " 5/01/1992"},
      {MDY12, 12, 31, 9999, "12/31/9999"},
      {MDY12, 7, 4, 5, " 7/04/0005"},
      // Years before 1: the sign in front, then the digits padded.
      {MDY12, 1, 1, -1, " 1/01/-001"},
      {DMY12, 3, 15, -44, "15/03/-044"},
      {MDY12, 1, 1, -4713, " 1/01/-4713"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDate(c.month, c.day, c.year, c.style), c.text)
        << c.month << "/" << c.day << "/" << c.year;
  }
}

TEST(Dates, ParseDate) {
  struct Case {
    DateStyle style;
    const char* text;
    int month, day, year;
  } cases[] = {
      {MDY12, " 1/05/1992", 1, 5, 1992},  {MDY12, "01/05/1992", 1, 5, 1992},
      {DMY12, " 5/01/1992", 1, 5, 1992},  {MDY12, "1 / 5 / 92", 1, 5, 92},
      {MDY12, " 1/01/-001", 1, 1, -1},    {MDY12, "  /  /    ", 0, 0, 0},
      {MDY12, "ab/05/1992", 0, 5, 1992},  // unreadable numbers give 0
      {MDY12, "1.5/05/1992", 0, 5, 1992}, {MDY12, " 1/05/99999", 1, 5, 0},  // beyond a 16-bit year
      {MDY12, " 1/05", 1, 5, 0},
  };
  for (const Case& c : cases) {
    DateParts p = ParseDate(c.text, c.style);
    EXPECT_EQ(p.Month, c.month) << c.text;
    EXPECT_EQ(p.Day, c.day) << c.text;
    EXPECT_EQ(p.Year, c.year) << c.text;
  }
}

TEST(Dates, DayNumbersAtTheLandmarks) {
  struct Case {
    const char* text;  // month/day/year
    double day;
    int weekday;
  } cases[] = {
      {" 1/01/1980", 1, 2},                                    // a Tuesday
      {"12/31/1979", 0, 1},       {"10/15/1582", -145078, 5},  // first Gregorian day, a Friday
      {"10/04/1582", -145079, 4},  // the Julian day before it, a Thursday
      {" 1/05/1992", 4388, 0},    {" 1/01/0001", -722815, 6},
      {"12/31/-001", -722816, 5},  // the day before 1 January 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateToDayNumber(c.text, MDY12), c.day) << c.text;
    EXPECT_EQ(DayNumberToDate(c.day, MDY12), c.text) << c.day;
    EXPECT_EQ(DayOfWeek(c.text, MDY12), c.weekday) << c.text;
  }
}

TEST(Dates, BlankAndUnusableDayNumbers) {
  EXPECT_EQ(DateToDayNumber("  /  /    ", MDY12), BlankValue);
  EXPECT_EQ(DateToDayNumber("", DMY12), BlankValue);
  EXPECT_EQ(DateToDayNumber("    /  /    ", MDY12), BlankValue);  // as a wider field pads it
  EXPECT_EQ(DateToDayNumber("//", MDY12), BlankValue);
  EXPECT_EQ(DayNumberToDate(BlankValue, MDY12), "  /  /    ");
  // A record may hold anything: no crash, and no date of a 16-bit year.
  for (double junk :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 1.0e30, -1.0e30, 2.0e7}) {
    EXPECT_EQ(DayNumberToDate(junk, MDY12), "  /  /    ") << junk;
  }
  // Fractions of a day belong to the day, the blank day's too: what is shown
  // can be typed back.
  EXPECT_EQ(DayNumberToDate(1.75, MDY12), " 1/01/1980");
  EXPECT_EQ(DayNumberToDate(-999999.999995, MDY12), "  /  /    ");
  EXPECT_TRUE(FieldTextValid(DayNumberToDate(-999999.5, MDY12), 10, 0, 6, MDY12));
}

TEST(Dates, TheTenDaysOfTheReformDoNotExist) {
  // Typed, they come back as another date, so a field refuses them.
  for (int day = 5; day <= 14; ++day) {
    std::string text = FormatDate(10, day, 1582, MDY12);
    EXPECT_NE(DayNumberToDate(DateToDayNumber(text, MDY12), MDY12), text);
  }
}

TEST(Dates, DaysInMonth) {
  struct Case {
    int month, year, days;
    const char* why;
  } cases[] = {
      {2, 1900, 28, "a Gregorian century"},
      {2, 2000, 29, "every fourth century"},
      {2, 1500, 29, "a Julian century"},
      {10, 1582, 31, "the reform's month ends on the 31st though it had 21 days"},
      {9, 1582, 30, "the month before the reform"},
      {12, -1, 31, "the year after -1 is 1"},
      {2, -1, 29, "year -1 is a Julian leap year (astronomical 0)"},
      {12, 9999, 31, "the last month the calendar shows"},
  };
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.why;
}
// Before year 1 the formulas go on; the round trip must hold there too, year
// 0 must never appear, and consecutive days must be consecutive dates.
TEST(Dates, DaysBeforeYearOneRoundTripWithoutYearZero) {
  auto check = [](long n) {
    std::string text = DayNumberToDate(n, MDY12);
    if (n == static_cast<long>(BlankValue)) {
      EXPECT_EQ(text, "  /  /    ");  // this day of 759 BC is the blank value
      return;
    }
    DateParts p = ParseDate(text, MDY12);
    ASSERT_NE(p.Year, 0) << n << " " << text;
    ASSERT_EQ(DateToDayNumber(text, MDY12), n) << text;
    DateParts next = DateOfDayNumber(n + 1);
    bool nextDay = next.Month == p.Month && next.Day == p.Day + 1;
    bool nextMonth =
        next.Day == 1 && (next.Month == p.Month + 1 || (p.Month == 12 && next.Month == 1));
    ASSERT_TRUE(nextDay || nextMonth) << n << " " << text;
    if (p.Month == 12 && p.Day == 31) {
      ASSERT_EQ(next.Year, p.Year == -1 ? 1 : p.Year + 1) << text;
    }
  };
  // Every day of the last 200 years before the era, across the missing year 0.
  long yearOne = DayNumberOf(1, 1, 1);
  for (long n = DayNumberOf(1, 1, -200); n < yearOne + 800; ++n) check(n);
  // A stride through the rest of the 16-bit years, before 4713 BC included.
  for (long n = DayNumberOf(1, 1, -32767); n < DayNumberOf(1, 1, -200); n += 37) check(n);
  EXPECT_EQ(DayNumberToDate(DayNumberOf(1, 1, -32768), MDY12), " 1/01/-32768");
}

TEST(Dates, WeekdayAndMonthNamesTakeAFloorModulo) {
  struct Case {
    long n;
    const char* day;
    const char* month;
  } cases[] = {
      {0, "Sunday", "December"},    {1, "Monday", "January"},   {6, "Saturday", "June"},
      {7, "Sunday", "July"},        {12, "Friday", "December"}, {13, "Saturday", "January"},
      {-1, "Saturday", "November"}, {-7, "Sunday", "May"},      {-11, "Wednesday", "January"},
      {-12, "Tuesday", "December"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayName(c.n), c.day) << c.n;
    EXPECT_EQ(MonthName(c.n), c.month) << c.n;
  }
  // Day numbers of 0 and below: 31 December 1979 was a Monday, the day
  // before a Sunday.
  EXPECT_EQ(WeekdayOfDayNumber(0), 1);
  EXPECT_EQ(WeekdayOfDayNumber(-1), 0);
  EXPECT_EQ(WeekdayOfDayNumber(-2), 6);
  EXPECT_EQ(WeekdayOfDayNumber(-29000), WeekdayOfDayNumber(-29000 + 7 * 1000));
}

TEST(Times, FormatTime) {
  struct Case {
    DateStyle style;
    int hour, minute, second;
    const char* text;
  } cases[] = {
      {MDY12, 0, 5, 3, "12:05:03am"},    {MDY12, 13, 0, 0, " 1:00:00pm"},
      {MDY24, 13, 0, 0, "13:00:00"},     {MDY12, 12, 0, 0, "12:00:00pm"},
      {MDY12, 11, 59, 59, "11:59:59am"}, {MDY24, 0, 0, 0, " 0:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTime(c.hour, c.minute, c.second, c.style), c.text);
}

TEST(Times, ParseTime) {
  struct Case {
    DateStyle style;
    const char* text;
    int hour, minute, second;
  } cases[] = {
      {MDY12, "1:30pm", 13, 30, 0},     {MDY12, " 1:30pm", 13, 30, 0},
      {MDY12, "12:00am", 0, 0, 0},      {MDY12, "12:00pm", 12, 0, 0},
      {MDY12, "1pm", 13, 0, 0},         {MDY12, "11am", 11, 0, 0},
      {MDY12, "01:30:15am", 1, 30, 15}, {MDY12, " 1:30:15PM", 13, 30, 15},
      {MDY24, "13:45:10", 13, 45, 10},  {MDY24, "7", 7, 0, 0},
      {MDY12, "  :  :  am", 0, 0, 0},   {MDY12, "x:10:00am", 0, 10, 0},
  };
  for (const Case& c : cases) {
    TimeParts p = ParseTime(c.text, c.style);
    EXPECT_EQ(p.Hour, c.hour) << c.text;
    EXPECT_EQ(p.Minute, c.minute) << c.text;
    EXPECT_EQ(p.Second, c.second) << c.text;
  }
}

TEST(Times, BlankTimes) {
  EXPECT_EQ(TimeToSeconds("  :  :  am", MDY12), BlankValue);
  EXPECT_EQ(TimeToSeconds("  :  :  ", MDY24), BlankValue);
  EXPECT_EQ(TimeToSeconds("  :  :  am", MDY24), BlankValue);
  EXPECT_EQ(TimeToSeconds("    :  :  am", MDY12), BlankValue);  // as a wider field pads it
  EXPECT_EQ(TimeToSeconds("    :  :  ", MDY24), BlankValue);
  EXPECT_EQ(TimeToSeconds("", MDY12), BlankValue);
  EXPECT_EQ(TimeToSeconds("  :  :  pm", MDY12), 12 * 3600);  // not the empty text: noon
  EXPECT_EQ(SecondsToTime(BlankValue, MDY12), "  :  :  am");
  EXPECT_EQ(SecondsToTime(BlankValue, MDY24), "  :  :  ");
  EXPECT_EQ(EmptyTimeText(MDY24), "  :  :  ");
  EXPECT_EQ(SecondsToTime(std::numeric_limits<double>::quiet_NaN(), MDY12), "  :  :  am");
}

// Every second of the day against python's own time formatting, both ways.
TEST(Times, EverySecondOfTheDayMatchesPython) {
  OraclePipe pipe = RunOracle("times");
  ASSERT_TRUE(pipe);
  std::string line;
  long last = -1;
  while (ReadOracleLine(pipe.get(), line)) {
    std::size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    ASSERT_NE(bar2, std::string::npos) << line;
    long s = std::stol(line.substr(0, bar1));
    std::string twelve = line.substr(bar1 + 1, bar2 - bar1 - 1), full = line.substr(bar2 + 1);
    ASSERT_EQ(SecondsToTime(s, MDY12), twelve);
    ASSERT_EQ(SecondsToTime(s, MDY24), full);
    ASSERT_EQ(TimeToSeconds(twelve, MDY12), s) << twelve;
    ASSERT_EQ(TimeToSeconds(full, MDY24), s) << full;
    last = s;
  }
  EXPECT_EQ(last, 86399);
}

TEST(Dates, ElapsedHours) {
  struct Case {
    double dateA, timeA, dateB, timeB, hours;
  } cases[] = {
      {10, 7200, 9, 3600, 25},
      {10, 3600, 10, 7200, -1},
      {BlankValue, 7200, 9, 3600, 1},  // a blank date on either side: times only
      {10, 7200, BlankValue, 3600, 1},
      {10, BlankValue, 9, 3600, 24},  // a blank time: dates only
      {BlankValue, BlankValue, BlankValue, BlankValue, 0},
      {4388, 48615, 4388, 30600, 5.004166666666667},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ElapsedHours(c.dateA, c.timeA, c.dateB, c.timeB), c.hours)
        << c.dateA << " " << c.timeA << " " << c.dateB << " " << c.timeB;
  }
}

TEST(Dates, NowValuesAreThoseOfTheTexts) {
  for (const DateStyle& style : {MDY12, DMY12, MDY24}) {
    NowPair now = NowValues(1992, 1, 5, 13, 30, 15, style);
    EXPECT_EQ(now.DayNumber, 4388);
    EXPECT_EQ(now.Seconds, 13 * 3600 + 30 * 60 + 15);
  }
  NowPair midnight = NowValues(1980, 1, 1, 0, 0, 0, MDY12);
  EXPECT_EQ(midnight.DayNumber, 1);
  EXPECT_EQ(midnight.Seconds, 0);
}

}  // namespace
