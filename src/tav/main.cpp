// TAV: the shell. The modules start in a fixed order; each plugs the
// routines of its commands into the shell's dispatch here, so the shell
// itself knows no module.
#include <cstdlib>
#include <sstream>
#include <string>

#include "calc/ui/calculator.h"
#include "calendar/ui/calendardialog.h"
#include "database/ui/dbdialogs.h"
#include "database/ui/dbroutines.h"
#include "disk/ui/diskdialogs.h"
#include "disk/ui/diskeditor.h"
#include "editor/ui/editors.h"
#include "editor/ui/printseam.h"
#include "exec/launcher.h"
#include "exec/rundos.h"
#include "exec/swapexec.h"
#include "exec/ui/doswindow.h"
#include "fileblock/fileblock.h"
#include "fileblock/netdrive.h"
#include "filemgr/ui/printseam.h"
#include "filemgr/ui/routines.h"
#include "services/startdir.h"
#include "services/ui/dispatch.h"
#include "services/ui/fatalerror.h"
#include "services/ui/printing.h"
#include "session/session.h"
#include "session/ui/sessionroutines.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startup.h"
#include "tav/imagetools.h"
#include "tav/imagewalk.h"
#include "usermenu/usermenu.h"
#include "utilities/utilities.h"

namespace {

void PlugInModules() {
  RegisterShellRoutines();

  RegisterCalculatorStream();
  SetCommandRoutine(cmCalculator, [](uint16_t, void*) { OpenCalculator(); });
  RegisterCalendarRoutines();

  // The log-in and the session across runs; the start-up check completes
  // the Timelog record of the run this start follows, and coming back from a
  // run through the launcher is no first start, whether or not a TAV.CFG
  // exists. A user who logs in starts at the first menu.
  RegisterSessionRoutines(std::getenv(RestartedVariable) != nullptr, StartAtFirstMenu);
  SetStartupCheck(SessionStartupCheck);

  RegisterUserMenuRoutines();
  RegisterDosWindowRoutines();
  RegisterFileManagerRoutines();
  RegisterDatabaseRoutines();
  RegisterDatabaseUtilities();

  // The editors: 58000 with a file path (or a directory path ending in a
  // backslash for a new text), 62000 with a file path, and the viewer of
  // the file manager's View File.
  InstallEditors();
  auto pathOf = [](void* info) {
    return info ? *static_cast<const std::string*>(info) : std::string();
  };
  SetCommandRoutine(cmTextEditor, [pathOf](uint16_t, void* info) { OpenTextEditor(pathOf(info)); });
  SetCommandRoutine(cmHexEditor, [pathOf](uint16_t, void* info) { OpenHexEditor(pathOf(info)); });
  SetViewerRoutine(RunFileViewer);
  // A log-off asks the windows with unsaved work, as leaving the program does.
  // Then every window left, and the Timelog record of a run's start.
  SetSessionEndCheck([](uint16_t command) {
    return EditorsAgreeToEnd(command) && DatabasesAgreeToEnd(command) &&
           CalendarAgreesToEnd(command) && DiskEditorsAgreeToEnd(command) &&
           SessionAgreesToEnd(command);
  });

  RegisterDiskRoutines();
  PlugImageWalk();
  PlugImageTools();

  // System Info, Color Selection, Environment, Auto Menu Creation.
  RegisterUtilityRoutines();
  SetSystemInfoSources(
      {[] {
         std::string release;
         return OvrLoad(ovrReleaseText, release) ? release : std::string();
       },
       [] { return CurrentSession.LoggedIn ? CurrentSession.UserId : std::string(); }});

  // The print commands of the windows send their lines to the printer port.
  SetPrintLinesRoutine([](const std::vector<std::string>& lines) { PrintJob(lines); });
  SetPrintRoutine(
      [](const std::string&, const std::vector<std::string>& lines) { PrintJob(lines); });
  SetReportPrinter(PrintJob);
  SetDiskPrintRoutine(
      [](const std::string&, const std::vector<std::string>& lines) { PrintJob(lines); });
}

}  // namespace

int main() {
  // The common services: StartDir, TAV.CFG, TAV.OVR, HomeDir. Their errors
  // come before the desktop exists, as one console line and exit code 1.
  std::string consoleLine;
  if (!InitCommonServices(consoleLine)) FatalError(consoleLine);

  // The record manager (its critical-error handler), then the other modules
  // in turn, and the swap engine last.
  // The record manager refuses a network start directory (the shell is a
  // single-user program), installs its critical-error handler and sets up
  // the page cache.
  std::ostringstream refusal;
  if (!FbStartUp(StartDir, PagestackDefaultBuffers, refusal)) {
    std::string line = refusal.str();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    FatalError(line);
  }
  PlugInModules();
  InitSwapEngine();

  // The DOS-command layer gets the swap engine's entry from here, so it
  // needs no knowledge of the engine.
  BindSwapEngine(SwapExec, &UseEmsSwap);
  SetRunBatchRoutine(RunRestartBatchFile);
  SetUseEmsSwapRoutine([](bool on) { UseEmsSwap = on; });
  AddShutdownRoutine(StoreOpenFileManager);
  // The session goes to TAV.SES for the run that follows, while the
  // record manager still works.
  AddShutdownRoutine(KeepSessionForTheRun);
  AddShutdownRoutine(PagestackRelease);
  AddLogOffRoutine(CloseDosWindow);
  AddLogOffRoutine(CloseFileManager);
  AddLogOffRoutine(CloseEditorWindows);
  // The next user may not be allowed the databases that were open.
  AddLogOffRoutine(CloseDatabaseWindows);
  AddLogOffRoutine(CloseCalendarWindows);
  AddLogOffRoutine(CloseDiskEditors);
  AddLogOffRoutine(CloseCalculator);
  // Last: every window left closes, and the session ends.
  AddLogOffRoutine(CloseSessionWindows);

  {
    ShellApp app;
    app.Run();
  }
  FbCloseAll();
  return 0;
}
