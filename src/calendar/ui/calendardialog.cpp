// The calendar window: the grid, its three buttons and the answers every
// desktop window gives.
#include "calendar/ui/calendardialog.h"

#include "calendar/ui/apptbook.h"
#include "calendar/ui/todowindow.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"

CalendarDialog::CalendarDialog() : tv::TDialog(tv::TRect(0, 0, 50, 13), "Calendar") {
  Options |= tv::ofCentered | tv::ofTileable;
  HelpCtx = hcCalendar;
  Grid = new MonthGrid();
  // The grid goes in first: its place among the subviews is stored in the stream, and Load refuses
  // a window whose place word differs.
  Insert(Grid);
  Insert(new tv::TButton(tv::TRect(34, 3, 47, 5), "~A~ppt Book", cmApptBook, tv::bfNormal));
  Insert(new tv::TButton(tv::TRect(34, 6, 47, 8), "~T~odo List", cmTodoList, tv::bfNormal));
  Insert(new tv::TButton(tv::TRect(34, 9, 47, 11), "Cancel", tv::cmCancel, tv::bfNormal));
  // Focus goes to the grid, not a button, so its keys work at once.
  Grid->Select();
}

void CalendarDialog::HandleEvent(tv::TEvent& event) {
  // The base class runs first, so the grid and the buttons see the event before the window looks
  // for a command.
  tv::TDialog::HandleEvent(event);
  if (event.what == tv::evCommand) {
    switch (event.message.command) {
      // The window is not run modally, so Cancel has to close it here.
      case tv::cmCancel:
        ClearEvent(event);
        Close();
        return;
      // The first command comes from the grid (Enter or a double click), the second from the
      // button; both open the grid's selected day.
      case cmApptBookDay:
      case cmApptBook:
        ClearEvent(event);
        OpenAppointmentBook(Grid->Date);
        Grid->DrawView();
        return;
      case cmTodoList:
        ClearEvent(event);
        OpenTodoList();
        return;
      default: break;
    }
  }
  AnswerDesktopBroadcast(*this, event, cmCalendarPresent);
}

void CalendarDialog::SetState(std::uint16_t state, bool enable) {
  tv::TDialog::SetState(state, enable);
  // The arrange commands follow activation only; changes of other state bits leave them alone.
  if (state & tv::sfActive) SetArrangeCommands(enable, true);
}

void CalendarDialog::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
  // Equal limits fix the size, which Load also requires to match.
  min = Size;
  max = Size;
}

void OpenCalendar() {
  if (SelectPresentWindow(cmCalendarPresent)) return;
  if (tv::Application) tv::Application->InsertWindow(new CalendarDialog());
}

bool CalendarAgreesToEnd(std::uint16_t command) {
  if (!CommandLogsOff(command)) return true;
  tv::TWindow* todo = PresentWindow(cmTodoListPresent);
  return !todo || todo->Valid(tv::cmQuit);
}

void CloseCalendarWindows() {
  // After CalendarAgreesToEnd has settled the list, Modified is false, so closing it does not ask
  // a second time.
  for (std::uint16_t presence : {cmTodoListPresent, cmCalendarPresent})
    if (tv::TWindow* w = PresentWindow(presence)) w->Close();
}

void RegisterCalendarRoutines() {
  RegisterCalendarStreams();
  SetCommandRoutine(cmCalendar, [](std::uint16_t, void*) { OpenCalendar(); });
}
