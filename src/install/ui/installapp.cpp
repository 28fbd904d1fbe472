/*
 * Shows the installer's dialogs and runs the installation as a single command of the application.
 * The constructor of TInstallApp queues that command; HandleEvent then calls RunInstallation with
 * Ui, keeps the result in Outcome and ends the application. The path dialog and the progress
 * window stay on the desktop between calls, so TInstallScreen holds pointers to them, which must
 * be cleared when the views are destroyed. The other dialogs are built, run and destroyed within
 * one call.
 */
#include "install/ui/installapp.h"

#include <vector>

using namespace tv;

const char* const InstallTitle = "Tavora 1.0 Installation Program";

namespace {

// A dialog of the installation: centred, no close or move controls.
TDialog* NewInstallDialog(int width, int height, const std::string& title) {
  auto* d = new TDialog(TRect(0, 0, width, height), title);
  d->Options |= ofCentered;
  d->Flags = 0;
  return d;
}

// right is a column, not a width; 73 leaves two columns free at the right edge of a 75-column
// dialog.
void AddText(TDialog* d, int x, int y, const std::string& text, int right = 73) {
  d->Insert(new TStaticText(TRect(x, y, right, y + 1), text));
}

// The changes that make the shell start with the computer, from row y on:
// offered before the automatic change, listed for doing by hand without it.
void AddChangeList(TDialog* d, int y, const std::string& installPath) {
  // The list takes five rows, y to y + 4, which callers must leave free: from row 9 it ends at row
  // 13.
  AddText(d, 7, y, "o  Modify PATH command in AUTOEXEC.BAT file to include:");
  AddText(d, 7, y + 1, "   " + installPath);
  AddText(d, 7, y + 2, "o  Add the line M to end of AUTOEXEC.BAT file");
  AddText(d, 7, y + 3, "o  Make sure CONFIG.SYS includes FILES = 20 or greater and");
  AddText(d, 7, y + 4, "   BUFFERS = 20 or greater");
}

// Buttons that leave the focus where it is.
TButton* AddButton(TDialog* d, const TRect& r, const std::string& title, uint16_t command,
                   uint8_t flags, bool selectable) {
  auto* b = new TButton(r, title, command, flags);
  // Tab passes over such a button, so the cursor stays in the input line; Enter, a hot key or the
  // mouse can still press it.
  if (!selectable) b->Options &= ~ofSelectable;
  d->Insert(b);
  return b;
}

// Takes over the dialog: once this returns, d and the views in it are gone and must not be used.
uint16_t Execute(TDialog* d) {
  uint16_t result = DeskTop->ExecView(d);
  DeskTop->Destroy(d);
  return result;
}

}  // namespace

uint16_t TInstallScreen::PathDialog(std::string& path) {
  // Built at the first call and used again until ClosePathDialog, so asking for the path again
  // does not stack up dialogs.
  if (!Path) {
    Path = NewInstallDialog(75, 17, "Select Installation Path");
    TDialog* d = Path;
    AddText(d, 2, 2, "Follow the instructions to install the program.  Installation WILL NOT");
    AddText(d, 2, 3, "create any hidden files or otherwise damage files on your hard disk.");
    AddText(d, 2, 5, "The first step in the installation process is to decide where to place");
    AddText(d, 2, 6, "the program on your hard disk.  The default installation path is shown");
    AddText(d, 2, 7, "below.   Edit the path or press the <Enter> key to accept the default.");
    AddText(d, 2, 8, "Press the <Esc> key to abort the installation process at this time.");
    PathInput = new TInputLine(TRect(5, 11, 67, 12), 60);
    d->Insert(PathInput);
    d->Insert(new TLabel(TRect(4, 10, 23, 11), "Installation Path", PathInput));
    AddButton(d, TRect(20, 14, 30, 16), "Ok", cmOK, bfDefault, false);
    AddButton(d, TRect(44, 14, 54, 16), "Cancel", cmCancel, bfNormal, false);
    DeskTop->Insert(d);
  }
  // The caller's path replaces whatever the field still held from the last call.
  PathInput->SetText(path);
  PathInput->Select();
  // The dialog stays on the desktop under the messages about the path.
  uint16_t result = DeskTop->ExecView(Path);
  // path is overwritten on Cancel as well, so the caller must look at the result before using it.
  path = PathInput->Data;
  return result == cmOK ? cmInstallOK : cmInstallCancel;
}

