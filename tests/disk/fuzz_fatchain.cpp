// Distrusts every byte of a boot sector and the FAT behind it: the input is a
// boot sector followed by FAT bytes. Walk every chain and every entry, set
// entries and read them back; no crash, no access outside the FAT.
#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 512) return 0;
  TDiskInfo info;
  std::string error;
  if (!ParseBootSector(std::span<const uint8_t>(data, 512), info, error)) return 0;
  std::vector<uint8_t> fat(data + 512, data + size);
  for (uint32_t c = 0; c <= info.LastCluster() + 2; ++c) (void)GetFatEntry(fat, info.Kind, c);
  // Chains from a spread of starts, a limit now and then.
  const uint32_t step = info.LastCluster() / 64 + 1;
  for (uint32_t c = 0; c <= info.LastCluster() + 2; c += step) {
    ChainWalk walk = WalkChain(fat, info, c, c % 7 == 0 ? 3 : 0);
    (void)ChainRuns(walk.Clusters);
    (void)ChainFaultText(walk);
  }
  for (uint32_t c = 0; c < 64; ++c) {
    SetFatEntry(static_cast<uint16_t>(c * 977), c, info.Kind, fat);
    (void)GetFatEntry(fat, info.Kind, c);
  }
  for (uint32_t s :
       {0u, info.ReservedSectors + 0u, info.RootSector(), info.FirstDataSector, info.TotalSectors})
    (void)SectorArea(info, s);
  return 0;
}
