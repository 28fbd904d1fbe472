#include "shell/clockbar.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/bios/clock.h"
#include "platform/dos/errors.h"
#include "platform/views/program.h"
#include "platform/views/window.h"
#include "services/clockoffset.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/dates.h"
#include "services/fieldtext.h"
#include "services/helpcontexts.h"
#include "services/real6.h"
#include "services/startdir.h"
#include "services/times.h"
#include "services/ui/dispatch.h"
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

std::string ClockItemText(int barWidth, int others, const std::string& day, const std::string& date,
                          const std::string& time) {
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

namespace {

// The date and time the dialog gave, set on the one clock (the host's clock
// is never touched) and kept for the next start. False after telling the
// user what is wrong with them.
bool SetClock(const uint8_t* data) {
  std::string date = FieldToText(data, RealSize, 10, 0, ftDate);
  std::string time = FieldToText(data + RealSize, RealSize, 10, 0, ftTimeOfDay);
  DateParts d = ParseDate(date);
  TimeParts t = ParseTime(time);
  bios::Clock& clock = bios::TheClock();
  if (IsBlankValue(RealFromBytes(data)) || d.Year < 0 || d.Month < 1 || d.Day < 1 ||
      !bios::ValidDate(static_cast<uint16_t>(d.Year), static_cast<uint8_t>(d.Month),
                       static_cast<uint8_t>(d.Day))) {
    MsgBox("Invalid date: the clock holds 1/01/1980 to 12/31/2099", mfErrorOK);
    return false;
  }
  double seconds = RealFromBytes(data + RealSize);
  if (IsBlankValue(seconds) || seconds < 0 || seconds >= 86400 || t.Hour > 23 || t.Minute > 59 ||
      t.Second > 59) {
    MsgBox("Invalid time", mfErrorOK);
    return false;
  }
  clock.SetDate(static_cast<uint16_t>(d.Year), static_cast<uint8_t>(d.Month),
                static_cast<uint8_t>(d.Day));
  clock.SetTime(static_cast<uint8_t>(t.Hour), static_cast<uint8_t>(t.Minute),
                static_cast<uint8_t>(t.Second), 0);
  if (int e = SaveClockOffset(StartDir))
    MsgBox("Unable to keep the date and time: %s", {dos::DosErrorReport(e)}, mfErrorOK);
  return true;
}

}  // namespace

void ClockMenuBar::SetDateTime() {
  if (!(ConfigRecord.Rights(1) & rightSetClock) || !tv::DeskTop) return;
  uint8_t data[2 * RealSize];
  RealToBytes(DateToDayNumber(DateText), data);
  RealToBytes(TimeToSeconds(TimeText), data + RealSize);
  for (;;) {
    tv::TWindow* dialog = RecordDialog(6, nullptr, data, 3);
    if (!dialog) return;
    if (dialog->HelpCtx == tv::hcNoContext) dialog->HelpCtx = hcClockDialog;
    uint16_t ended = tv::DeskTop->ExecView(dialog);
    if (ended == tv::cmOK) dialog->GetData(data);
    delete dialog;
    if (ended != tv::cmOK || SetClock(data)) break;
  }
  // Afresh: a time set back (or over a full hour) does not chime.
  Reset();
  Update();
  DrawView();
}
