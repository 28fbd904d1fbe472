// Sectors, the FAT and cluster chains.
//
// A 12-bit FAT packs two entries into three bytes: entry c starts at byte
// c * 3 / 2, in the low 12 bits of the word there for an even c, in the high
// 12 bits for an odd one. A 16-bit FAT holds entry c as the word at c * 2.
#include "disk/disk.h"
#include "platform/base/littleendian.h"
#include "platform/dos/disk.h"

// The platform call answers 0 on success, so the comparison turns its error code into true for
// done.
bool ReadSectors(char letter, uint32_t first, uint16_t count, void* buffer) {
  return dos::ReadSectors(letter, first, count, buffer) == 0;
}

bool WriteSectors(char letter, uint32_t first, uint16_t count, const void* buffer) {
  return dos::WriteSectors(letter, first, count, buffer) == 0;
}

bool LoadFatCopy(const TDiskInfo& info, int copy, SectorBlock& fat, bool* memoryRefused) {
  // Cleared before the first return: a false result with the flag still false means a bad copy
  // number or a failed read, not a lack of memory.
  if (memoryRefused) *memoryRefused = false;
  if (copy < 1 || copy > info.NumberOfFats) return false;
  try {
    // The read goes into a local block that is swapped in only on success, so a failure leaves the
    // caller's table as it was.
    SectorBlock block(info.FatBytes());
    // Copies count from 1. With 1 reserved sector and 9 sectors per FAT, copy 2 starts at sector 1
    // + 1 * 9 = 10.
    uint32_t first = info.ReservedSectors + static_cast<uint32_t>(copy - 1) * info.SectorsPerFat;
    if (!ReadSectors(info.Letter(), first, info.SectorsPerFat, block.data())) return false;
    fat.swap(block);
    return true;
  } catch (const std::bad_alloc&) {
    if (memoryRefused) *memoryRefused = true;
    return false;
  }
}

bool LoadFat(const TDiskInfo& info, SectorBlock& fat, bool* memoryRefused) {
  return LoadFatCopy(info, 1, fat, memoryRefused);
}

// Returns 0, or the number of the first copy that failed. Copies before that one already hold the
// new table, later ones are not tried. A span shorter than the FAT is refused at copy 1, before
// anything is written.
int SaveFat(const TDiskInfo& info, std::span<const uint8_t> fat) {
  for (int copy = 1; copy <= info.NumberOfFats; ++copy) {
    uint32_t first = info.ReservedSectors + static_cast<uint32_t>(copy - 1) * info.SectorsPerFat;
    if (fat.size() < info.FatBytes() ||
        !WriteSectors(info.Letter(), first, info.SectorsPerFat, fat.data()))
      return copy;
  }
  return 0;
}

uint16_t GetFatEntry(std::span<const uint8_t> fat, FatKind kind, uint32_t cluster) {
  if (kind == FatKind::Fat12) {
    // Cluster 5 gives 15 / 2 = 7, the word in bytes 7 and 8. Both bytes must lie inside the table;
    // an entry past its end reads as free.
    std::size_t at = std::size_t{cluster} * 3 / 2;
    if (at + 1 >= fat.size()) return FatFree;
    uint16_t w = base::GetWord(&fat[at]);
    if (cluster & 1) w = static_cast<uint16_t>(w >> 4);
    w &= 0x0FFF;
    // Only the bad mark and the end marks are special; F00h-FF6h are links.
    if (w >= 0x0FF7) w |= 0xF000;
    // 0FF7h leaves as FFF7h and 0FFFh as FFFFh, so callers test both FAT kinds against the same
    // 16-bit marks.
    return w;
  }
  std::size_t at = std::size_t{cluster} * 2;
  if (at + 1 >= fat.size()) return FatFree;
  return base::GetWord(&fat[at]);
}

void SetFatEntry(uint16_t value, uint32_t cluster, FatKind kind, std::span<uint8_t> fat) {
  if (kind == FatKind::Fat12) {
    std::size_t at = std::size_t{cluster} * 3 / 2;
    if (at + 1 >= fat.size()) return;
    uint16_t v = value & 0x0FFF;
    uint16_t w = base::GetWord(&fat[at]);
    // The word shares four bits with a neighbour, which must survive: the low four belong to the
    // entry before an odd cluster, the high four to the entry after an even one.
    w = (cluster & 1) ? static_cast<uint16_t>((v << 4) | (w & 0x000F))
                      : static_cast<uint16_t>((w & 0xF000) | v);
    base::PutWord(&fat[at], w);
    return;
  }
  std::size_t at = std::size_t{cluster} * 2;
  if (at + 1 >= fat.size()) return;
  base::PutWord(&fat[at], value);
}

