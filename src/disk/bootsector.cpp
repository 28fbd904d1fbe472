// The boot sector of a FAT12/FAT16 drive and the description built from it.
//
// | Offset | Size | Field                                               |
// |--------|------|-----------------------------------------------------|
// | 0      | 3    | jump to the boot code                               |
// | 3      | 8    | maker's name ("EXFAT   " on exFAT)                  |
// | 11     | 2    | bytes per sector                                    |
// | 13     | 1    | sectors per cluster                                 |
// | 14     | 2    | reserved sectors (the boot sector is the first)     |
// | 16     | 1    | number of FATs                                      |
// | 17     | 2    | root directory entries (0 on FAT32)                 |
// | 19     | 2    | total sectors (0: the 32-bit field at 32)           |
// | 21     | 1    | media byte                                          |
// | 22     | 2    | sectors per FAT (0 on FAT32)                        |
// | 24     | 2    | sectors per track                                   |
// | 26     | 2    | heads                                               |
// | 28     | 4    | hidden sectors                                      |
// | 32     | 4    | total sectors, 32-bit                               |
// | 36     | 4    | FAT32 only: sectors per FAT, 32-bit                 |
//
// The FAT kind follows the cluster count, as the FAT rules of the file
// systems that read these disks today have it: up to 4084 clusters FAT12,
// up to 65524 FAT16, more is FAT32.
#include <cstring>

#include "disk/disk.h"
#include "platform/base/littleendian.h"
#include "platform/dos/drives.h"

using base::GetLong;
using base::GetWord;

const char* const MsgInvalidDrive = "Invalid drive";
const char* const MsgUnrecognizedFormat = "Unrecognized disk format";
const char* const MsgErrorReadingDirectory = "Error reading directory";
const char* const MsgPathNotFound = "Path not found";
const char* const MsgInsufficientMemory = "Insufficient memory";

namespace {

constexpr std::size_t ofsMaker = 3, ofsBytesPerSector = 11, ofsSectorsPerCluster = 13,
                      ofsReserved = 14, ofsFats = 16, ofsRootEntries = 17, ofsTotal16 = 19,
                      ofsMedia = 21, ofsSectorsPerFat = 22, ofsTotal32 = 32, ofsFat32PerFat = 36;
constexpr std::size_t BootFieldsEnd = 40;
static_assert(ofsFat32PerFat + 4 == BootFieldsEnd);

constexpr uint32_t MaxFat12Clusters = 4084, MaxFat16Clusters = 65524;

bool PowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

bool Refuse(std::string& error, const char* message) {
  error = message;
  return false;
}

}  // namespace

const char* FatKindLabel(FatKind kind) {
  switch (kind) {
    case FatKind::Fat12: return "12 Bit";
    case FatKind::Fat16: return "16 Bit";
    case FatKind::Fat16Large: return "16 Bit L";
  }
  return "";
}

