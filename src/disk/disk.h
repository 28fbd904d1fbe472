// The disk layer: a FAT12/FAT16 drive below its file system. The description
// of an opened drive (TDiskInfo), sector reads and writes through the DOS
// layer's absolute sector access, the FAT in memory, cluster and sector
// arithmetic, and the disk object (TDisk) with the directory cursor that the
// owner search, the file map and the check walk directories with.
//
// Drives are image files or named block devices of the drive table; a folder
// drive has no sectors. Sector numbers are 32-bit throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/dos/arena.h"

// Sector copies and the FAT come from the reserve-protected arena: a refused
// block throws std::bad_alloc, the caller's "Insufficient memory".
using SectorBlock = std::vector<uint8_t, dos::ReserveArenaAllocator<uint8_t>>;

enum class FatKind : uint8_t {
  Fat12 = 0,  // up to 4084 clusters
  Fat16 = 1,
  Fat16Large = 2,  // a FAT16 of more than 65535 sectors (the 32-bit sector count)
};
// "12 Bit", "16 Bit", "16 Bit L".
const char* FatKindLabel(FatKind kind);

struct TDiskInfo {
  uint8_t Drive = 0;  // 0 = A
  uint16_t BytesPerSector = 0;
  uint16_t SectorsPerCluster = 0;
  uint32_t BytesPerCluster = 0;  // 64 KiB clusters need the width
  uint16_t TotalClusters = 0;    // clusters 2 .. TotalClusters + 1
  uint16_t FreeClusters = 0;     // counted when the drive was opened
  uint32_t TotalSectors = 0;     // data sectors + first data sector
  FatKind Kind = FatKind::Fat12;
  uint16_t ReservedSectors = 0;  // the first FAT sector
  uint16_t SectorsPerFat = 0;
  uint16_t NumberOfFats = 0;
  uint16_t RootEntries = 0;
  uint32_t FirstDataSector = 0;  // where cluster 2 begins
  uint64_t TotalBytes = 0;       // TotalSectors x BytesPerSector
  // From the boot sector as it stands.
  uint32_t BootTotalSectors = 0;  // its own total (may exceed TotalSectors)
  uint8_t Media = 0;

  char Letter() const { return static_cast<char>('A' + Drive); }
  uint32_t RootSector() const {
    return ReservedSectors + static_cast<uint32_t>(NumberOfFats) * SectorsPerFat;
  }
  uint32_t RootSectors() const { return FirstDataSector - RootSector(); }
  uint32_t LastCluster() const { return TotalClusters + 1u; }
  bool IsCluster(uint32_t c) const { return c >= 2 && c <= LastCluster(); }
  std::size_t FatBytes() const { return static_cast<std::size_t>(SectorsPerFat) * BytesPerSector; }
};

// Reads the geometry from a boot sector (at least 512 bytes; only the boot
// sector's own fields are used). False with the message in `error`:
// "Unrecognized disk format" for parameters that cannot be a FAT12/FAT16
// drive (zero or odd sizes, FATs too small for the clusters, areas past the
// end), or a clear refusal of FAT32 and exFAT. FreeClusters is left 0.
bool ParseBootSector(std::span<const uint8_t> boot, TDiskInfo& info, std::string& error);

// Checks the drive and fills the description: the drive table's image or
// device, its boot sector, the image large enough for the areas it names,
// and the free clusters counted in the first FAT. False with the message.
bool DiskOpen(char letter, TDiskInfo& info, std::string& error);

// Absolute sector access; true on success. A write is on the disk (synced)
// when it returns.
bool ReadSectors(char letter, uint32_t first, uint16_t count, void* buffer);
bool WriteSectors(char letter, uint32_t first, uint16_t count, const void* buffer);

// The FAT: LoadFat reads copy 1 (LoadFatCopy any copy, 1-based) into a new
// block; false when memory is refused (std::bad_alloc is caught;
// *memoryRefused tells) or the read fails. SaveFat writes the block to every copy, first to last,
// and returns 0 or the number of the copy whose write failed (later copies are not written).
bool LoadFat(const TDiskInfo& info, SectorBlock& fat, bool* memoryRefused = nullptr);
bool LoadFatCopy(const TDiskInfo& info, int copy, SectorBlock& fat, bool* memoryRefused = nullptr);
int SaveFat(const TDiskInfo& info, std::span<const uint8_t> fat);

