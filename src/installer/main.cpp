// install: puts Tavora from its distribution disks onto the hard disk. The
// warm boot at the end does not restart the host: the installer gives way to
// the installed launcher, which runs the boot drive's AUTOEXEC.BAT and so
// starts the installed shell as the computer would.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "install/ui/installapp.h"
#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/screen/screen.h"

int main() {
  std::string error;
  if (!dos::LoadDriveTable(error) || !dos::InitFromHostCwd(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  InstallOutcome outcome;
  {
    TInstallApp app;
    app.Run();
    outcome = app.Outcome;
  }
  tv::StopScreen();
  if (!outcome.WarmBoot) return outcome.ExitCode;

  // The computer starts again: its command interpreter, the installed
  // launcher, runs the boot drive's AUTOEXEC.BAT from C:\, and the shell it
  // starts through M.BAT comes back after every program.
  dos::SetCurrentDrive('C');
  dos::ChDir("C:\\");
  auto launcher = dos::ToHost(dos::JoinPath(outcome.InstallPath, "TAV-LAUNCH"));
  if (launcher && ::access(launcher->c_str(), X_OK) == 0) {
    const char* argv[] = {launcher->c_str(), "--batch", "C:\\AUTOEXEC.BAT", nullptr};
    ::execv(launcher->c_str(), const_cast<char* const*>(argv));
  }
  // A distribution without the launcher: the batch runner runs the file
  // here, and its TAV line starts the shell once.
  dos::BatchOptions options;
  if (auto tav = dos::ToHost(dos::JoinPath(outcome.InstallPath, "TAV"))) options.TavProgram = *tav;
  int status = dos::RunBatch("C:\\AUTOEXEC.BAT", {}, options, error);
  if (status < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
