/*
 * Opens database windows and record dialogs, and settles them when a session ends.
 * RegisterDatabaseRoutines plugs both openers into the shell's command dispatch, so a menu command
 * reaches OpenDatabaseWindow with its kind. Record dialogs use the same window class on a kind
 * that has only a form and no files. At log-off DatabasesAgreeToEnd has to come first, because
 * CloseDatabaseWindows closes without asking.
 */
#include "database/ui/dbroutines.h"

#include <new>

#include "database/ui/dbdialogs.h"
#include "database/ui/dbwindow.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/deskdialog.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// The record dialogs are forms without a database of their own.
const DatabaseKind& DialogKind(std::uint16_t number) {
  static std::vector<DatabaseKind> kinds;
  const char* title = "";
  const FormDesign* form = RecordDialogForm(number, &title);
  // The form's address identifies the dialog, so opening the same dialog again adds no second
  // entry.
  for (const DatabaseKind& k : kinds)
    if (k.Form == form) return k;
  kinds.push_back({0, "", "", title, "", 0, 0, {}, form});
  return kinds.back();
}

}  // namespace

DatabaseWindow* OpenDatabaseWindow(std::uint16_t kind, std::uint8_t callerByte, bool onDesktop) {
  const DatabaseKind* k = KindOf(kind);
  if (!k) return nullptr;
  if (onDesktop) {
    const std::string data = dos::JoinPath(StartDir, std::string(k->FileblockName) + ".DB3");
    // Files already on the desktop are not opened twice; a modal run skips this search and gets a
    // window of its own.
    if (auto* open = dynamic_cast<DatabaseWindow*>(WindowWithFileOpen(UpperStr(data)))) {
      open->Select();
      return open;
    }
  }
  DatabaseWindow* w = nullptr;
  try {
    w = NewDatabaseWindow(*k);
  } catch (const std::bad_alloc&) {
    // The arena refused the window or its record buffers.
    MsgBox("Insufficient memory", mfErrorOK);
    return nullptr;
  }
  w->CallerByte = callerByte;
  if (!w->OpenDatabase(StartDir)) {
    delete w;
    return nullptr;
  }
  if (onDesktop) {
    if (!Application || !Application->InsertWindow(w)) return nullptr;
  }
  return w;
}

TWindow* NewRecordDialog(std::uint16_t number, TView*, const void* data, std::uint8_t mode) {
  const char* title = nullptr;
  if (!RecordDialogForm(number, &title)) return nullptr;
  const DatabaseKind& kind = DialogKind(number);
  const FormDesign& form = *kind.Form;
  TPoint desk = DesktopSize();
  // Two columns are for the frame, and the five extra rows also hold the buttons: a form of 20
  // rows gives h = 25 and buttons on row 22.
  const int w = form.Columns + 2, h = form.Rows + 5;
  const int x = std::max(0, (desk.x - w) / 2), y = std::max(0, (desk.y - h) / 2);
  auto* window = new DatabaseWindow(TRect(x, y, x + w, y + h), TRect(1, 1, w - 1, 1 + form.Rows),
                                    kind.Title, kind, 0, hcNoContext);
  AddDatabaseOkCancel(*window, h - 3);
  window->Interior->Select();  // the form, not the buttons inserted last
  // The data must be in before SetMode, which in edit mode copies the current record as the
  // original to compare with.
  if (data) window->SetData(data);
  window->SetMode(mode);
  return window;
}

bool DatabasesAgreeToEnd(std::uint16_t command) {
  if (!CommandLogsOff(command)) return true;
  for (TWindow* w : WindowCensus())
    if (dynamic_cast<DatabaseWindow*>(w) && !w->Valid(cmQuit)) return false;
  return true;
}

void CloseDatabaseWindows() {
  for (TWindow* w : WindowCensus())
    if (auto* d = dynamic_cast<DatabaseWindow*>(w)) {
      // In view mode Valid(cmClose) agrees at once, so no save question comes up here.
      d->SetMode(DatabaseWindow::mdView);
      d->Close();
    }
}

void RegisterDatabaseRoutines() {
  for (std::uint16_t kind = 0; kind < DatabaseKindCount; ++kind)
    if (const DatabaseKind* k = KindOf(kind); k->Command)
      SetCommandRoutine(k->Command,
                        [kind](std::uint16_t, void*) { OpenDatabaseWindow(kind, 0, true); });
  SetRecordDialogRoutine(NewRecordDialog);
}