// FAT entry values as 16 bits: 0 free, FFF7h bad, FFF8h-FFFFh end of chain,
// others the next cluster. 12-bit FFF7h-FFFFh come back with F000h added, so
// both kinds give the same marks; 12-bit F00h-FF6h are ordinary values. An
// entry past the end of the block reads as 0.
constexpr uint16_t FatFree = 0, FatBad = 0xFFF7, FatEndFirst = 0xFFF8;
constexpr bool IsEndOfChain(uint16_t v) { return v >= FatEndFirst; }
uint16_t GetFatEntry(std::span<const uint8_t> fat, FatKind kind, uint32_t cluster);
// Changes the 12 or 16 bits of the cluster's entry only (in memory).
void SetFatEntry(uint16_t value, uint32_t cluster, FatKind kind, std::span<uint8_t> fat);

uint32_t ClusterToSector(const TDiskInfo& info, uint32_t cluster);
uint32_t SectorToCluster(uint32_t sector, const TDiskInfo& info);

// Where a sector lies. FatCopy is 1-based for Area::Fat.
enum class DiskArea { Boot, Reserved, Fat, Root, Data, Beyond };
DiskArea SectorArea(const TDiskInfo& info, uint32_t sector, int* fatCopy = nullptr);

// ---------------------------------------------------------------- chains

// Why a chain walk stopped.
enum class ChainEnd {
  EndMark,  // an end-of-chain value: a sound chain
  Limit,    // the number of clusters asked for was reached
  Free,     // a link to a free cluster (0) or to cluster 1
  Bad,      // a link to a cluster marked bad
  Beyond,   // a link past the last cluster
  Loop,     // a cluster came round again
  NoStart,  // the first cluster is not a cluster of the drive
};
struct ChainWalk {
  std::vector<uint16_t> Clusters;
  ChainEnd End = ChainEnd::EndMark;
  uint32_t Link = 0;  // the value that stopped it (for Free, Bad, Beyond, Loop)
};
// Follows the chain from `first`, at most `limit` clusters (0: no limit).
ChainWalk WalkChain(std::span<const uint8_t> fat, const TDiskInfo& info, uint32_t first,
                    uint32_t limit = 0);
// Runs of consecutive clusters: "457-468,475-482"; one cluster stands alone.
std::string ChainRuns(const std::vector<uint16_t>& clusters);
// "loops at cluster 12", "leads to free cluster 0", ... ("" for EndMark/Limit).
std::string ChainFaultText(const ChainWalk& walk);

// ------------------------------------------------------ directory entries

constexpr uint8_t faVolumeId = 0x08, faDirectory = 0x10, faLongName = 0x0F;
constexpr std::size_t DirEntrySize = 32;

struct DirEntry {
  uint8_t Raw[DirEntrySize] = {};
  uint8_t Attr() const { return Raw[11]; }
  bool IsDirectory() const { return (Raw[11] & faDirectory) != 0; }
  uint16_t FirstCluster() const;
  uint32_t Size() const;
  // "NAME.EXT" without trailing blanks and without a lone period; a first
  // byte 05h stands for E5h.
  std::string Name() const;
};

// True for an entry in use that names a file or directory: not . or .., not
// free (00h), deleted (E5h), a long-name slot or the volume label, with
// name characters only: blank, ! # $ % & ' ( ) - . digits @ letters _ `
// { } ~ and every byte from 80h (legal in code page 437).
bool IsValidEntryName(const uint8_t* raw);

// The 11 bytes of a name field for one path component; false when the
// component does not fit 8.3 (or is empty or starts with a period).
bool NameField(const std::string& component, uint8_t field[11]);
// The entry's 11 name bytes equal the field, letters a-z folded to upper case.
bool NameMatches(const uint8_t* raw, const uint8_t field[11]);

// -------------------------------------------------------------- the disk

