// Day numbers by the Julian-day method, with the Gregorian reform on
// 15 October 1582. The formulas' real arithmetic (Int(30.6001 x k),
// Floor(365.25 x Y), ...) is done in exact integer steps: the products never
// lie within rounding distance of a whole number, so the results are the same,
// and floor division keeps the Julian cycle intact before 4713 BC too.
#include "services/dates.h"

#include <cmath>
#include <utility>

#include "services/datetext.h"
#include "services/times.h"

namespace {

using i64 = long long;

i64 FloorDiv(i64 a, i64 b) {
  i64 q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
i64 FloorMod(i64 a, i64 b) { return a - FloorDiv(a, b) * b; }

constexpr i64 JulianDayOfDayZero = 2444239;
constexpr i64 FirstGregorianDay = -145078;          // 15 October 1582
constexpr i64 FirstGregorianJulianCount = -145068;  // the same date counted Julian

// Years that fit the 16-bit year of the texts, with a margin for the month
// overflow of odd typed dates.
constexpr double DayNumberLimit = 13000000.0;

const char* const DayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const MonthNames[12] = {"January",   "February", "March",    "April",
                                    "May",       "June",     "July",     "August",
                                    "September", "October",  "November", "December"};

}  // namespace

std::string FormatDate(int month, int day, int year, const DateStyle& style) {
  int first = month, second = day;
  if (style.DateOrder != 0) std::swap(first, second);
  return BlankPadded(first, 2) + "/" + ZeroPadded(second, 2) + "/" + ZeroPadded(year, 4);
}

DateParts ParseDate(const std::string& text, const DateStyle& style) {
  std::string s = SqueezeDateText(text);
  std::size_t slash1 = s.find('/');
  std::string first = s.substr(0, slash1);
  std::string rest = slash1 == std::string::npos ? std::string() : s.substr(slash1 + 1);
  std::size_t slash2 = rest.find('/');
  std::string second = rest.substr(0, slash2);
  std::string year = slash2 == std::string::npos ? std::string() : rest.substr(slash2 + 1);
  DateParts parts;
  parts.Month = ReadDateNumber(first);
  parts.Day = ReadDateNumber(second);
  if (style.DateOrder != 0) std::swap(parts.Month, parts.Day);
  parts.Year = ReadDateNumber(year);
  return parts;
}

long DayNumberOf(int month, int day, int year) {
  // The formulas count years astronomically (1 BC = 0); the texts have no year 0.
  i64 y = year < 0 ? i64{year} + 1 : year;
  i64 m = month;
  if (m < 3) {
    m += 12;
    y -= 1;
  }
  i64 n = day + (306001 * (m + 1)) / 10000 + FloorDiv(36525 * y, 100) - 723244;
  if (n >= FirstGregorianJulianCount) {
    i64 a = FloorDiv(y, 100);
    n += 2 - a + FloorDiv(a, 4);
  }
  return static_cast<long>(n);
}

DateParts DateOfDayNumber(long dayNumber) {
  i64 z = i64{dayNumber} + JulianDayOfDayZero;
  i64 a = z;
  if (dayNumber >= FirstGregorianDay) {
    i64 alpha = FloorDiv(4 * z - 7468865, 146097);  // (Z - 1867216.25) / 36524.25
    a = z + 1 + alpha - FloorDiv(alpha, 4);
  }
  i64 b = a + 1524;
  i64 c = FloorDiv(20 * b - 2442, 7305);          // (B - 122.1) / 365.25
  i64 daysBeforeYear = FloorDiv(36525 * c, 100);  // Int(365.25 x C)
  i64 e = FloorDiv((b - daysBeforeYear) * 10000, 306001);
  DateParts parts;
  parts.Day = static_cast<int>(b - daysBeforeYear - (306001 * e) / 10000);
  parts.Month = static_cast<int>(e < 14 ? e - 1 : e - 13);
  i64 year = parts.Month < 3 ? c - 4715 : c - 4716;
  if (year <= 0) year -= 1;  // astronomical 0 is 1 BC, shown as -1
  parts.Year = static_cast<int>(year);
  return parts;
}

int DaysInMonth(int month, int year) {
  int nextMonth = month == 12 ? 1 : month + 1;
  int nextYear = month != 12 ? year : (year == -1 ? 1 : year + 1);
  return DateOfDayNumber(DayNumberOf(nextMonth, 1, nextYear) - 1).Day;
}

double DateToDayNumber(const std::string& text, const DateStyle& style) {
  // The empty text, also as a wider field pads it.
  if (text.find_first_not_of(" /") == std::string::npos) return BlankValue;
  DateParts p = ParseDate(text, style);
  return static_cast<double>(DayNumberOf(p.Month, p.Day, p.Year));
}

std::string DayNumberToDate(double dayNumber, const DateStyle& style) {
  if (IsBlankValue(dayNumber) || !std::isfinite(dayNumber) ||
      std::fabs(dayNumber) > DayNumberLimit) {
    return EmptyDateText;
  }
  // Int(N + 2444239): whole days, cut toward zero as the Julian day count does.
  auto day = static_cast<long>(std::trunc(dayNumber + JulianDayOfDayZero) - JulianDayOfDayZero);
  // A part of a day beside the blank value is no date either: its text could
  // not be typed back (it reads as the blank value).
  if (IsBlankValue(static_cast<double>(day))) return EmptyDateText;
  DateParts p = DateOfDayNumber(day);
  if (p.Year < -32768 || p.Year > 32767) return EmptyDateText;
  return FormatDate(p.Month, p.Day, p.Year, style);
}

int WeekdayOfDayNumber(long dayNumber) { return static_cast<int>(FloorMod(i64{dayNumber} + 1, 7)); }

int DayOfWeek(const std::string& text, const DateStyle& style) {
  return WeekdayOfDayNumber(static_cast<long>(DateToDayNumber(text, style)));
}

std::string DayName(long n) { return DayNames[FloorMod(n, 7)]; }
std::string MonthName(long n) { return MonthNames[FloorMod(i64{n} - 1, 12)]; }

double ElapsedHours(double dateA, double timeA, double dateB, double timeB) {
  double days = (!IsBlankValue(dateA) && !IsBlankValue(dateB)) ? dateA - dateB : 0.0;
  double seconds = (!IsBlankValue(timeA) && !IsBlankValue(timeB)) ? timeA - timeB : 0.0;
  return (days * 24 * 3600 + seconds) / 3600;
}

NowPair NowValues(int year, int month, int day, int hour, int minute, int second,
                  const DateStyle& style) {
  NowPair now;
  now.DayNumber = DateToDayNumber(FormatDate(month, day, year, style), style);
  now.Seconds = TimeToSeconds(FormatTime(hour, minute, second, style), style);
  return now;
}
