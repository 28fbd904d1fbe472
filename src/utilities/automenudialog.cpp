// Auto Menu Creation: the folder to scan, the PATH or not, the menu's name
// and title; the menu is saved in StartDir and opened.
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/helpcontexts.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/dialogs.h"
#include "services/ui/linesview.h"
#include "services/ui/msgbox.h"
#include "usermenu/usermenu.h"
#include "utilities/automenu.h"
#include "utilities/utilities.h"

namespace {

// Carries the dialog's values both ways: it fills the fields at the start and takes the checked
// input back.
struct AutoMenuRequest {
  std::string Folder, Name, Title;
  bool WithPath = false;
};

class TAutoMenuDialog : public tv::TDialog {
 public:
  explicit TAutoMenuDialog(const AutoMenuRequest& start)
      : tv::TDialog(tv::TRect(0, 0, 64, 12), "Auto Menu Creation") {
    Options |= tv::ofCentered;
    HelpCtx = hcAutoMenu;
    Folder = Field(2, "~F~older", 44, 79, start.Folder);
    Path = new tv::TCheckBoxes(tv::TRect(15, 4, 60, 5), {"Also the programs on the ~P~ATH"});
    Path->Value = start.WithPath ? 1 : 0;
    Insert(Path);
    Name = Field(6, "Menu ~n~ame", 10, 8, start.Name);
    Title = Field(7, "Menu ~t~itle", 22, 20, start.Title);
    AddOkCancelButtons(*this, 9);
    Folder->Select();
  }
  // Only OK is checked, so Cancel works with any input. A bad field gets the focus and the dialog
  // stays open.
  bool Valid(uint16_t command) override {
    if (command != tv::cmOK) return tv::TDialog::Valid(command);
    std::string folder = StripLeading(StripTrailing(Folder->Data));
    if (folder.empty() || !dos::IsDir(folder)) {
      MsgBox("Folder not found", mfErrorOK);
      Folder->Select();
      return false;
    }
    // The same function later produces the name, so what passes here cannot come out empty in
    // Request: " tools " passes as "TOOLS", "MY.MNU" fails for its dot.
    if (AutoMenuName(Name->Data).empty()) {
      MsgBox("Invalid menu name", mfErrorOK);
      Name->Select();
      return false;
    }
    return tv::TDialog::Valid(command);
  }
  // Meant to be called after Valid has accepted the input. The values come out in their final
  // form, with the folder expanded, the name in capitals and a blank title replaced.
  AutoMenuRequest Request() const {
    std::string title = StripLeading(StripTrailing(Title->Data));
    return {dos::FExpand(StripLeading(StripTrailing(Folder->Data))), AutoMenuName(Name->Data),
            title.empty() ? "New Menu" : title, Path->Value != 0};
  }

 private:
  tv::TInputLine* Field(int y, const char* label, int width, int maxLen, const std::string& text) {
    return AddInputBesideLabel(*this, 2, y, 13, width, label, text, maxLen);
  }
  tv::TInputLine* Folder;
  tv::TCheckBoxes* Path;
  tv::TInputLine* Name;
  tv::TInputLine* Title;
};

// What did not fit, for the user to see.
void ShowLeftOut(const AutoMenu& made) {
  // A copy, since the count of programs without room is added as a last line.
  std::vector<std::string> lines = made.LeftOut;
  if (made.NoRoom)
    lines.push_back(std::to_string(made.NoRoom) + " more programs: a menu holds " +
                    std::to_string(MenuItemCount));
  if (lines.empty()) return;
  tv::TPoint desk = tv::DeskTop->Size;
  // Shrinks with a small desktop: at 80 by 23 the box is 70 by 14, at 40 columns it is 40 wide.
  int w = std::min(70, desk.x), h = std::min(14, desk.y);
  auto* box = new tv::TDialog(tv::TRect(0, 0, w, h), "Left Out");
  box->Options |= tv::ofCentered;
  box->HelpCtx = hcAutoMenu;
  auto* text = new TLinesView(tv::TRect(2, 1, w - 2, h - 4), lines);
  box->Insert(text);
  box->Insert(new tv::TButton(tv::TRect(w / 2 - 5, h - 3, w / 2 + 5, h - 1), "OK", tv::cmOK,
                              tv::bfDefault));
  text->Select();
  tv::Application->ExecuteDialog(box);
}

}  // namespace

void AutoMenuCreation() {
  if (!tv::Application || !tv::DeskTop) return;
  static AutoMenuRequest last{"", "AUTO", "Programs", false};
  // Needed only until a first OK, as an accepted request always has a folder.
  if (last.Folder.empty()) last.Folder = dos::CurrentDir();
  auto* dialog = new TAutoMenuDialog(last);
  AutoMenuRequest request;
  // The fields are read inside the callback, while the dialog still exists.
  if (!RunDialogOK(dialog, [&] { request = dialog->Request(); })) return;
  // Kept even if a later step fails or is refused, so the next call starts from the same input.
  last = request;

  AutoMenu made = BuildAutoMenu(request.Folder, request.WithPath, request.Name, request.Title);
  if (made.Entries == 0) {
    // Shown first, because programs that were all left out explain why the menu is empty.
    ShowLeftOut(made);
    MsgBox("No programs found in %s", {request.Folder}, mfInformation | mfOKButton);
    return;
  }
  // A new menu window's place: the middle of the desktop.
  tv::TPoint desk = tv::DeskTop->Size;
  // A menu 70 wide on 80 columns gets X = 5; one wider than the desktop starts at 0 instead of a
  // negative column.
  made.Menu.X = static_cast<int16_t>(std::max(0, (desk.x - made.Menu.Width) / 2));
  made.Menu.Y = static_cast<int16_t>(std::max(0, (desk.y - made.Menu.Height) / 2));

  const std::string path = MenuFilePath(StartDir, request.Name);
  if (FileInUse(path)) return;
  if (FileExists(path) &&
      MsgBox("%s exists, OK to replace?", {request.Name + ".MNU"},
             mfWarning | mfYesButton | mfNoButton | mfCancelButton) != tv::cmYes)
    return;
  std::string why;
  if (!SaveMenuFile(path, made.Menu, why)) {
    MsgBox("Unable to write menu file %s: %s", {path, why}, mfErrorOK);
    return;
  }
  // Waits for the write to succeed, so that the list describes a menu that exists.
  ShowLeftOut(made);
  // The name alone is enough, since the file was just saved in StartDir, where OpenUserMenu looks.
  OpenUserMenu(request.Name);
}
