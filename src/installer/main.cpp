// install: puts Tavora from its distribution disks onto the hard disk. The
// warm boot at the end does not restart the host: the installer ends and the
// boot drive's AUTOEXEC.BAT runs through the batch runner, which starts the
// installed shell as the computer would.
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

  dos::BatchOptions options;
  if (auto tav = dos::ToHost(dos::JoinPath(outcome.InstallPath, "TAV"))) options.TavProgram = *tav;
  dos::SetCurrentDrive('C');
  dos::ChDir("C:\\");
  int status = dos::RunBatch("C:\\AUTOEXEC.BAT", {}, options, error);
  if (status < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
