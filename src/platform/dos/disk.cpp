// Drive queries. Image and device drives are read through their boot sector:
//
// | Offset | Size | Meaning (BIOS parameter block) |
// |--------|------|--------------------------------|
// | 11     | 2    | bytes per sector               |
// | 13     | 1    | sectors per cluster            |
// | 14     | 2    | reserved sectors               |
// | 16     | 1    | number of FATs                 |
// | 17     | 2    | root directory entries         |
// | 19     | 2    | total sectors (0: use offset 32)|
// | 21     | 1    | media descriptor               |
// | 22     | 2    | sectors per FAT                |
// | 32     | 4    | total sectors (32-bit)         |
#include "platform/dos/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/littleendian.h"
#include "platform/dos/critical.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"

namespace dos {

namespace {

// The DOS code for a transfer that would run past the end of the disk; SectorIo returns it without
// touching the buffer.
constexpr int deSectorNotFound = 27;

// Zero stands for the current drive. The result is null for an unmapped letter and otherwise
// points into the shared drive table, so it must not be kept across SetDriveTable, which empties
// that table.
const Drive* DriveFor(char drive) {
  if (!drive) drive = CurrentDrive();
  return FindDrive(drive);
}

// Boot sector fields as numbers, plus the layout that follows from them. The default of 512 keeps
// the division in FirstData defined before a boot sector is read.
struct Bpb {
  uint16_t BytesPerSector = 512;
  uint8_t SectorsPerCluster = 0;
  uint16_t Reserved = 0;
  uint8_t Fats = 0;
  uint16_t RootEntries = 0;
  uint32_t TotalSectors = 0;
  uint8_t Media = 0;
  uint16_t SectorsPerFat = 0;

