// The menu bar with the clock: the day, date and time at its right end,
// updated every second, the hourly chime, and the clock item that sets the
// date and time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/views/menu.h"

class ClockMenuBar : public tv::TMenuBar {
 public:
  // Appends the clock item ("~\xFF~", command 54000, help context 147) to
  // the menu's top-level items and resets the clock.
  ClockMenuBar(const tv::TRect& bounds, tv::TMenu* menu);

  void Draw() override;
  // 54001 updates, 54002 resets and updates, command 54000 sets the date
  // and time (with Rights1 bit 1000h).
  void HandleEvent(tv::TEvent& event) override;

  // Blanks; the Last words all FFFFh, so the next update cannot chime.
  void Reset();
  // Reads the clock; at most once a second it refreshes the texts, chimes
  // when the hour has just turned (option 0004h) and redraws.
  void Update();
  // The set date/time dialog (record dialog 6 in form-only mode).
  void SetDateTime();

  std::string DateText, TimeText, DayText;
  uint16_t LastYear = 0, LastMonth = 0, LastDay = 0;
  uint16_t LastHour = 0, LastMinute = 0, LastSecond = 0;
};

// The clock's part of the bar for a bar of that width whose other top-level
// names (tildes included) take `others` columns: the blanks and the text that
// follow "~\xFF~" in the clock item's name. The text loses the day, then the
// date, then the time, as far as it must to fit; empty when nothing fits.
std::string ClockItemText(int barWidth, int others, const std::string& day, const std::string& date,
                          const std::string& time);
