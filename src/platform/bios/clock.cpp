/*
 * Keeps a settable clock on a line of local milliseconds counted from 1 Jan 1980, with every day
 * 86400000 long. HostMs puts the host's local time on that line, and NowMs adds the offset or
 * returns the frozen value instead. Setting the date or time only works out a difference and hands
 * it to Shift, so the host's own clock is never changed.
 */
#include "platform/bios/clock.h"

#include <chrono>
#include <ctime>

namespace bios {

namespace {

constexpr int64_t kMsPerDay = 86400000;

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

// Days from 1 Jan 1980 to the given date.
int64_t DaysSince1980(int y, int m, int d) {
  int64_t days = 0;
  for (int yy = 1980; yy < y; ++yy) days += Leap(yy) ? 366 : 365;
  for (int mm = 1; mm < m; ++mm) days += DaysInMonth(y, mm);
  // The given day itself has not passed yet, hence the 1 taken off: 1 Mar 1980 is 31 + 29 + 1 - 1
  // = 60.
  return days + d - 1;
}

// Undoes ToMs by taking off whole years, then whole months; what is left of days counts from 0.
// Day 366 uses up the leap year 1980 and gives 1 Jan 1981.
DateTime FromMs(int64_t ms) {
  if (ms < 0) ms = 0;
  DateTime t;
  int64_t days = ms / kMsPerDay, rest = ms % kMsPerDay;
  t.dayOfWeek = static_cast<uint8_t>((days + 2) % 7);  // 1 Jan 1980 was a Tuesday
  int y = 1980;
  while (days >= (Leap(y) ? 366 : 365)) days -= Leap(y++) ? 366 : 365;
  int m = 1;
  while (days >= DaysInMonth(y, m)) days -= DaysInMonth(y, m++);
  t.year = static_cast<uint16_t>(y);
  t.month = static_cast<uint8_t>(m);
  t.day = static_cast<uint8_t>(days + 1);
  t.hour = static_cast<uint8_t>(rest / 3600000);
  t.minute = static_cast<uint8_t>(rest / 60000 % 60);
  t.second = static_cast<uint8_t>(rest / 1000 % 60);
  t.hundredths = static_cast<uint8_t>(rest / 10 % 100);
  return t;
}

int64_t ToMs(const DateTime& t) {
  return DaysSince1980(t.year, t.month, t.day) * kMsPerDay + t.hour * 3600000LL +
         t.minute * 60000LL + t.second * 1000LL + t.hundredths * 10LL;
}

int64_t HostMs() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  DateTime t;
  t.year = static_cast<uint16_t>(local.tm_year + 1900);
  t.month = static_cast<uint8_t>(local.tm_mon + 1);
  t.day = static_cast<uint8_t>(local.tm_mday);
  t.hour = static_cast<uint8_t>(local.tm_hour);
  t.minute = static_cast<uint8_t>(local.tm_min);
  t.second = static_cast<uint8_t>(local.tm_sec);
  int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  return ToMs(t) + ms;
}

}  // namespace

bool ValidDate(uint16_t year, uint8_t month, uint8_t day) {
  return year >= 1980 && year <= 2099 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

uint8_t DayOfWeek(uint16_t year, uint8_t month, uint8_t day) {
  // Zeller-style count from a known Sunday works for any Gregorian date.
  static const int kOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, which puts the leap day at its end. 1 Jan
  // 1980: 1979 + 494 - 19 + 4 + 0 + 1 = 2459, and 2459 % 7 = 2, Tuesday.
  int y = year - (month < 3 ? 1 : 0);
  return static_cast<uint8_t>((y + y / 4 - y / 100 + y / 400 + kOffset[month - 1] + day) % 7);
}

int64_t Clock::NowMs() const { return frozen_ ? frozenMs_ : HostMs() + offsetMs_; }

DateTime Clock::Now() const { return FromMs(NowMs()); }

uint32_t Clock::Ticks() const {
  int64_t msOfDay = NowMs() % kMsPerDay;
  // Multiplied first, as dividing first would give 0 all day; noon comes to half of TicksPerDay.
  return static_cast<uint32_t>(msOfDay * TicksPerDay / kMsPerDay);
}

bool Clock::SetDate(uint16_t year, uint8_t month, uint8_t day) {
  if (!ValidDate(year, month, day)) return false;
  int64_t now = NowMs();
  int64_t target = DaysSince1980(year, month, day) * kMsPerDay + now % kMsPerDay;
  Shift(target - now);
  return true;
}

bool Clock::SetTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths) {
  if (hour > 23 || minute > 59 || second > 59 || hundredths > 99) return false;
  int64_t now = NowMs();
  // The integer division drops the time of day and leaves midnight of the current date.
  int64_t target = now / kMsPerDay * kMsPerDay + hour * 3600000LL + minute * 60000LL +
                   second * 1000LL + hundredths * 10LL;
  Shift(target - now);
  return true;
}

void Clock::Freeze(const DateTime& at) {
  frozen_ = true;
  frozenMs_ = ToMs(at);
}

void Clock::Advance(uint32_t ms) { Shift(ms); }

void Clock::Shift(int64_t ms) {
  if (frozen_)
    frozenMs_ += ms;
  else
    offsetMs_ += ms;
}

// offsetMs_ was left alone while frozen, so the clock returns to host time with the earlier offset
// and drops what was advanced meanwhile.
void Clock::Unfreeze() { frozen_ = false; }

Clock& TheClock() {
  static Clock clock;
  return clock;
}

}  // namespace bios
