#include "shell/clockbar.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/bios/clock.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/dates.h"
#include "services/helpcontexts.h"
#include "services/times.h"
#include "services/ui/msgbox.h"

namespace {

// The clock item's own name: no Alt key gives FFh, so only the mouse or the
// bar's cursor reaches it. FFh shows as a blank.
const std::string ClockItemName = "~\xFF~";

tv::TMenuItem* LastItem(tv::TMenu* menu) {
  tv::TMenuItem* last = menu ? menu->Items : nullptr;
  while (last && last->Next) last = last->Next;
  return last;
}

}  // namespace

std::string ClockItemText(int barWidth, int others, const std::string& day,
                          const std::string& date, const std::string& time) {
  std::string text = day + " " + date + " " + time;
  int free = barWidth - others - static_cast<int>(text.size()) - 4;
  if (free > 0) return std::string(static_cast<std::size_t>(free), ' ') + text;
  // Day and blank, date and blank, then the time: each step removes what is
  // really there (a 24-hour time is two shorter than a 12-hour one), and a
  // bar too narrow for any of it gets no text at all.
  const std::size_t steps[] = {day.size() + 1, date.size() + 1, time.size()};
  for (std::size_t step : steps) {
    if (free >= 0) break;
    step = std::min(step, text.size());
    text.erase(0, step);
    free += static_cast<int>(step);
  }
  return free < 0 ? std::string() : text;
}

ClockMenuBar::ClockMenuBar(const tv::TRect& bounds, tv::TMenu* menu) : tv::TMenuBar(bounds, menu) {
  if (Menu) {
    tv::TMenuItem* clock = tv::NewItem(ClockItemName, "", 0, cmClockSet, hcClockItem);
    if (tv::TMenuItem* last = LastItem(Menu))
      last->Next = clock;
    else
      Menu->Items = Menu->Default = clock;
  }
  Reset();
}

void ClockMenuBar::Reset() {
  DateText = TimeText = std::string(10, ' ');
  DayText = std::string(3, ' ');
  LastYear = LastMonth = LastDay = LastHour = LastMinute = LastSecond = 0xFFFF;
}

void ClockMenuBar::Update() {
  bios::DateTime now = bios::TheClock().Now();
  if (now.second == LastSecond) return;
  // The minute going down means the hour has just turned; LastMinute of a
  // reset clock (FFFFh) never lets it chime.
  if (ConfigRecord.Option(optChime) && now.minute < LastMinute && LastMinute < 60) {
    Beep();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Beep();
  }
  LastHour = now.hour;
  LastMinute = now.minute;
  LastSecond = now.second;
  LastYear = now.year;
  LastMonth = now.month;
  LastDay = now.day;
  DayText = DayName(now.dayOfWeek).substr(0, 3);
  DateText = FormatDate(now.month, now.day, now.year);
  TimeText = FormatTime(now.hour, now.minute, now.second);
  DrawView();
}

void ClockMenuBar::Draw() {
  tv::TMenuItem* clock = LastItem(Menu);
  if (clock && clock->Command == cmClockSet) {
    int others = 0;
    for (tv::TMenuItem* p = Menu->Items; p != clock; p = p->Next)
      others += static_cast<int>(p->Name.size());
    clock->Name = ClockItemName + ClockItemText(Size.x, others, DayText, DateText, TimeText);
  }
  tv::TMenuBar::Draw();
}

void ClockMenuBar::HandleEvent(tv::TEvent& event) {
  tv::TMenuBar::HandleEvent(event);
  if (event.what == tv::evBroadcast) {
    if (event.message.command == cmClockUpdate) {
      Update();
    } else if (event.message.command == cmClockReset) {
      Reset();
      Update();
    }
  } else if (event.what == tv::evCommand && event.message.command == cmClockSet) {
    ClearEvent(event);
    SetDateTime();
  }
}

void ClockMenuBar::SetDateTime() {
  if (!(ConfigRecord.Rights(1) & rightSetClock)) return;
  // The dialog comes with the record dialogs of the databases.
  DrawView();
}
