// The todo list's window and file.
#include "calendar/ui/todowindow.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "editor/indicator.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/permission.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

namespace {

// Room to write in beyond the text the file brought.
constexpr std::uint32_t TodoRoom = 32u << 10;

}  // namespace

TodoWindow::TodoWindow(const tv::TRect& bounds, std::string path, const std::string& fileBytes)
    : TMenuWindow(bounds, "Todo List", tv::wnNoNumber, cmTodoListPresent), Path(std::move(path)) {
  HelpCtx = hcTodoList;
  Options |= tv::ofTileable | tv::ofCentered;
  LineEnds = DetectLineEnds(fileBytes);
  // Measured in the editor's form, not the file's, because converting line ends can change the
  // length; the buffer size and the copy below both depend on it.
  const auto textLength = static_cast<std::uint32_t>(EditorTextLength(fileBytes, LineEnds));
  tv::TScrollBar* h = StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
  h->Locate(tv::TRect(18, Size.y - 1, Size.x - 2, Size.y));
  tv::TScrollBar* v = StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
  auto* indicator =
      new TLineIndicator(tv::TRect(2, Size.y - 1, 16, Size.y), TLineIndicator::WindowStyle);
  Insert(indicator);
  Editor = new TTextEditor(tv::TRect(1, 1, Size.x - 1, Size.y - 1), h, v, indicator,
                           textLength + TodoRoom);
  Editor->HelpCtx = hcTodoList;
  Insert(Editor);
  // Without a valid editor nothing is copied, and Valid(cmValid) then reports the failure.
  if (Editor->IsValid) {
    // The text is placed at the very end of the buffer, leaving the free room in front of it, and
    // SetText is then told only its length. With 1000 characters and a BufSize of 33768 (1000 +
    // 32768), it starts at offset 32768.
    ToEditorText(fileBytes, LineEnds,
                 reinterpret_cast<char*>(Editor->Buffer) + Editor->BufSize - textLength);
    Editor->SetText(textLength);
  }
  Editor->Select();
}

// Converts the text back to the line ends found at opening. Modified is cleared only once the
// write has succeeded, so after an error the changes still count as unsaved.
bool TodoWindow::Save() {
  const std::string bytes = ToFileBytes(Editor->Text(), LineEnds);
  if (int e = SaveWholeFile(Path, bytes.data(), bytes.size())) {
    MsgBox("Unable to save %s: %s", {Path, dos::DosErrorReport(e)}, mfErrorOK);
    return false;
  }
  NotifyFileWritten(Path);
  Editor->Modified = false;
  Editor->DrawView();
  return true;
}

bool TodoWindow::Valid(std::uint16_t command) {
  // Asks whether the window was built properly, so unsaved changes play no part.
  if (command == tv::cmValid) return Editor->IsValid;
  if ((command == tv::cmClose || command == tv::cmQuit) && Editor->Modified) {
    switch (MsgBox("Save changes made to %s?", {dos::NameOf(Path)},
                   mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
      // A failed save returns false, which keeps the window open with its text.
      case tv::cmYes: return Save();
      case tv::cmNo:
        // Clearing the flag keeps a later check, such as the close after a log-off, from asking
        // again.
        Editor->Modified = false;  // the user let the changes go
        return true;
      // Any other answer, Cancel included, stops the close or quit.
      default: return false;
    }
  }
  return TMenuWindow::Valid(command);
}

void TodoWindow::HandleEvent(tv::TEvent& event) {
  // F2 is turned into the save command before the base class sees the key, so the key and the menu
  // item share one path.
  if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbF2) {
    event.what = tv::evCommand;
    event.message.command = cmTodoSave;
  }
  if (event.what == tv::evCommand && event.message.command == cmTodoSave) {
    ClearEvent(event);
    Save();
    return;
  }
  TMenuWindow::HandleEvent(event);
}

// A plain string comparison, which relies on Path having gone through FExpand too, as OpenTodoList
// sees to.
bool TodoWindow::HasFileOpen(const std::string& fullPath) { return dos::FExpand(fullPath) == Path; }

void TodoWindow::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
  TMenuWindow::SizeLimits(min, max);
  // Only the minimum is replaced. At 24 columns the horizontal scroll bar, from column 18 to
  // Size.x - 2, still has 4 cells; at 6 rows the editor has 4.
  min = {24, 6};
}

// clang-format off
tv::TMenuItem* TodoWindow::EditMenu() {
  // The four block commands go through CommandAllowed; Save is added without that check.
  auto allowed = [](std::uint16_t command) { return CommandAllowed(command); };
  return PruneMenu(tv::NewSubMenu("~E~dit", hcTodoList, tv::NewMenu(
      tv::NewItem("~S~ave", "F2", tv::kbF2, cmTodoSave, hcTodoList,
      tv::NewLine(
      tv::NewItem("Cu~t~", "Shift+Del", tv::kbShiftDel, allowed(cmCut), hcEditorCut,
      tv::NewItem("~C~opy", "Ctrl+Ins", tv::kbCtrlIns, allowed(cmCopy), hcEditorCopy,
      tv::NewItem("~P~aste", "Shift+Ins", tv::kbShiftIns, allowed(cmPaste), hcEditorPaste,
      tv::NewItem("~D~elete Block", "Ctrl+Del", tv::kbCtrlDel, allowed(cmClear), hcEditorClear)))))))));
}
// clang-format on

void OpenTodoList() {
  // An open list is selected before the file is touched, so its unsaved text is never replaced by
  // a second reading.
  if (SelectPresentWindow(cmTodoListPresent)) return;
  if (!tv::DeskTop || !tv::Application) return;
  const std::string path = dos::FExpand(TodoFilePath());
  if (FileInUse(path)) return;
  std::string bytes;
  // A missing file is no error: bytes stays empty and the list starts blank, with nothing written
  // until a save. A file that exists but cannot be read opens no window.
  if (dos::IsFile(path) &&
      !ReadFileOrTell(path, MaxTodoFile, bytes, "%s is too large for the todo list"))
    return;
  // 64 x 16, cut down to a smaller desktop: one 50 columns wide gives a window of 50.
  tv::TRect bounds(0, 0, std::min(64, tv::DeskTop->Size.x), std::min(16, tv::DeskTop->Size.y));
  tv::Application->InsertWindow(new TodoWindow(bounds, path, bytes));
}
