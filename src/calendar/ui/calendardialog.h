// The calendar window (command 53000, Alt+L): one month as a grid of weeks,
// moved through by months and years from January of year 1 to December of
// 9999; Enter or a double click on a day opens that day's appointment book,
// the Todo List button the todo list.
#pragma once

#include <cstdint>

#include "calendar/calendar.h"
#include "platform/stream/stream.h"
#include "platform/views/dialog.h"
#include "services/streamtypes.h"

// Plugs command 53000 into the shell's dispatch and registers the stream
// types 53000 and 53001 (main calls it at start-up).
void RegisterCalendarRoutines();
// Selects the calendar, or opens one (at most one exists).
void OpenCalendar();
// The session-end check: a log-off asks a changed todo list as leaving the
// program does (Valid(cmQuit)); false when it refuses.
bool CalendarAgreesToEnd(std::uint16_t command);
// Closes the calendar and the todo list (after log-off: the next user may
// not be allowed the calendar).
void CloseCalendarWindows();
void RegisterCalendarStreams();

// Today from the system clock.
GridDay TodayOnGrid();

// The month grid, 29 x 9: the heading with the arrows, the weekday line, a
// rule and six weeks. Its layout comes from LayoutMonth, so drawing changes
// nothing; DaysInMonth and FirstCellBase exist only in its stored form.
class MonthGrid : public tv::TView, public tv::TStreamable {
 public:
  // At (2,2) of the calendar, showing today.
  MonthGrid();

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;

  std::uint16_t StreamType() const override { return MonthGridType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);

  // The shown month and the selected day.
  GridDay Date = TodayOnGrid();

 private:
  void Move(GridMove move);
  void Choose();  // command 53002 to the dialog
  void Click(tv::TEvent& event);
  std::uint32_t pressTicks_ = 0;
};

class CalendarDialog : public tv::TDialog, public tv::TStreamable {
 public:
  // 50 x 13, centred when inserted.
  CalendarDialog();

  void HandleEvent(tv::TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;

  std::uint16_t StreamType() const override { return CalendarDialogType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);

  MonthGrid* Grid = nullptr;
};
