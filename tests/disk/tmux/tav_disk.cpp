// The shell as tav builds it with the disk routines plugged in, which opens
// the disk editor at start on the drive of the DOS path in TAV_OPEN (command
// 63000), or Format Disks (65034) with TAV_OPEN_MODE=format. It puts the
// disk editor on the real terminal before the file manager, whose Edit Disk
// opens it in the program, is part of it.
#include <cstdlib>
#include <string>

#include "disk/ui/diskeditor.h"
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
  RegisterDiskRoutines();
  SetStartupCheck([] { return true; });  // no first-start greeting
  static std::string path = std::getenv("TAV_OPEN") ? std::getenv("TAV_OPEN") : "A:\\";
  const std::string mode = std::getenv("TAV_OPEN_MODE") ? std::getenv("TAV_OPEN_MODE") : "";
  {
    ShellApp app;
    app.PutEvent(mode == "format" ? tv::CommandEvent(cmFormatDisks)
                                  : tv::CommandEvent(cmDiskEditor, &path));
    app.Run();
  }
  return 0;
}
