// The shell as tav builds it, with the calculator and the editors plugged in,
// which posts command 58000 (or 62000 with TAV_OPEN_HEX) for the DOS path in
// TAV_OPEN at start: the editor window on the real terminal before the file
// manager, which opens it in the program, is part of it.
#include <cstdlib>
#include <string>

#include "calc/calculator.h"
#include "common/fatalerror.h"
#include "editor/ui/editors.h"
#include "shell/dispatch.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startdir.h"

int main() {
  std::string line;
  if (!InitCommonServices(line)) FatalError(line);
  RegisterShellRoutines();
  RegisterCalculatorStream();
  SetCommandRoutine(52000, [](uint16_t, void*) { OpenCalculator(); });
  InstallEditors();
  auto pathOf = [](void* info) { return *static_cast<const std::string*>(info); };
  SetCommandRoutine(58000, [pathOf](uint16_t, void* info) { OpenTextEditor(pathOf(info)); });
  SetCommandRoutine(62000, [pathOf](uint16_t, void* info) { OpenHexEditor(pathOf(info)); });
  SetViewerRoutine(RunFileViewer);
  SetStartupCheck([] { return true; });  // no first-start greeting
  static std::string path = std::getenv("TAV_OPEN") ? std::getenv("TAV_OPEN") : "C:\\";
  {
    ShellApp app;
    app.PutEvent(tv::CommandEvent(std::getenv("TAV_OPEN_HEX") ? 62000 : 58000, &path));
    app.Run();
  }
  return 0;
}
