#include "shell/shellapp.h"

#include <vector>

#include "platform/bios/mouse.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/screen/screen.h"
#include "platform/stream/stream.h"
#include "platform/views/menu.h"
#include "platform/views/window.h"
#include "services/config.h"
#include "services/permission.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"
#include "services/ui/helpfile.h"
#include "services/ui/hintline.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"
#include "services/ui/printing.h"
#include "shell/mainmenu.h"
#include "shell/menutable.h"

namespace {

std::function<void(bool)> UseEmsSwap;
std::vector<std::function<void()>>& ShutdownRoutines() {
  static std::vector<std::function<void()>> routines;
  return routines;
}
std::vector<std::function<void()>>& LogOffRoutines() {
  static std::vector<std::function<void()>> routines;
  return routines;
}
MenuBarFactory BarFactory;

void PostCommand(uint16_t command, void* info = nullptr) {
  tv::Application->PutEvent(tv::CommandEvent(command, info));
}

// The event becomes cmQuit and is posted again: the loop ends through the
// platform, which asks every window's Valid first.
void QuitAgain(tv::TEvent& event) {
  event.message.command = tv::cmQuit;
  event.message.infoPtr = nullptr;
  tv::Application->PutEvent(event);
}

}  // namespace

void SetUseEmsSwapRoutine(std::function<void(bool)> routine) { UseEmsSwap = std::move(routine); }
void AddShutdownRoutine(std::function<void()> routine) {
  ShutdownRoutines().push_back(std::move(routine));
}
void AddLogOffRoutine(std::function<void()> routine) {
  LogOffRoutines().push_back(std::move(routine));
}
void ClearShellRoutines() {
  UseEmsSwap = nullptr;
  ShutdownRoutines().clear();
  LogOffRoutines().clear();
  BarFactory = nullptr;
}
void SetMenuBarFactory(MenuBarFactory factory) { BarFactory = std::move(factory); }

ShellApp::ShellApp() {
  firstStart_ = !FileExists(dos::JoinPath(StartDir, ConfigFileName));
  if (UseEmsSwap) UseEmsSwap(ConfigRecord.Option(optUseEms));
  InitScreen();
  // Option 0100h (the 8x8 font) has no meaning here: the terminal decides
  // how many lines there are.
  DisableCommands({cmCascade, cmTile, cmEraseAll, cmWindowList, cmEditPlaceholder});
  bios::DoubleDelay = ConfigRecord.DoubleClick();
  // A stored palette is used only when it fits this program's palette
  // (an empty one means the built-in colours).
  if (!firstStart_ && !tv::MonochromeScreen() && tv::SetAppPalette(ConfigRecord.Palette()))
    Redraw();
  RunSessionStart();
  if (RunStartupCheck()) firstStart_ = false;
  if (firstStart_) PostCommand(cmAbout);
}

ShellApp::~ShellApp() {
  for (auto& routine : ShutdownRoutines()) routine();
  // The windows go first, so that what they note as they close (the user
  // menus' RecentMenus) is in the configuration that is kept.
  if (tv::DeskTop)
    for (tv::TView* v : std::vector<tv::TView*>(tv::DeskTop->Subviews()))
      if (v != tv::DeskTop->Background) {
        tv::DeskTop->Remove(v);
        delete v;
      }
  SaveSettings();
}

void ShellApp::SaveSettings() {
  // What the user set up stays across the launcher's round trip and across
  // restarts, and a later start is no first start.
  int dosError = 0;
  if (StartDir.empty() || SaveChangedConfig(StartDir, dosError)) return;
  try {
    MsgBox("Unable to save configuration file: %s", {dos::DosErrorReport(dosError)}, mfErrorOK);
  } catch (...) {
    // On the way out: a notice that cannot be shown is not worth a crash.
  }
}

tv::TMenuBar* ShellApp::InitMenuBar(tv::TRect r) {
  r.b.y = r.a.y + 1;
  tv::TMenu* menu = BuildMainMenu();
  return BarFactory ? BarFactory(r, menu) : new tv::TMenuBar(r, menu);
}

tv::TStatusLine* ShellApp::InitStatusLine(tv::TRect r) {
  r.a.y = r.b.y - 1;
  return new HintStatusLine(
      r,
      tv::NewStatusDef(
          0, 0xFFFF,
          tv::NewStatusKey("~F1~ Help", tv::kbF1, tv::cmHelp,
                           tv::NewStatusKey("~F10~ Menu", tv::kbF10, tv::cmMenu,
                                            // The Menu list database has no menu item.
                                            tv::NewStatusKey("", tv::kbCtrlF10, cmMenuListDb)))));
}

void ShellApp::GetEvent(tv::TEvent& event) {
  tv::TApplication::GetEvent(event);
  if (event.what == tv::evCommand && event.message.command == tv::cmHelp && !helpActive_) {
    helpActive_ = true;
    // A help window shown ends the event; a missing help file leaves it.
    if (Help()) ClearEvent(event);
    helpActive_ = false;
  }
}

