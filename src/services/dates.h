#pragma once
// Dates as the screens show them and as records store them.
//
// A date is stored as a day number (a real): 1 January 1980 is day 1, the
// Julian day at noon minus 2444239. The Gregorian calendar holds from
// 15 October 1582 (day -145078) on, the Julian one before. There is no
// year 0: the year before 1 is -1. A date text is 10 characters, the first
// number right-aligned in two places, the second always two digits, the year
// four ("12/05/1992", " 5/01/1992"); the order follows DateOrder.
#include <string>

// Stands for a missing date or time in records; the empty texts give it.
inline constexpr double BlankValue = -1000000.0;
inline bool IsBlankValue(double v) { return v == BlankValue; }

// The two settings the texts follow (ConfigRecord's DateOrder and ClockMode).
struct DateStyle {
  unsigned DateOrder = 0;  // 0: month/day/year; else day/month/year
  unsigned ClockMode = 0;  // 0: 12-hour with "am"/"pm"; else 24-hour
};
// The style of the running configuration.
DateStyle ConfiguredDateStyle();

inline constexpr const char* EmptyDateText = "  /  /    ";

struct DateParts {
  int Month = 0, Day = 0, Year = 0;
};

std::string FormatDate(int month, int day, int year, const DateStyle& style);
// Blanks are removed; numbers that cannot be read give 0.
DateParts ParseDate(const std::string& text, const DateStyle& style);

// The empty date text gives BlankValue, also with other blanks (a wider
// field's padding) or none ("//", "").
double DateToDayNumber(const std::string& text, const DateStyle& style);
// BlankValue (and a value that is no date of a 16-bit year) gives the empty text.
std::string DayNumberToDate(double dayNumber, const DateStyle& style);

// Day number of a calendar date and back, without the texts.
long DayNumberOf(int month, int day, int year);
DateParts DateOfDayNumber(long dayNumber);
// The last day number of a month: the day before the first of the next one
// (31 for October 1582, whose days 5 to 14 never were).
int DaysInMonth(int month, int year);

// 0 (Sunday) .. 6 (Saturday).
int DayOfWeek(const std::string& text, const DateStyle& style);
int WeekdayOfDayNumber(long dayNumber);

// DayName(n): n taken modulo 7, Sunday = 0. MonthName(n): (n - 1) modulo 12,
// January = 1. Both take the modulo toward minus infinity, so any n is safe.
std::string DayName(long n);
std::string MonthName(long n);

// Hours from (date B, time B) to (date A, time A). A blank date on either side
// counts only the times, a blank time only the dates.
double ElapsedHours(double dateA, double timeA, double dateB, double timeB);

struct NowPair {
  double DayNumber = 0;
  double Seconds = 0;
};
// Today's day number and the time value of a DOS date and time (hundredths
// dropped), made through the texts so that they equal what the screen shows.
NowPair NowValues(int year, int month, int day, int hour, int minute, int second,
                  const DateStyle& style);

// Forms that follow the running configuration.
inline std::string FormatDate(int month, int day, int year) {
  return FormatDate(month, day, year, ConfiguredDateStyle());
}
inline DateParts ParseDate(const std::string& text) {
  return ParseDate(text, ConfiguredDateStyle());
}
inline double DateToDayNumber(const std::string& text) {
  return DateToDayNumber(text, ConfiguredDateStyle());
}
inline std::string DayNumberToDate(double dayNumber) {
  return DayNumberToDate(dayNumber, ConfiguredDateStyle());
}
inline int DayOfWeek(const std::string& text) { return DayOfWeek(text, ConfiguredDateStyle()); }

#include "platform/bios/clock.h"
// Today from the system clock (links the clock's module).
inline NowPair NowValues() {
  bios::DateTime t = bios::TheClock().Now();
  return NowValues(t.year, t.month, t.day, t.hour, t.minute, t.second, ConfiguredDateStyle());
}
