/*
 * Runs the start-up steps in order and stops at the first failure, leaving one line of text in
 * consoleLine. The order matters: the drive table and current directory give StartDir, from which
 * the configuration, clock offset and printer settings are read, and only then is the overlay file
 * looked for and opened.
 */
#include "shell/startup.h"

#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/paths.h"
#include "services/clockoffset.h"
#include "services/config.h"
#include "services/passwordshift.h"
#include "services/printers.h"
#include "services/startdir.h"
#include "shell/overlay.h"

bool InitCommonServices(std::string& consoleLine) {
  std::string error;
  if (!dos::LoadDriveTable(error) || !dos::InitFromHostCwd(error)) {
    consoleLine = error;
    return false;
  }
  StartDir = dos::CurrentDir();
  if (!TakePasswordShiftSetting(error)) {
    consoleLine = error;
    return false;
  }

  // Only Unreadable ends the start; every other result of ReadConfig lets it go on.
  if (ReadConfig(StartDir) == ConfigRead::Unreadable) {
    consoleLine = "Error reading configuration file";
    return false;
  }
  LoadClockOffset(StartDir);
  LoadPrinterSettings(StartDir);

  // The current directory first, then PATH in order.
  std::string found = dos::FileSearch(OverlayFileName, dos::GetEnv("PATH"));
  if (found.empty() || found.size() > OverlayPathRoom) {
    consoleLine = "Unable to find program overlay file";
    return false;
  }
  std::string full = dos::FExpand(found);
  HomeDir = dos::DirOf(full);

  // A path with no host form and a failed OvrInit end with the same message.
  std::optional<std::string> host = dos::ToHost(full);
  if (!host || !OvrInit(*host)) {
    consoleLine = "Insufficient memory";
    return false;
  }
  if (ConfigRecord.Option(optUseEms)) OvrInitEms();
  return true;
}