  // Sectors in front of the first data cluster: reserved area, the FAT copies, and the root
  // directory (32 bytes an entry) rounded up to whole sectors. With 1 reserved sector, 2 FATs of 9
  // sectors and 224 root entries this is 1 + 18 + 14 = 33.
  uint32_t FirstData() const {
    return Reserved + static_cast<uint32_t>(Fats) * SectorsPerFat +
           (static_cast<uint32_t>(RootEntries) * 32 + BytesPerSector - 1) / BytesPerSector;
  }
  // Whole clusters in the data area; leftover sectors at the end do not count. The test keeps the
  // unsigned subtraction from wrapping and the division from a zero divisor. 2880 sectors with 33
  // in front and one sector per cluster give 2847.
  uint32_t Clusters() const {
    uint32_t first = FirstData();
    return TotalSectors > first && SectorsPerCluster ? (TotalSectors - first) / SectorsPerCluster
                                                     : 0;
  }
};

using base::GetLong;
using base::GetWord;

// Needs a full 512-byte sector. On false, bpb may already hold rejected values, so callers must
// not use it. pread leaves the descriptor's file position alone.
bool ReadBpbFrom(int fd, Bpb& bpb) {
  uint8_t s[512];
  if (::pread(fd, s, sizeof s, 0) != 512) return false;
  bpb.BytesPerSector = GetWord(s + 11);
  bpb.SectorsPerCluster = s[13];
  bpb.Reserved = GetWord(s + 14);
  bpb.Fats = s[16];
  bpb.RootEntries = GetWord(s + 17);
  bpb.TotalSectors = GetWord(s + 19) ? GetWord(s + 19) : GetLong(s + 32);
  bpb.Media = s[21];
  bpb.SectorsPerFat = GetWord(s + 22);
  // A sector size outside this list means the sector holds no usable parameter block; zero is
  // refused here too, before anything divides by it.
  switch (bpb.BytesPerSector) {
    case 512:
    case 1024:
    case 2048:
    case 4096: break;
    default: return false;
  }
  // A FAT32 volume stores zero in the 16-bit FAT size, so only FAT12 and FAT16 layouts pass.
  return bpb.SectorsPerCluster != 0 && bpb.Fats != 0 && bpb.SectorsPerFat != 0;
}

bool ReadBpb(const Drive& d, Bpb& bpb) {
  int fd = ::open(d.Host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ReadBpbFrom(fd, bpb);
  ::close(fd);
  return ok;
}

// Free clusters of a FAT12/16 image (entries that are zero).
int64_t ImageFreeBytes(const Drive& d, int64_t* total) {
  // The result is in bytes, or -1 when the boot sector or the FAT cannot be read. *total is
  // written only on success, and total may be null.
  Bpb bpb;
  if (!ReadBpb(d, bpb)) return -1;
  uint32_t clusters = bpb.Clusters();
  std::size_t fatBytes = static_cast<std::size_t>(bpb.SectorsPerFat) * bpb.BytesPerSector;
  std::vector<uint8_t> fat(fatBytes);
  int fd = ::open(d.Host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Only the first FAT copy is read; it starts right after the reserved sectors.
  ssize_t n =
      ::pread(fd, fat.data(), fatBytes, static_cast<off_t>(bpb.Reserved) * bpb.BytesPerSector);
  ::close(fd);
  if (n != static_cast<ssize_t>(fatBytes)) return -1;
  // The cluster count alone decides the entry width: below 4085 clusters a FAT volume uses 12-bit
  // entries.
  bool fat12 = clusters < 4085;
  uint32_t freeCount = 0;
  // Cluster numbers start at 2 because the first two FAT entries are reserved, so the last valid
  // number is clusters + 1.
  for (uint32_t c = 2; c < clusters + 2; ++c) {
    uint32_t v;
    if (fat12) {
      // Two 12-bit entries share three bytes. Cluster 2 is the low 12 bits of the word at offset
      // 3, cluster 3 the high 12 bits of the word at offset 4.
      std::size_t at = c + c / 2;
      // A FAT too short for the cluster count ends the scan; clusters it does not describe are not
      // counted as free.
      if (at + 1 >= fatBytes) break;
      uint16_t w = GetWord(&fat[at]);
      v = (c & 1) ? w >> 4 : w & 0xFFF;
    } else {
      if (2 * c + 1 >= fatBytes) break;
      v = GetWord(&fat[2 * c]);
    }
    if (v == 0) ++freeCount;
  }
  int64_t clusterBytes = static_cast<int64_t>(bpb.SectorsPerCluster) * bpb.BytesPerSector;
  if (total) *total = clusterBytes * clusters;
  return clusterBytes * freeCount;
}

// The device's folder in sysfs ("" when it has none); a partition's folder
// lies inside its disk's.
std::string SysBlockDir(dev_t rdev) {
  std::string link =
      "/sys/dev/block/" + std::to_string(major(rdev)) + ":" + std::to_string(minor(rdev));
  char real[PATH_MAX];
  return ::realpath(link.c_str(), real) ? std::string(real) : std::string();
}

// The device, one of its partitions or the disk it is a partition of holds a
// mounted file system (named by any path: /dev/sdb, a /dev/disk/by-id link).
bool MountedDevice(const std::string& dev) {
  // Devices are compared by number and not by name, so links and alternative names for the same
  // disk match.
  struct stat mine {};
  if (::stat(dev.c_str(), &mine) != 0 || !S_ISBLK(mine.st_mode)) return false;
  std::string mineDir = SysBlockDir(mine.st_rdev);
  std::ifstream in("/proc/mounts");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string what;
    ls >> what;
    struct stat st {};
    // Sources that are not paths, such as those of proc or tmpfs, have no block device to compare.
    if (what.empty() || what[0] != '/' || ::stat(what.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
      continue;
    if (st.st_rdev == mine.st_rdev) return true;
    std::string dir = SysBlockDir(st.st_rdev);
    if (mineDir.empty() || dir.empty()) continue;
    // The slash test makes the match end at a whole folder name: block/sda/sda1 lies inside
    // block/sda, but block/sdaa does not.
    auto inside = [](const std::string& a, const std::string& b) {
      return a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/';
    };
    // Both directions count: a mounted partition of this disk, or a mounted disk that this device
    // is a partition of.
    if (inside(dir, mineDir) || inside(mineDir, dir)) return true;
  }
  return false;
}

// An image file without its write bit is read-only, as any file is to the
// DOS layer, for root too (whom the file's mode does not stop).
bool ReadOnlyImage(const Drive& d) {
  struct stat st {};
  return d.Kind == DriveKind::Image && ::stat(d.Host.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         !(st.st_mode & S_IWUSR);
}

// On deOk the caller owns fd and must close it; on an error no descriptor is left open and bytes
// is not set.
int OpenSectors(char drive, bool writing, int& fd, uint16_t& bytes) {
  const Drive* d = DriveFor(drive);
  if (!d || d->Kind == DriveKind::Folder) return deInvalidDrive;
  // This refusal holds for reading as well as writing.
  if (d->Kind == DriveKind::Device && MountedDevice(d->Host)) return deAccessDenied;
  if (writing && ReadOnlyImage(*d)) return deWriteProtect;
  fd = ::open(d->Host.c_str(), (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return errno == EACCES || errno == EROFS ? deWriteProtect : deDriveNotReady;
  Bpb bpb;
  // A disk without a valid parameter block, such as an unformatted one, is still addressable in
  // 512-byte sectors.
  bytes = ReadBpbFrom(fd, bpb) ? bpb.BytesPerSector : 512;
  return deOk;
}

// Transfers the whole range or reports an error. The range is checked before any transfer: on a
// 1,474,560-byte image with 512-byte sectors, sector 2879 is the last one accepted.
int SectorIo(char drive, uint32_t first, uint16_t count, void* buffer, bool writing) {
  int fd;
  uint16_t bytes;
  if (int err = OpenSectors(drive, writing, fd, bytes)) return err;
  struct stat st {};
  ::fstat(fd, &st);
  off_t size = st.st_size;
  // fstat reports no size for a block device, so the end is found by seeking. The moved position
  // does not matter, as the transfers give their own offset.
  if (S_ISBLK(st.st_mode)) size = ::lseek(fd, 0, SEEK_END);
  // Widened before multiplying, since a 32-bit sector number times the sector size can exceed 32
  // bits.
  off_t at = static_cast<off_t>(first) * bytes;
  std::size_t len = static_cast<std::size_t>(count) * bytes;
  int err = deOk;
  if (at + static_cast<off_t>(len) > size) {
    err = deSectorNotFound;
  } else {
    // One try and at most three retries, each repeating the full range. The critical error handler
    // is asked after each of the first three failures; the fourth is returned without asking.
    for (int attempt = 0;; ++attempt) {
      ssize_t n = writing ? ::pwrite(fd, buffer, len, at) : ::pread(fd, buffer, len, at);
      // A write counts once it is on the disk, not in the host's cache.
      if (n == static_cast<ssize_t>(len) && (!writing || ::fdatasync(fd) == 0)) break;
      err = writing ? deWriteFault : deReadFault;
      if (attempt >= 3 ||
          RaiseCriticalError(DriveFor(drive)->Letter, err, writing) != CriticalAction::Retry)
        break;
      // Cleared so that a retry that succeeds returns deOk.
      err = deOk;
    }
  }
  ::close(fd);
  return err;
}

}  // namespace

// Folder drives report the host's space open to ordinary users, without the blocks reserved for
// root; other drives have the free entries of their FAT counted.
int64_t DiskFree(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d) return -1;
  if (d->Kind != DriveKind::Folder) return ImageFreeBytes(*d, nullptr);
  struct statvfs sv {};
  if (::statvfs(d->Host.c_str(), &sv) != 0) return -1;
  return static_cast<int64_t>(sv.f_bavail) * static_cast<int64_t>(sv.f_frsize);
}

int64_t DiskSize(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d) return -1;
  if (d->Kind != DriveKind::Folder) {
    int64_t total = -1;
    // The size comes from the same scan as the free space, so an unreadable FAT gives -1 here too.
    return ImageFreeBytes(*d, &total) < 0 ? -1 : total;
  }
  struct statvfs sv {};
  if (::statvfs(d->Host.c_str(), &sv) != 0) return -1;
  return static_cast<int64_t>(sv.f_blocks) * static_cast<int64_t>(sv.f_frsize);
}

// Being mapped is not enough: the host path must exist at the time of the call.
bool DriveValid(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d) return false;
  struct stat st {};
  return ::stat(d->Host.c_str(), &st) == 0;
}

// For an image drive the file system that holds the image file decides. An unmapped drive, or one
// whose path cannot be queried, counts as local.
bool DriveIsRemote(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d) return false;
  struct statfs sf {};
  if (::statfs(d->Host.c_str(), &sf) != 0) return false;
  switch (static_cast<unsigned long>(sf.f_type)) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x73757245:  // CODA
    case 0x5346414F:  // AFS
    case 0x01021997:  // 9P
    case 0x00C36400:  // CEPH
    case 0x47504653:  // GPFS
    case 0x0BD00BD0:  // LUSTRE
    case 0x564C:      // NCP
      return true;
    default: return false;
  }
}

DriveClass ClassifyDrive(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d) return DriveClass::Invalid;
  if (d->Kind == DriveKind::Folder) {
    struct statfs sf {};
    if (::statfs(d->Host.c_str(), &sf) != 0) return DriveClass::Invalid;
    unsigned long t = static_cast<unsigned long>(sf.f_type);
    // These two type numbers belong to RAM file systems.
    return t == 0x01021994 || t == 0x858458F6 ? DriveClass::RamDisk : DriveClass::FixedDisk;
  }
  Bpb bpb;
  if (!ReadBpb(*d, bpb)) return DriveClass::Invalid;
  // The highest cluster number, one more than the count because numbering starts at 2. The 2847
  // clusters of a 1.44 MB floppy give the 2848 tested below.
  uint32_t highest = bpb.Clusters() + 1;
  // The order of the tests matters: a single FAT means a RAM disk whatever the media byte says.
  if (bpb.Fats == 1) return DriveClass::RamDisk;
  if (bpb.Media == 0xF8) return DriveClass::FixedDisk;
  // Must come before the general floppy range below, which includes 0xFD.
  if (bpb.Media == 0xFD && bpb.SectorsPerFat != 2) return DriveClass::Other;
  if (bpb.Media >= 0xF9) {
    // A 360 KB disk has 720 sectors, 12 of them before the data, and 2 per cluster: 354 clusters,
    // so the highest is 355.
    if (highest == 355) return DriveClass::Floppy360;
    if (highest == 714 || highest == 1423) return DriveClass::Floppy720;
    if (highest == 2372) return DriveClass::Floppy1200;
    return DriveClass::OtherFloppy;
  }
  if (bpb.Media == 0xF0 && highest == 2848) return DriveClass::Floppy1440;
  return DriveClass::Other;
}

bool IsFloppyDrive(char drive) {
  switch (ClassifyDrive(drive)) {
    case DriveClass::Floppy360:
    case DriveClass::Floppy720:
    case DriveClass::Floppy1200:
    case DriveClass::OtherFloppy:
    case DriveClass::Floppy1440: return true;
    default: return false;
  }
}

// Makes the same refusals in the same order as opening for writing, but opens nothing.
int SectorWriteCheck(char drive) {
  const Drive* d = DriveFor(drive);
  if (!d || d->Kind == DriveKind::Folder) return deInvalidDrive;
  if (d->Kind == DriveKind::Device && MountedDevice(d->Host)) return deAccessDenied;
  // Asked before access(), which grants root a file that has no write bit.
  if (ReadOnlyImage(*d)) return deWriteProtect;
  if (::access(d->Host.c_str(), W_OK) != 0)
    return errno == EACCES || errno == EROFS ? deWriteProtect : deDriveNotReady;
  return deOk;
}

namespace {
// Returns 0 or an errno value, not a DOS code. pwrite may take fewer bytes than asked, so the loop
// goes on from where it stopped.
int WriteAllAt(int fd, const uint8_t* p, std::size_t n, off_t at) {
  while (n > 0) {
    ssize_t w = ::pwrite(fd, p, n, at);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    at += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}
}  // namespace

int ReplaceDiskContents(char drive, const void* data, std::size_t size) {
  const Drive* d = DriveFor(drive);
  if (!d || d->Kind == DriveKind::Folder) return deInvalidDrive;
  if (int err = SectorWriteCheck(drive)) return err;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (d->Kind == DriveKind::Device) {
    int fd = ::open(d->Host.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return DosErrorFromErrno(errno);
    off_t end = ::lseek(fd, 0, SEEK_END);
    // The size is compared before the first byte is written, so a device that is too small keeps
    // its contents.
    int err = end < static_cast<off_t>(size) ? ENOSPC : WriteAllAt(fd, bytes, size, 0);
    if (!err && ::fsync(fd) != 0) err = errno;
    ::close(fd);
    return err == ENOSPC ? deHandleDiskFull : err ? DosErrorFromErrno(err) : deOk;
  }
  char real[PATH_MAX];
  // rename would replace a symbolic link itself, so the real file's path is needed.
  if (!::realpath(d->Host.c_str(), real)) return DosErrorFromErrno(errno);
  std::string host = real;
  std::string::size_type slash = host.rfind('/');
  // For a file directly under the root the part before the slash is empty, so the folder is named
  // outright.
  std::string dir = slash == 0 ? "/" : host.substr(0, slash);
  // Beside the image, because rename works only within one file system.
  std::string temp = host.substr(0, slash + 1) + ".tav-format-XXXXXX";
  struct stat old {};
  ::stat(host.c_str(), &old);
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return DosErrorFromErrno(errno);
  // mkstemp creates the file for its owner alone; the old image's permission bits are carried
  // over.
  int err = ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
  if (!err) err = WriteAllAt(fd, bytes, size, 0);
  // Synced before the rename, so that the image's name does not come to refer to data still
  // missing from the disk.
  if (!err && ::fsync(fd) != 0) err = errno;
  // close can report a late write error; an earlier error takes precedence.
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temp.c_str(), host.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return DosErrorFromErrno(err);
  }
  // Syncing the folder makes the rename itself durable. The image is already replaced by now, so a
  // failure here does not change the result.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return deOk;
}

// Opens the drive as a read would, so it gives the same errors, including the one for a mounted
// device.
int SectorSize(char drive, uint16_t& bytes) {
  int fd;
  if (int err = OpenSectors(drive, false, fd, bytes)) return err;
  ::close(fd);
  return deOk;
}

int ReadSectors(char drive, uint32_t first, uint16_t count, void* buffer) {
  return SectorIo(drive, first, count, buffer, false);
}

int WriteSectors(char drive, uint32_t first, uint16_t count, const void* buffer) {
  // The cast is sound because SectorIo only reads from the buffer when writing is true.
  return SectorIo(drive, first, count, const_cast<void*>(buffer), true);
}

}  // namespace dos
