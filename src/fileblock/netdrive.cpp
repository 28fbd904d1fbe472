#include "fileblock/netdrive.h"

#include <sys/vfs.h>

#include <cctype>

#include "fileblock/fileblock.h"
#include "platform/dos/disk.h"

bool FbIsRemoteDir(const std::string& dir) {
  struct statfs fs {};
  if (::statfs(dir.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x564C:      // NCP
    case 0x73757245:  // Coda
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // Ceph
      return true;
    default:
      return false;
  }
}

bool FbStartUp(const std::string& startDir, int buffers, std::ostream& out) {
  // A DOS start directory is judged by its drive, a host one by its folder.
  const bool dosPath = startDir.size() >= 2 && startDir[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(startDir[0]));
  const bool remote = dosPath ? dos::DriveIsRemote(static_cast<char>(std::toupper(static_cast<unsigned char>(startDir[0]))))
                              : FbIsRemoteDir(startDir);
  if (remote) {
    out << "Network version required to run on network drive\n";
    return false;
  }
  FbInit();
  if (!FbOk) {
    out << FbErrorText(FbErrorCode) << "\n";
    return false;
  }
  if (PagestackInit(buffers) < MaxHeight) {
    out << "Insufficient memory\n";
    return false;
  }
  return true;
}