bool ShellApp::Help() {
  // The help context of what had the focus when F1 came.
  uint16_t context = CurrentHelpCtx();
  tv::TDosStream stream(dos::JoinPath(HomeDir, HelpFileName), tv::stOpenRead);
  std::unique_ptr<THelpFile> file;
  if (stream.Ok()) file = std::make_unique<THelpFile>(stream);
  if (!stream.Ok()) {
    MsgBox("Unable to open help file", mfErrorOK);
    return false;
  }
  std::unique_ptr<tv::TWindow> window = NewHelpWindow(*file, context);
  if (!window) {
    OutOfMemory();
    return true;
  }
  tv::TView* valid = ValidView(window.release());
  if (!valid) return true;
  ExecView(valid);
  delete valid;
  return true;
}

void ShellApp::HandleEvent(tv::TEvent& event) {
  tv::TApplication::HandleEvent(event);
  if (event.what == tv::evBroadcast && event.message.command == cmBuildTree) {
    if (HasCommandRoutine(cmBuildTree)) RunCommandRoutine(cmBuildTree, event.message.infoPtr);
    return;
  }
  if (event.what != tv::evCommand) return;
  uint16_t command = event.message.command;
  switch (command) {
    case cmRebuildMenu:
      ClearEvent(event);
      RebuildMenuBar();
      return;
    case cmGotoDirExit:
    case cmExitLogoff:
    case cmRunAndExit:
    case cmRunRestart: ExitCommand(event); return;
    default: break;
  }
  if (!IsDispatchedCommand(command)) return;
  void* info = event.message.infoPtr;
  std::string floppies;
  if (command == cmFormatDisks) {
    floppies = ConfigRecord.FloppyList();
    info = &floppies;
  }
  if (command == cmMenuManager) reopenDispatched_ = reopenPosted_;
  ClearEvent(event);
  RunCommandRoutine(command, info);
}

void ShellApp::ExitCommand(tv::TEvent& event) {
  uint16_t command = event.message.command;
  if (!RunSessionEndCheck(command)) {
    ClearEvent(event);
    return;
  }
  if (command == cmExitLogoff || command == cmGotoDirExit) {
    if (ConfigRecord.Rights(1) & rightExitToDos) {
      QuitAgain(event);
      ClearEvent(event);
      return;
    }
    ClearEvent(event);
    for (auto& routine : LogOffRoutines()) routine();
    RunSessionStart();  // log-off: the next user logs in, the program stays
    return;
  }
  if (command == cmRunRestart && ConfigRecord.Option(optSwapMode)) {
    ClearEvent(event);
    RunRestartBatch(dos::JoinPath(StartDir, RestartBatchName));
    RunSessionStart();
    return;
  }
  // 65022, and 65023 without swap mode: the launcher runs TAVCPROG.BAT
  // after the program has ended.
  QuitAgain(event);
  ClearEvent(event);
}

void ShellApp::RebuildMenuBar() {
  if (tv::MenuBar) {
    tv::TMenuBar* old = tv::MenuBar;
    Remove(old);
    tv::DisposeMenu(old->Menu);
    old->Menu = nullptr;
    delete old;
    tv::MenuBar = nullptr;
  }
  tv::MenuBar = InitMenuBar(GetExtent());
  if (tv::MenuBar) Insert(tv::MenuBar);
  // The rights may have changed: the user menu may be tried again.
  reopenFailed_ = false;
  AskDesktop(cmMenuBarRebuilt);
}

void ShellApp::Idle() {
  tv::TApplication::Idle();
  if (tv::MenuBar) tv::Message(tv::MenuBar, tv::evBroadcast, cmClockUpdate, nullptr);
  PrinterIdle();
  KeepUserMenuOpen();
}

void ShellApp::KeepUserMenuOpen() {
  if (!ConfigRecord.Option(optKeepUserMenu)) return;
  if ((ConfigRecord.Options2() & opt2MenuActivity) && ConfigRecord.ActivityFlag() == 0) return;
  if (AskDesktop(cmUserMenuPresent)) {
    reopenPosted_ = reopenDispatched_ = reopenFailed_ = false;
    return;
  }
  if (reopenPosted_ && !reopenDispatched_) {
    // A modal view took the posted command before the shell saw it.
    reopenPosted_ = false;
  }
  if (reopenDispatched_) {
    // The routine ran and left no user menu: do not ask again on every pass.
    reopenFailed_ = true;
    reopenPosted_ = reopenDispatched_ = false;
  }
  if (reopenFailed_ || reopenPosted_) return;
  // A dialog running modally would only swallow the command.
  if (TopView() != this) return;
  // For every user, the restricted one included: the user menu may be the
  // only way to run anything. The Menu Manager right governs the menu item
  // and the Edit-menu commands, not this.
  if (!HasCommandRoutine(cmMenuManager)) return;
  reopenPosted_ = true;
  // Back from the activity a menu run noted: the menu opens once, and stays
  // closed when the user closes it, until the next run.
  if (ConfigRecord.Options2() & opt2MenuActivity) ConfigRecord.SetActivityFlag(0);
  PostCommand(cmMenuManager);
}

void ShellApp::OutOfMemory() { MsgBox("Insufficient memory", mfErrorOK); }
