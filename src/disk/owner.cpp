/*
 * Tells which system area, file or directory a sector belongs to. SectorOwner answers for one
 * sector: it sorts out the system areas, looks at the FAT entry, and only then walks the tree
 * until a chain holds the cluster. OwnerTable::Build walks the tree once and notes an owner for
 * each cluster reached, which suits many questions. Both follow whole chains, whatever the file
 * size.
 */
#include "disk/owner.h"

#include <algorithm>

namespace {

std::string Allocated(const std::string& area) {
  return std::string(OwnerAllocatedTo) + "\r\r" + area;
}

bool ChainHolds(const TDisk& disk, const DirEntry& entry, uint16_t cluster) {
  ChainWalk walk = WalkChain(disk.Fat, disk.Info, entry.FirstCluster());
  return std::find(walk.Clusters.begin(), walk.Clusters.end(), cluster) != walk.Clusters.end();
}

std::string EntryPath(const std::string& dirPath, const DirEntry& entry) {
  return dirPath + entry.Name() + (entry.IsDirectory() ? "\\" : "");
}

}  // namespace

bool FindClusterOwner(uint16_t cluster, std::string& path, TDisk& disk, std::string* failure) {
  if (failure) failure->clear();
  bool found = false;
  std::string why;
  WalkResult result = WalkTree(
      disk,
      [&](const std::string& dirPath, const DirEntry& entry) {
        // An entry whose first cluster is not on the disk, such as 0, is passed over without a
        // chain walk.
        if (disk.Info.IsCluster(entry.FirstCluster()) && ChainHolds(disk, entry, cluster)) {
          path = EntryPath(dirPath, entry);
          found = true;
          return WalkAction::Stop;
        }
        return WalkAction::Continue;
      },
      nullptr, &why);
  // Passed on only for a failed walk, so false with an empty failure means that the search
  // finished and found no owner.
  if (result == WalkResult::Failed && failure) *failure = why;
  return found;
}

std::string SectorOwner(uint32_t sector, TDisk& disk) {
  const TDiskInfo& info = disk.Info;
  int copy = 0;
  switch (SectorArea(info, sector, &copy)) {
    case DiskArea::Boot: return Allocated("Boot Record");
    case DiskArea::Reserved: return Allocated("Reserved");
    case DiskArea::Fat: return Allocated("File Allocation Table #" + std::to_string(copy));
    case DiskArea::Root: return Allocated("Root Directory");
    case DiskArea::Beyond: return "Sector lies beyond the last cluster";
    case DiskArea::Data: break;
  }
  const uint32_t cluster = SectorToCluster(sector, info);
  const uint16_t v = disk.FatEntry(cluster);
  // Free and bad clusters are answered from the FAT alone, which saves the tree walk.
  if (v == FatFree) return "Sector is not allocated";
  if (v == FatBad) return "Sector is marked bad (unusable)";
  std::string path, failure;
  if (FindClusterOwner(static_cast<uint16_t>(cluster), path, disk, &failure)) return path;
  if (failure == MsgInsufficientMemory) return failure;
  if (!failure.empty()) return Allocated("Unknown: " + failure);
  // Allocated, yet in no chain of a file or directory: a lost chain.
  return Allocated("Lost cluster (in no chain of a file)");
}

bool OwnerTable::Build(TDisk& disk, std::string* failure) {
  const TDiskInfo& info = disk.Info;
  // Indexed by cluster number, so slots 0 and 1 exist but stay None.
  owners_.assign(info.LastCluster() + 1u, None);
  list_.clear();
  faults_.clear();
  const std::size_t drive = 2;  // "A:" is left off the paths
  WalkResult result = WalkTree(
      disk,
      [&](const std::string& dirPath, const DirEntry& entry) {
        Owner owner;
        owner.Path = EntryPath(dirPath, entry).substr(drive);
        owner.Entry = entry;
        // The place this owner takes in list_ when it is pushed below; owners_ and CrossLinkedWith
        // hold such indices.
        const int32_t index = static_cast<int32_t>(list_.size());
        // With a first cluster of 0 the chain stays empty. Any other start is walked, so one off
        // the disk is kept as NoStart.
        if (entry.FirstCluster() != 0)
          owner.Chain = WalkChain(disk.Fat, info, entry.FirstCluster());
        for (uint16_t c : owner.Chain.Clusters) {
          // The first owner keeps a shared cluster. If owner 0 holds 5, 6, 7 and owner 1 holds 9,
          // 6, 7, then 6 and 7 stay with 0, and owner 1 records the link to 0 at cluster 6, its
          // first shared one.
          if (owners_[c] == None) {
            owners_[c] = index;
          } else if (owner.CrossLinkedWith == None) {
            owner.CrossLinkedWith = owners_[c];
            owner.CrossCluster = c;
          }
        }
        list_.push_back(std::move(owner));
        return WalkAction::Continue;
      },
      &faults_, failure);
  return result != WalkResult::Failed;
}