void TInstallScreen::ClosePathDialog() {
  // May be called when the dialog is already closed, as happens when OpenProgress closed it and
  // HandleEvent calls again at the end.
  if (Path && DeskTop) DeskTop->Destroy(Path);
  Path = nullptr;
  // The input line belongs to the dialog and went with it.
  PathInput = nullptr;
}

uint16_t TInstallScreen::MsgBox(const std::string& text, uint16_t flags) {
  static const char* const titles[] = {"Warning", "Error", "Information", "Confirm"};
  // The order here is the order on the screen, left to right. Retry sends cmOK, so the result does
  // not tell it from Ok.
  static const struct {
    uint16_t Flag;
    const char* Title;
    uint16_t Command;
  } buttons[] = {{mfYesButton, "~Y~es", cmYes},
                 {mfNoButton, "~N~o", cmNo},
                 {mfOKButton, "Ok", cmOK},
                 {mfRetryButton, "~R~etry", cmOK},
                 {mfCancelButton, "Cancel", cmCancel}};
  // The two lowest bits of flags choose the title: 0 is Warning, 3 is Confirm.
  TDialog* d = NewInstallDialog(40, 9, titles[flags & 3]);
  d->Insert(new TStaticText(TRect(3, 2, 37, 6), text));
  int count = 0;
  for (const auto& b : buttons) count += (flags & b.Flag) ? 1 : 0;
  // Centres buttons of 10 columns with gaps of 2 in the 40 columns. Two buttons take 22, so they
  // start at columns 9 and 21; a single one starts at 15.
  int x = (40 - (count * 10 + (count - 1) * 2)) / 2;
  TButton* first = nullptr;
  for (const auto& b : buttons) {
    if (!(flags & b.Flag)) continue;
    TButton* button = AddButton(d, TRect(x, 6, x + 10, 8), b.Title, b.Command, bfNormal, true);
    if (!first) first = button;
    x += 12;
  }
  // The focus starts on the leftmost button, not on the one inserted last.
  if (first) first->Select();
  return Execute(d);
}

void TInstallScreen::OpenProgress() {
  ClosePathDialog();
  Progress = NewInstallDialog(75, 17, "Installing Tavora");
  // Inserted, not executed: the call returns at once and the window stays up while the
  // installation goes on.
  DeskTop->Insert(Progress);
  // Entries left from an earlier window would point to views that no longer exist.
  ProgressTexts.clear();
}

void TInstallScreen::ProgressText(int x, int y, int width, const std::string& text) {
  if (!Progress) return;
  // One text per place, rewritten, so that a long archive does not pile up views.
  TStaticText*& view = ProgressTexts[{x, y}];
  // view refers to the map's own slot, which is null at the first use of a place; the assignment
  // below therefore also records the new view.
  if (view) {
    // The view keeps the size of the first call for this place; a later width has no effect.
    view->Text = text;
    view->DrawView();
  } else {
    view = new TStaticText(TRect(x, y, x + width, y + 1), text);
    Progress->Insert(view);
  }
  // The installation runs inside HandleEvent, so the main event loop does not get to refresh the
  // screen between two texts.
  Screen().Update();
}

void TInstallScreen::CloseProgress() {
  if (Progress) DeskTop->Destroy(Progress);
  Progress = nullptr;
  ProgressTexts.clear();
}

bool TInstallScreen::SystemFileDialog(const std::string& installPath) {
  TDialog* d = NewInstallDialog(75, 19, "System File Modification Option");
  AddText(d, 2, 2, "The Tavora files have been successfully copied.");
  AddText(d, 2, 4, "If you would like the program to automatically run when you turn the");
  AddText(d, 2, 5, "computer on, select \"Y\" to make the following changes:");
  AddText(d, 7, 7, "o  Rename AUTOEXEC.BAT to AUTOEXEC.BAK");
  AddText(d, 7, 8, "o  Rename CONFIG.SYS to CONFIG.BAK");
  AddChangeList(d, 9, installPath);
  d->Insert(new TStaticText(TRect(7, 16, 30, 18), "Automatically modify?"));
  AddButton(d, TRect(30, 16, 40, 18), "~Y~es", cmYes, bfDefault, false);
  AddButton(d, TRect(44, 16, 54, 18), "~N~o", cmNo, bfNormal, false);
  // Anything but Yes, closing the dialog with Esc included, counts as no.
  return Execute(d) == cmYes;
}

