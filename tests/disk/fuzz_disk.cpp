// Distrusts every byte of a disk's system area and first clusters: the input
// is the start of an image (the rest zeros, as far as its boot sector
// reaches). Open it, check it, ask the owner of some sectors, map a few
// paths, verify a small one, list and undelete deleted entries; any outcome
// but a crash or an out-of-range access.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "disk/check.h"
#include "disk/disk.h"
#include "disk/filemap.h"
#include "disk/owner.h"
#include "disk/undelete.h"
#include "disk/verify.h"
#include "platform/base/littleendian.h"
#include "platform/dos/drives.h"

namespace {

std::string ImagePath() {
  static std::string path = [] {
    char tmpl[] = "/tmp/tavfuzzdiskXXXXXX";
    ::close(::mkstemp(tmpl));
    std::vector<dos::Drive> drives;
    std::string error;
    dos::ParseDriveTable(std::string("A=") + tmpl, drives, error);
    dos::SetDriveTable(drives);
    return std::string(tmpl);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ImagePath();
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return 0;
  if (::write(fd, data, size) != static_cast<ssize_t>(size)) {
    ::close(fd);
    return 0;
  }
  // As far as the boot sector says, so that its areas can be read; disks
  // of more than 64 MB are left short (and refused as truncated).
  if (size >= 36) {
    uint64_t bytes = base::GetWord(data + 11);
    uint64_t total = base::GetWord(data + 19) ? base::GetWord(data + 19) : base::GetLong(data + 32);
    if (bytes * total > size && bytes * total <= (64u << 20))
      (void)::ftruncate(fd, static_cast<off_t>(bytes * total));
  }
  ::close(fd);
  TDisk disk('A');
  if (!disk.IsOpen()) return 0;
  CheckReport report;
  std::string failure;
  CheckDisk(disk, report, failure);
  for (uint32_t s :
       {0u, 1u, disk.Info.RootSector(), disk.Info.FirstDataSector, disk.Info.FirstDataSector + 3,
        disk.Info.TotalSectors - 1, disk.Info.TotalSectors})
    (void)SectorOwner(s, disk);
  for (const char* p :
       {"A:\\README.TXT", "A:\\DOS\\UTIL\\FRAG.DAT", "A:\\BIN\\SUB\\X", "A:\\A\\B\\C\\D"}) {
    DirEntry entry;
    if (FindFileEntry(disk, p, entry)) (void)MapFile(disk, entry);
  }
  disk.DirStartAtPath("A:\\DOS");
  if (uint64_t{disk.Info.BootTotalSectors} * disk.Info.BytesPerSector <= (2u << 20)) {
    VerifyReport verified;
    if (VerifyDisk('A', verified, failure)) (void)VerifyProblems(verified);
  }
  for (const char* dir : {"A:\\", "A:\\DOS"}) {
    std::vector<DeletedEntry> deleted;
    if (!FindDeleted(disk, dir, deleted, failure)) continue;
    for (const DeletedEntry& d : deleted)
      if (d.Recoverable) {
        UndeleteEntry(disk, dir, d, 'Z', failure);
        break;
      }
  }
  return 0;
}
