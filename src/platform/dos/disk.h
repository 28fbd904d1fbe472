// Drive queries (free space, validity, remote drives, floppy classes) and
// absolute sector access on image and block-device drives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos {

// Bytes free / total on the drive; -1 for an invalid drive (0 = current).
int64_t DiskFree(char drive);
int64_t DiskSize(char drive);
bool DriveValid(char drive);
// A network file system (NFS, SMB/CIFS, network FUSE mounts, ...).
bool DriveIsRemote(char drive);

// The drive classes of the swap engine's floppy rule.
enum class DriveClass {
  Invalid,
  RamDisk,
  FixedDisk,
  Other,
  Floppy360,
  Floppy720,
  Floppy1200,
  OtherFloppy,
  Floppy1440,
};
// Folder drives are fixed disks (a RAM file system counts as a RAM disk);
// image and device drives are classified by their boot sector's media byte and
// cluster count.
DriveClass ClassifyDrive(char drive);
bool IsFloppyDrive(char drive);

// Absolute sector access on an image or block-device drive (512-byte sectors
// unless the boot sector says otherwise). Returns a DOS error code: 15 for a
// drive that is not an image/device, 21 when it cannot be opened, 5 for a
// mounted block device, 27 (sector not found) past the end. A write returns
// once the sectors are on the disk (synced).
int SectorSize(char drive, uint16_t& bytes);
int ReadSectors(char drive, uint32_t first, uint16_t count, void* buffer);
int WriteSectors(char drive, uint32_t first, uint16_t count, const void* buffer);
// Whether WriteSectors may be tried: 0, or 15 (not an image/device), 5 (a
// mounted device), 19 (a read-only image or device).
int SectorWriteCheck(char drive);
// Replaces the whole disk (a new file system). An image file is written to a
// temporary file beside it (symbolic links followed), synced and renamed over
// it, so a failure leaves the old image; its size becomes `size`. A device
// must hold `size` bytes and not be mounted; it is written in place. Returns
// a DOS error code (15 not an image/device, 5 mounted, 19 read-only, 39 a
// device too small, others from the host).
int ReplaceDiskContents(char drive, const void* data, std::size_t size);

}  // namespace dos