void TInstallScreen::CompletionDialog(bool automatic, const std::string& installPath,
                                      const std::vector<std::string>& notes) {
  // The notes of older backups go above the last words, the dialog growing
  // by their rows.
  const int n = static_cast<int>(notes.size());
  TDialog* d;
  if (automatic) {
    // The notes need their own rows and a blank one after them. Two notes give grow 3: they stand
    // in rows 8 and 9, the last words in row 11, the button in rows 14 and 15, and the height is
    // 17.
    const int grow = n > 0 ? n + 1 : 0;
    d = NewInstallDialog(75, 14 + grow, "Installation Complete");
    AddText(d, 2, 2, "Tavora successfully installed.  Remove the program disk and");
    AddText(d, 2, 3, "store it in a safe place.  Users upgrading from a prior version");
    AddText(d, 2, 4, "may wish to use the Utilities|Upgrade command in the program.  New");
    AddText(d, 2, 5, "users may wish to use the Utilities|Auto Menu Creation command.");
    AddText(d, 2, 6, "All users should review \"User-defined Menus|Executing Batch Files\".");
    for (int i = 0; i < n; ++i) AddText(d, 2, 8 + i, notes[static_cast<std::size_t>(i)]);
    AddText(d, 2, 8 + grow, "Your computer will now reboot to complete the installation.");
    AddButton(d, TRect(32, 11 + grow, 42, 13 + grow), "Ok", cmOK, bfDefault, true);
  } else {
    // Row 16 is free without any notes, so the first one needs no more room. Three notes give grow
    // 2: rows 16 to 18, with the button from row 20.
    const int grow = n > 1 ? n - 1 : 0;
    d = NewInstallDialog(75, 21 + grow, "Installation Complete");
    AddText(d, 2, 2, "Tavora successfully installed.  Remove the program disk.");
    AddText(d, 2, 4, "You did not select the automatic installation option so you must make");
    AddText(d, 2, 5, "the following changes before the program will operate correctly:");
    AddChangeList(d, 7, installPath);
    AddText(d, 2, 13, "If you do not understand these changes, run INSTALL again and select");
    AddText(d, 2, 14, "the automatic modification option.  All users should review");
    AddText(d, 2, 15, "\"User-defined Menus|Executing Batch Files\".");
    for (int i = 0; i < n; ++i) AddText(d, 2, 16 + i, notes[static_cast<std::size_t>(i)]);
    AddButton(d, TRect(32, 18 + grow, 42, 20 + grow), "Ok", cmOK, bfDefault, true);
  }
  Execute(d);
}

TInstallApp::TInstallApp() {
  InitScreen();
  // Only queued here; the installation starts when the event loop runs and hands the command to
  // HandleEvent.
  PutEvent(CommandEvent(cmRunInstallation));
}

TMenuBar* TInstallApp::InitMenuBar(TRect r) {
  // One row at the top; the bar's single item serves as the title line.
  r.b.y = r.a.y + 1;
  return new TMenuBar(r, NewMenu(NewItem(InstallTitle, "", 0, cmInstallTitle, 0)));
}

TStatusLine* TInstallApp::InitStatusLine(TRect) { return nullptr; }

TDeskTop* TInstallApp::InitDeskTop(TRect r) {
  // Leaves the top row to the menu bar. The bottom row stays with the desktop, as there is no
  // status line.
  r.a.y += 1;
  return new TDeskTop(r);
}

void TInstallApp::HandleEvent(TEvent& event) {
  TApplication::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmRunInstallation) {
    // Cleared before the long run, so that the command is not handled a second time.
    ClearEvent(event);
    Ran = true;
    // The whole installation runs within this call, its dialogs waiting for their own input.
    Outcome = RunInstallation(Ui);
    // The path dialog is still open if the installation ended before OpenProgress; it is removed
    // while the desktop exists.
    Ui.ClosePathDialog();
    EndModal(cmQuit);
  }
}