bool ParseBootSector(std::span<const uint8_t> boot, TDiskInfo& info, std::string& error) {
  if (boot.size() < 512) return Refuse(error, MsgUnrecognizedFormat);
  const uint8_t* b = boot.data();
  if (std::memcmp(b + ofsMaker, "EXFAT   ", 8) == 0)
    return Refuse(error, "exFAT disks cannot be opened: only FAT12 and FAT16");
  const uint32_t bytes = GetWord(b + ofsBytesPerSector);
  const uint32_t perCluster = b[ofsSectorsPerCluster];
  const uint32_t reserved = GetWord(b + ofsReserved);
  const uint32_t fats = b[ofsFats];
  const uint32_t rootEntries = GetWord(b + ofsRootEntries);
  const uint32_t perFat = GetWord(b + ofsSectorsPerFat);
  const uint32_t total =
      GetWord(b + ofsTotal16) ? GetWord(b + ofsTotal16) : GetLong(b + ofsTotal32);
  if (perFat == 0 && rootEntries == 0 && GetLong(b + ofsFat32PerFat) != 0)
    return Refuse(error, "FAT32 disks cannot be opened: only FAT12 and FAT16");
  if (bytes < 512 || bytes > 4096 || !PowerOfTwo(bytes) || !PowerOfTwo(perCluster) ||
      reserved == 0 || fats == 0 || perFat == 0 || rootEntries == 0 || total == 0)
    return Refuse(error, MsgUnrecognizedFormat);
  const uint32_t rootSectors = (rootEntries * 32 + bytes - 1) / bytes;
  const uint64_t firstData = uint64_t{reserved} + uint64_t{fats} * perFat + rootSectors;
  if (firstData >= total) return Refuse(error, MsgUnrecognizedFormat);
  const uint32_t clusters = static_cast<uint32_t>((total - firstData) / perCluster);
  if (clusters == 0) return Refuse(error, MsgUnrecognizedFormat);
  if (clusters > MaxFat16Clusters)
    return Refuse(error, "FAT32 disks cannot be opened: only FAT12 and FAT16");
  const bool fat12 = clusters <= MaxFat12Clusters;
  // Every cluster needs its entry in the FAT (and entries 0 and 1).
  const uint64_t needed =
      fat12 ? ((uint64_t{clusters} + 2) * 3 + 1) / 2 : (uint64_t{clusters} + 2) * 2;
  if (uint64_t{perFat} * bytes < needed) return Refuse(error, MsgUnrecognizedFormat);

  const uint8_t drive = info.Drive;
  info = TDiskInfo{};
  info.Drive = drive;
  info.BytesPerSector = static_cast<uint16_t>(bytes);
  info.SectorsPerCluster = static_cast<uint16_t>(perCluster);
  info.BytesPerCluster = bytes * perCluster;
  info.TotalClusters = static_cast<uint16_t>(clusters);
  info.FirstDataSector = static_cast<uint32_t>(firstData);
  info.TotalSectors = clusters * perCluster + info.FirstDataSector;
  info.Kind = fat12 ? FatKind::Fat12 : total > 0xFFFF ? FatKind::Fat16Large : FatKind::Fat16;
  info.ReservedSectors = static_cast<uint16_t>(reserved);
  info.SectorsPerFat = static_cast<uint16_t>(perFat);
  info.NumberOfFats = static_cast<uint16_t>(fats);
  info.RootEntries = static_cast<uint16_t>(rootEntries);
  info.TotalBytes = uint64_t{info.TotalSectors} * bytes;
  info.BootTotalSectors = total;
  info.Media = b[ofsMedia];
  return true;
}

bool DiskOpen(char letter, TDiskInfo& info, std::string& error) {
  const dos::Drive* drive = dos::FindDrive(letter);
  if (!drive) return Refuse(error, MsgInvalidDrive);
  if (drive->Kind == dos::DriveKind::Folder) {
    error = std::string("Drive ") + letter +
            ": is a folder: only disk image drives and named devices can be edited";
    return false;
  }
  info.Drive = static_cast<uint8_t>(letter - 'A');
  try {
    SectorBlock boot(4096);
    if (!ReadSectors(letter, 0, 1, boot.data())) return Refuse(error, MsgUnrecognizedFormat);
    if (!ParseBootSector(boot, info, error)) return false;
    // The last cluster must be there: a truncated image is damaged.
    SectorBlock last(info.BytesPerSector);
    if (!ReadSectors(letter, info.TotalSectors - 1, 1, last.data())) {
      error = "The disk is shorter than its boot sector says";
      return false;
    }
    SectorBlock fat;
    bool refused = false;
    if (!LoadFat(info, fat, &refused))
      return Refuse(error, refused ? MsgInsufficientMemory : "Error reading the FAT");
    uint32_t free = 0;
    for (uint32_t c = 2; c <= info.LastCluster(); ++c)
      if (GetFatEntry(fat, info.Kind, c) == FatFree) ++free;
    info.FreeClusters = static_cast<uint16_t>(free);
  } catch (const std::bad_alloc&) {
    return Refuse(error, MsgInsufficientMemory);
  }
  return true;
}