uint32_t ClusterToSector(const TDiskInfo& info, uint32_t cluster) {
  // Clusters count from 2. With data from sector 12 and 2 sectors per cluster, cluster 5 starts at
  // 3 * 2 + 12 = 18. A cluster below 2 would wrap around.
  return (cluster - 2) * info.SectorsPerCluster + info.FirstDataSector;
}

uint32_t SectorToCluster(uint32_t sector, const TDiskInfo& info) {
  // Rounds down, so sectors 18 and 19 of that disk both give cluster 5. The sector must lie in the
  // data area, which callers learn from SectorArea first.
  return (sector - info.FirstDataSector) / info.SectorsPerCluster + 2;
}

// The tests follow the order of the areas on the disk, each relying on the ones before it. fatCopy
// is written for a FAT sector only.
DiskArea SectorArea(const TDiskInfo& info, uint32_t sector, int* fatCopy) {
  if (sector == 0) return DiskArea::Boot;
  if (sector < info.ReservedSectors) return DiskArea::Reserved;
  if (sector < info.RootSector()) {
    if (fatCopy)
      *fatCopy = static_cast<int>((sector - info.ReservedSectors) / info.SectorsPerFat) + 1;
    return DiskArea::Fat;
  }
  if (sector < info.FirstDataSector) return DiskArea::Root;
  if (sector < info.TotalSectors) return DiskArea::Data;
  return DiskArea::Beyond;
}

ChainWalk WalkChain(std::span<const uint8_t> fat, const TDiskInfo& info, uint32_t first,
                    uint32_t limit) {
  ChainWalk walk;
  if (!info.IsCluster(first)) {
    walk.End = ChainEnd::NoStart;
    walk.Link = first;
    return walk;
  }
  // Indexed by cluster number. The tests on v below let only 2 to LastCluster through, so the
  // index stays in range.
  std::vector<bool> seen(info.LastCluster() + 1u);
  uint32_t c = first;
  for (;;) {
    // No cluster is entered twice, which ends the walk on any table. A chain 5, 6, 5 gives the
    // clusters 5 and 6 and the link 5.
    if (seen[c]) {
      walk.End = ChainEnd::Loop;
      walk.Link = c;
      break;
    }
    seen[c] = true;
    walk.Clusters.push_back(static_cast<uint16_t>(c));
    // A limit of 0 means none. The test comes before the entry is read, so Limit does not tell
    // whether the chain goes on.
    if (limit && walk.Clusters.size() >= limit) {
      walk.End = ChainEnd::Limit;
      break;
    }
    uint16_t v = GetFatEntry(fat, info.Kind, c);
    if (IsEndOfChain(v)) {
      walk.End = ChainEnd::EndMark;
      break;
    }
    // Stored before the tests, so that Free, Bad and Beyond carry the value that broke the chain.
    // The bad mark is tested ahead of the range, or it could pass for a link beyond the last
    // cluster.
    walk.Link = v;
    if (v == FatBad) {
      walk.End = ChainEnd::Bad;
      break;
    }
    if (v < 2) {
      walk.End = ChainEnd::Free;
      break;
    }
    if (v > info.LastCluster()) {
      walk.End = ChainEnd::Beyond;
      break;
    }
    c = v;
  }
  return walk;
}

// Joins rising neighbours into runs: 2, 3, 4, 9 becomes "2-4,9", while a falling 5, 4 stays "5,4".
std::string ChainRuns(const std::vector<uint16_t>& clusters) {
  std::string out;
  for (std::size_t i = 0; i < clusters.size();) {
    std::size_t j = i;
    while (j + 1 < clusters.size() && clusters[j + 1] == clusters[j] + 1) ++j;
    if (!out.empty()) out += ',';
    out += std::to_string(clusters[i]);
    if (j > i) out += "-" + std::to_string(clusters[j]);
    i = j + 1;
  }
  return out;
}

std::string ChainFaultText(const ChainWalk& walk) {
  const std::string last =
      walk.Clusters.empty() ? std::string("?") : std::to_string(walk.Clusters.back());
  const std::string link = std::to_string(walk.Link);
  switch (walk.End) {
    case ChainEnd::EndMark:
    case ChainEnd::Limit: return "";
    case ChainEnd::Free:
      return "cluster " + last + " links to " + (walk.Link ? "cluster 1" : "a free entry (0)");
    case ChainEnd::Bad: return "cluster " + last + " is marked bad";
    case ChainEnd::Beyond: return "cluster " + last + " links past the last cluster (" + link + ")";
    case ChainEnd::Loop: return "cluster " + last + " links back to cluster " + link + " (a loop)";
    case ChainEnd::NoStart: return "first cluster " + link + " is not on the disk";
  }
  return "";
}
