/*
 * Runs typed DOS commands from a small desktop dialog and ties the DOS command layer to the
 * desktop's screen, settings and message boxes. HandleEvent passes OK and the shell command to
 * Run, which checks the right to DOS commands and hands the text to Runner, by default
 * RunDosCommand. The current directory is shared state: activation only sets SyncDir, the next
 * draw of the directory line carries out the change, and losing activation or destroying the
 * window calls ResetDrives. Hooks that are set before WireDosCommandLayer runs stay in force.
 */
#include "exec/ui/doswindow.h"

#include "exec/rundos.h"
#include "platform/base/ascii.h"
#include "platform/dos/drives.h"
#include "platform/views/menu.h"
#include "platform/views/program.h"
#include "services/config.h"
#include "services/paths.h"
#include "services/permission.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/configsave.h"
#include "services/ui/dialogs.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {
constexpr int DirLineWidth = 30;
constexpr std::size_t DirPathRoom = 79, CommandRoom = 80;

void RunThroughEngine(const std::string& command, bool pause) { RunDosCommand(command, pause); }
DosCommandRunner Runner = RunThroughEngine;

// Buttons that react to the mouse and their keys but never take the focus,
// so typing always goes to the input line.
TButton* FixedButton(const TRect& r, const char* title, uint16_t command, uint8_t flags) {
  auto* b = new TButton(r, title, command, flags);
  b->Options &= static_cast<uint16_t>(~ofSelectable);
  return b;
}
// The directory line: a view of its own, so that a redrawn frame cannot
// hide it.
class DirectoryLineView : public TView {
 public:
  explicit DirectoryLineView(const TRect& r) : TView(r) {}
  void Draw() override {
    auto* w = dynamic_cast<DosWindow*>(Owner);
    // Drawing is not passive here: DirectoryLine carries out a pending directory change when
    // SyncDir is set. Under an owner that is not a DosWindow the line is blank.
    WriteStr(0, 0, w ? w->DirectoryLine() : std::string(DirLineWidth, ' '), 1);
  }
  TPalette GetPalette() const override { return TPalette("\x01", 1); }
};
}  // namespace

void SwapFailedSaveConfig() {
  MsgBox(SwapFailedText, mfErrorOK);
  // Clears this one bit and keeps the other options. The SwapMode hook reads the record at each
  // call, so it sees the change at once.
  ConfigRecord.SetOptions(static_cast<uint16_t>(ConfigRecord.Options() & ~optSwapMode));
  SaveConfiguration();
}

void WireDosCommandLayer() {
  DosCommandHooks& h = DosCommandLayer;
  if (!h.SuspendScreen)
    h.SuspendScreen = [] {
      if (auto* app = dynamic_cast<TApplication*>(Application)) app->Suspend();
    };
  if (!h.ResumeScreen)
    h.ResumeScreen = [] {
      if (auto* app = dynamic_cast<TApplication*>(Application)) app->Resume();
      if (MenuBar) Message(MenuBar, evBroadcast, cmClockReset, nullptr);
      if (Application) Application->Redraw();
    };
  // These hooks read the settings when they are called, not when they are wired, so a later
  // configuration change needs no new wiring.
  if (!h.SwapMode) h.SwapMode = [] { return ConfigRecord.Option(optSwapMode); };
  if (!h.SwapDir) h.SwapDir = [] { return ConfigRecord.SwapDir(); };
  if (!h.StartDir) h.StartDir = [] { return StartDir; };
  if (!h.SwapFailed) h.SwapFailed = SwapFailedSaveConfig;
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  if (!h.Error) h.Error = [](const std::string& text) { MsgBox("%s", {text}, mfErrorOK); };
}

// A null runner puts the default back, so Runner can be called without a test.
void SetDosCommandRunner(DosCommandRunner runner) { Runner = runner ? runner : RunThroughEngine; }

void ResetDrives() {
  const std::string drives = ConfigRecord.DriveList();
  const std::string floppies = ConfigRecord.FloppyList();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // With drives ABCD and floppies AB, only C and D go back to their roots.
    if (drives.find(letter) == std::string::npos || floppies.find(letter) != std::string::npos)
      continue;
    if (dos::FindDrive(letter)) dos::ChDir(std::string(1, letter) + ":\\");
  }
  // Must follow the loop, which also sends StartDir's own drive to its root.
  const std::string start = RemoveBackslash(StartDir);
  if (!start.empty()) dos::SetCurrentDrive(start[0]);
  dos::ChDir(start);
}

