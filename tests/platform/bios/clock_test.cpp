/*
 * Checks the one shared clock both frozen and running. Most tests freeze it at a known moment,
 * move it by milliseconds or set a part of it, and read the result back through Now or Ticks. As
 * the clock outlives each test, a guard sets it running again afterwards. The weekday test takes
 * its expected values from a python3 process.
 */
#include "platform/bios/clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using bios::DateTime;
using bios::TheClock;

DateTime At(uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s) {
  DateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
  return t;
}

// Works from the destructor, so the clock is released even when a failed ASSERT leaves the test
// early.
struct ClockGuard {
  ~ClockGuard() { TheClock().Unfreeze(); }
};

TEST(Clock, FrozenClockMovesOnlyByAdvance) {
  ClockGuard g;
  TheClock().Freeze(At(2026, 12, 31, 23, 59, 59));
  EXPECT_EQ(TheClock().Now().second, 59);
  TheClock().Advance(1000);
  DateTime t = TheClock().Now();
  EXPECT_EQ(t.year, 2027);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  // At never fills in dayOfWeek, so this value must come from the clock.
  EXPECT_EQ(t.dayOfWeek, 5);  // a Friday
}

TEST(Clock, TicksRunAt18Point2PerSecond) {
  ClockGuard g;
  TheClock().Freeze(At(2026, 1, 1, 0, 0, 0));
  EXPECT_EQ(TheClock().Ticks(), 0u);
  TheClock().Advance(1000);
  EXPECT_EQ(TheClock().Ticks(), 18u);  // 18.2 per second
  TheClock().Freeze(At(2026, 1, 1, 1, 0, 0));
  EXPECT_EQ(TheClock().Ticks(), 65543u);  // one hour: 1573040 / 24, rounded down
  TheClock().Freeze(At(2026, 1, 1, 23, 59, 59));
  // One millisecond before midnight, the highest count a day can reach; it must still lie below
  // TicksPerDay.
  TheClock().Advance(999);
  EXPECT_LT(TheClock().Ticks(), bios::TicksPerDay);
}

TEST(Clock, SettingDateAndTimeKeepsTheOtherPart) {
  ClockGuard g;
  TheClock().Freeze(At(2026, 3, 4, 10, 20, 30));
  EXPECT_TRUE(TheClock().SetDate(1999, 12, 31));
  DateTime t = TheClock().Now();
  EXPECT_EQ(t.year, 1999);
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 20);
  EXPECT_TRUE(TheClock().SetTime(7, 8, 9, 0));
  t = TheClock().Now();
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 7);
  EXPECT_EQ(t.second, 9);
  // Bad values are refused and change nothing.
  EXPECT_FALSE(TheClock().SetDate(2026, 2, 29));
  EXPECT_FALSE(TheClock().SetDate(1979, 12, 31));
  EXPECT_FALSE(TheClock().SetTime(24, 0, 0, 0));
  EXPECT_EQ(TheClock().Now().year, 1999);
}

TEST(Clock, SettingTheTimeOfARunningClockMovesAnOffsetNotTheHost) {
  ClockGuard g;
  TheClock().Unfreeze();
  ASSERT_TRUE(TheClock().SetDate(2001, 2, 3));
  DateTime t = TheClock().Now();
  EXPECT_EQ(t.year, 2001);
  EXPECT_EQ(t.month, 2);
  time_t host = time(nullptr);
  // Had SetDate reached the host, time would give about 981 million, the seconds for February
  // 2001.
  EXPECT_GT(host, 1600000000);  // the host clock is untouched
}

TEST(Clock, DayOfWeekAgreesWithPython) {
  // isoweekday counts Monday as 1 to Sunday as 7; the remainder by 7 turns Sunday into 0. Days 1,
  // 13 and 28 exist in every month.
  FILE* p = popen(
      "python3 -c \"import datetime\n"
      "for y in range(1980, 2100, 7):\n"
      "  for m in range(1, 13):\n"
      "    for d in (1, 13, 28):\n"
      "      print(y, m, d, datetime.date(y, m, d).isoweekday() % 7)\"",
      "r");
  if (!p) GTEST_SKIP() << "python3 not available";
  int y, m, d, w, n = 0;
  while (fscanf(p, "%d %d %d %d", &y, &m, &d, &w) == 4) {
    ++n;
    EXPECT_EQ(
        bios::DayOfWeek(static_cast<uint16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d)),
        w)
        << y << "-" << m << "-" << d;
    ClockGuard g;
    TheClock().Freeze(
        At(static_cast<uint16_t>(y), static_cast<uint8_t>(m), static_cast<uint8_t>(d), 12, 0, 0));
    EXPECT_EQ(TheClock().Now().dayOfWeek, w);
  }
  // popen starts a shell, so it succeeds even without python3; only the exit status or the lack of
  // output shows that.
  if (pclose(p) != 0 || n == 0) GTEST_SKIP() << "python3 not available";
}

}  // namespace
