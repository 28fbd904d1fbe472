// TAV: the shell. The modules start in a fixed order; each plugs the
// routines of its commands into the shell's dispatch here, so the shell
// itself knows no module.
#include <string>

#include "common/fatalerror.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startdir.h"

int main() {
  // The common services: StartDir, TAV.CFG, TAV.OVR, HomeDir. Their errors
  // come before the desktop exists, as one console line and exit code 1.
  std::string consoleLine;
  if (!InitCommonServices(consoleLine)) FatalError(consoleLine);

  // The modules, in turn.
  RegisterShellRoutines();

  ShellApp app;
  app.Run();
  return 0;
}
