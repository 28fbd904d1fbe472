// The one clock of the system: DOS date and time and the BIOS tick count
// (18.2 per second, 1573040 per day). It follows the host clock plus an
// offset that setting the date or time changes (the host clock is never
// touched); tests freeze it at a chosen moment and advance it by hand.
#pragma once
#include <cstdint>

namespace bios {

struct DateTime {
  uint16_t year = 1980;
  uint8_t month = 1, day = 1;
  uint8_t dayOfWeek = 2;  // 0 = Sunday, as DOS reports it
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

constexpr uint32_t TicksPerDay = 1573040;

class Clock {
 public:
  DateTime Now() const;
  // Ticks since midnight at 18.2 Hz.
  uint32_t Ticks() const;
  // false when the date is not a valid one between 1980 and 2099.
  bool SetDate(uint16_t year, uint8_t month, uint8_t day);
  // false when the time is not valid.
  bool SetTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);
  // Tests: stop the clock at a moment; it then moves only by Advance.
  void Freeze(const DateTime& at);
  void Advance(uint32_t ms);
  void Unfreeze();
  bool Frozen() const { return frozen_; }
  // How far the date and time shown are from the host clock, in ms; kept
  // by the system across its restarts. Has no effect on a frozen clock.
  int64_t OffsetMs() const { return offsetMs_; }
  void SetOffsetMs(int64_t ms) { offsetMs_ = ms; }

 private:
  int64_t NowMs() const;   // ms since 1 Jan 1980 local time
  void Shift(int64_t ms);  // moves the date and time shown, frozen or not
  bool frozen_ = false;
  int64_t frozenMs_ = 0;
  int64_t offsetMs_ = 0;
};

Clock& TheClock();

// Day of week (0 = Sunday) of a Gregorian date.
uint8_t DayOfWeek(uint16_t year, uint8_t month, uint8_t day);
bool ValidDate(uint16_t year, uint8_t month, uint8_t day);

}  // namespace bios
