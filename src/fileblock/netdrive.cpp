/*
 * Runs the start-up checks in order and stops at the first failure.
 */
#include "fileblock/netdrive.h"

#include "fileblock/fileblock.h"
#include "platform/dos/disk.h"
#include "platform/dos/paths.h"

bool FbStartUp(const std::string& startDir, int buffers, std::ostream& out) {
  if (dos::DriveIsRemote(dos::FExpand(startDir)[0])) {
    out << "Network version required to run on network drive\n";
    return false;
  }
  FbInit();
  if (!FbOk) {
    out << FbErrorText(FbErrorCode) << "\n";
    return false;
  }
  // PagestackInit returns 0 when asked for fewer than MaxHeight buffers, which also ends here.
  if (PagestackInit(buffers) < fb::MaxHeight) {
    out << "Insufficient memory\n";
    return false;
  }
  return true;
}
