// The shell as tav builds it, with the calculator and the editors plugged in,
// which opens the DOS path in TAV_OPEN at start: in the text editor (command
// 58000), or with TAV_OPEN_MODE=hex in the hex editor (62000), or with
// TAV_OPEN_MODE=view in the viewer. It puts the editors on the real terminal
// before the file manager, which opens them in the program, is part of it.
#include <cstdlib>
#include <string>

#include "calc/ui/calculator.h"
#include "editor/ui/editors.h"
#include "services/startdir.h"
#include "services/ui/dispatch.h"
#include "services/ui/fatalerror.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startup.h"

int main() {
  std::string line;
  if (!InitCommonServices(line)) FatalError(line);
  RegisterShellRoutines();
  RegisterCalculatorStream();
  SetCommandRoutine(cmCalculator, [](uint16_t, void*) { OpenCalculator(); });
  InstallEditors();
  auto pathOf = [](void* info) { return *static_cast<const std::string*>(info); };
  SetCommandRoutine(cmTextEditor, [pathOf](uint16_t, void* info) { OpenTextEditor(pathOf(info)); });
  SetCommandRoutine(cmHexEditor, [pathOf](uint16_t, void* info) { OpenHexEditor(pathOf(info)); });
  SetViewerRoutine(RunFileViewer);
  SetStartupCheck([] { return true; });  // no first-start greeting
  static std::string path = std::getenv("TAV_OPEN") ? std::getenv("TAV_OPEN") : "C:\\";
  const std::string mode = std::getenv("TAV_OPEN_MODE") ? std::getenv("TAV_OPEN_MODE") : "";
  // The viewer has no command of its own: here 58000 runs it.
  if (mode == "view")
    SetCommandRoutine(cmTextEditor,
                      [](uint16_t, void* info) { RunViewer(*static_cast<std::string*>(info)); });
  {
    ShellApp app;
    uint16_t command = mode == "hex" ? cmHexEditor : cmTextEditor;
    app.PutEvent(tv::CommandEvent(command, &path));
    app.Run();
  }
  return 0;
}