// Why a directory walk by the cursor stopped short.
enum class DirFault { None, ReadError, BadLink, Loop, PathNotFound };

// Finds a chain that comes round again in constant room: the mark moves on
// to the latest cluster each time the steps reach a power of two, so a loop
// of any length meets it within a few rounds.
struct LoopGuard {
  uint32_t Mark = 0, Power = 1, Steps = 0;
  void Start(uint32_t first) { *this = LoopGuard{first, 1, 0}; }
  bool Repeats(uint32_t next) {
    if (next == Mark) return true;
    if (++Steps == Power) *this = LoopGuard{next, Power * 2, 0};
    return false;
  }
};

class TDisk {
 public:
  // Opens the drive: DiskOpen, a sector buffer and the FAT. IsOpen() is true
  // only if all three succeeded; otherwise OpenError() says why.
  explicit TDisk(char letter);
  virtual ~TDisk();
  TDisk(const TDisk&) = delete;
  TDisk& operator=(const TDisk&) = delete;
  virtual bool IsOpen() const { return open_; }
  const std::string& OpenError() const { return openError_; }

  // Opens the drive again (after its boot sector or FAT was written).
  bool Reopen();
  // Reads copy 1 of the FAT again; false (FAT kept) when that fails.
  bool ReloadFat();

  TDiskInfo Info;
  SectorBlock Fat;

  uint16_t FatEntry(uint32_t cluster) const { return GetFatEntry(Fat, Info.Kind, cluster); }

  // ---- the directory cursor
  uint16_t CursorCluster = 0;
  uint32_t CursorSector = 0;
  uint16_t EntryIndex = 0;
  uint32_t SectorsLeft = 0;
  uint16_t EntriesPerSector = 0;
  bool InRoot = true;
  bool Restart = true;
  SectorBlock Buffer;
  DirFault Fault = DirFault::None;
  LoopGuard Loop;  // over the clusters of the current directory

  struct CursorSlot {
    SectorBlock Buffer;
    uint16_t Cluster = 0;
    uint32_t Sector = 0, SectorsLeft = 0;
    LoopGuard Loop;
    bool InRoot = true;
    uint16_t EntryIndex = 0;
  };

  // Directory errors ("Error reading directory", "Path not found") go here;
  // the views show them in the error box. The last one is kept.
  std::function<void(const std::string&)> OnError;
  std::string LastError;
  void Report(const std::string& message);

  // The first sector of a directory's cluster (or of the root), nothing read.
  void DirSetCluster(uint16_t cluster);
  void DirSetRoot();
  // Reads the sector at the cursor into the buffer (sectors left - 1).
  bool DirReadCursorSector();
  bool DirNextSector();
  // "X:\DIR\SUB" or "X:\": the directory's first sector in the buffer.
  bool DirStartAtPath(const std::string& path);
  bool DirRead(const std::string& path);
  void DirSaveCursor(CursorSlot& slot) const;
  void DirRestoreCursor(const CursorSlot& slot);
  // The entry of the buffer.
  const uint8_t* EntryAt(uint16_t index) const { return Buffer.data() + index * DirEntrySize; }
  DirEntry EntryCopy(uint16_t index) const;
  bool IsValidEntryName(uint16_t index) const { return ::IsValidEntryName(EntryAt(index)); }
  // Re-points the .. entry of every subdirectory of the directory named by
  // the buffer's entry at EntryIndex to `value`; a sector whose second entry
  // is not .. is left alone and fails the call. On a failed read or write the
  // subdirectories done so far are set back. True when all went well.
  bool SetParentLinks(uint16_t value);

 private:
  bool Open();
  char letter_;
  bool open_ = false;
  std::string openError_;
};

// Messages of the layer (the system's own texts).
extern const char* const MsgInvalidDrive;           // "Invalid drive"
extern const char* const MsgUnrecognizedFormat;     // "Unrecognized disk format"
extern const char* const MsgErrorReadingDirectory;  // "Error reading directory"
extern const char* const MsgPathNotFound;           // "Path not found"
extern const char* const MsgInsufficientMemory;     // "Insufficient memory"