DosWindow::DosWindow() : TDialog(TRect(0, 0, 38, 12), "Dos Shell") {
  Options |= ofCentered | ofTileable;
  HelpCtx = hcDosWindow;
  Flags = wfMove | wfClose;
  Input = AddInputUnderLabel(*this, 2, 32, 15, "~D~os Command", "", static_cast<int>(CommandRoom));
  Insert(new THistory(TRect(32, 3, 35, 4), Input, hiDosCommand));
  Insert(FixedButton(TRect(2, 9, 16, 11), "Shell (F2)", cmDosShellRun, bfNormal));
  Insert(FixedButton(TRect(17, 9, 25, 11), "OK", cmOK, bfDefault));
  Insert(FixedButton(TRect(26, 9, 36, 11), "Cancel", cmCancel, bfNormal));
  Insert(new DirectoryLineView(TRect(3, 6, 3 + DirLineWidth, 7)));
  Input->Select();
}

DosWindow::~DosWindow() { ResetDrives(); }

// Equal limits keep the window at its present size.
void DosWindow::SizeLimits(TPoint& min, TPoint& max) { min = max = Size; }

std::string DosWindow::DirectoryLine() {
  if (SyncDir) {
    DirPath.clear();
    AskDesktop(cmOriginDir, &DirPath);
    // No answer from the desktop leaves DirPath empty; StartDir then takes its place.
    if (DirPath.empty()) DirPath = CutTo(StartDir, static_cast<int>(DirPathRoom));
    if (dos::ChDir(RemoveBackslash(DirPath)) != 0)
      ResetDrives();
    else if (DirPath.size() >= 2 && DirPath[1] == ':')
      dos::SetCurrentDrive(UpCaseChar(DirPath[0]));
    // Cleared after a failure too, so later redraws keep a directory that a command has changed,
    // until the next activation.
    SyncDir = false;
  }
  // What DOS now calls current: after a failed change that is StartDir.
  DirPath = CutTo(dos::CurrentDir(), static_cast<int>(DirPathRoom));
  if (!GetState(sfSelected)) return std::string(DirLineWidth, ' ');
  return PadRight(ShortenPath(DirPath, DirLineWidth), DirLineWidth);
}

void DosWindow::Draw() { TDialog::Draw(); }

void DosWindow::Run(bool shell) {
  Command = Input->Data;
  // The right may have been taken away since the menu item was built.
  if (CommandAllowed(cmDosShell) == 0) {
    MsgBox("DOS commands are not allowed", mfErrorOK);
    return;
  }
  // OK on an empty line runs nothing: an empty command would be the
  // interactive shell, which has a button of its own.
  if (!shell && StripTrailing(StripLeading(Command)).empty()) return;
  // EXIT leaves the DOS command shell, as on DOS: here the window.
  if (!shell && base::EqualNoCase(StripTrailing(StripLeading(Command)), "EXIT")) {
    Close();
    return;
  }
  if (!shell) HistoryAdd(hiDosCommand, Command);
  // An empty string asks for the interactive shell, which runs without the pause.
  Runner(shell ? std::string() : Command, !shell);
  Input->SetText(Command);
  // The command may have changed the directory, so the line is drawn again from what is now
  // current.
  DrawView();
}

void DosWindow::HandleEvent(TEvent& event) {
  // F2 becomes the shell button's command, so key and button take the same path below.
  if (event.what == evKeyDown && event.keyDown.keyCode == kbF2) {
    event.what = evCommand;
    event.message.command = cmDosShellRun;
    event.message.infoPtr = nullptr;
  }
  if (event.what == evCommand &&
      (event.message.command == cmOK || event.message.command == cmDosShellRun)) {
    // Handled before the dialog's own handling, which would end a modal run.
    Run(event.message.command == cmDosShellRun);
    ClearEvent(event);
    return;
  }
  TDialog::HandleEvent(event);
  // A cancel command that the dialog's own handling left uncleared closes the window.
  if (event.what == evCommand && event.message.command == cmCancel) {
    ClearEvent(event);
    Close();
    return;
  }
  if (event.what == evBroadcast && event.message.command == cmMenuBarRebuilt &&
      CommandAllowed(cmDosShell) == 0) {
    Close();  // the user of the rebuilt menus may not use DOS commands
    return;
  }
  AnswerDesktopBroadcast(*this, event, cmDosWindowPresent);
}

void DosWindow::SetState(uint16_t state, bool enable) {
  TDialog::SetState(state, enable);
  if (state & sfActive) {
    SetArrangeCommands(enable, true);
    if (enable)
      SyncDir = true;
    else
      ResetDrives();
    DrawView();
  }
}

void OpenDosWindow() {
  if (SelectPresentWindow(cmDosWindowPresent)) return;
  if (Application) Application->InsertWindow(new DosWindow());
}

void CloseDosWindow() {
  if (TWindow* w = PresentWindow(cmDosWindowPresent)) w->Close();
}

void RegisterDosWindowRoutines() {
  RegisterDosWindowType();
  SetCommandRoutine(cmDosShell, [](uint16_t, void*) { OpenDosWindow(); });
  WireDosCommandLayer();
}
