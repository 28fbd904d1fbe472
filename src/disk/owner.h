// Who owns a sector: the boot record, a reserved sector, a FAT copy, the root
// directory, or the file or directory whose cluster chain holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk.h"
#include "disk/tree.h"

// The owner text: "Sector is allocated to:" CR CR and the area for the
// system areas ("Boot Record", "Reserved", "File Allocation Table #n", "Root
// Directory", "Lost cluster (in no chain of a file)"), the full path of the
// owning file or directory ("A:\DOS\" for a directory), "Sector is not
// allocated", "Sector is marked bad (unusable)", "Sector lies beyond the last
// cluster", or "Insufficient memory".
std::string SectorOwner(uint32_t sector, TDisk& disk);
constexpr const char* OwnerAllocatedTo = "Sector is allocated to:";

// The file or directory whose chain holds the cluster; its full path in
// `path`. A whole chain belongs to its entry, also past the clusters the
// file's size needs. False when no entry holds it; `failure` then tells a
// search that could not finish ("Insufficient memory", "Error reading
// directory") from one that found no owner (empty).
bool FindClusterOwner(uint16_t cluster, std::string& path, TDisk& disk,
                      std::string* failure = nullptr);

// The owner of every cluster, found in one walk of the tree: what the
// command-line tool and the check use.
class OwnerTable {
 public:
  static constexpr int32_t None = -1;
  struct Owner {
    std::string Path;  // without the drive: "\DOS\", "\README.TXT"
    DirEntry Entry;
    ChainWalk Chain;                 // its whole chain
    int32_t CrossLinkedWith = None;  // the owner that claimed a cluster first
    uint16_t CrossCluster = 0;
  };
  // False when the walk could not run (`failure` says why).
  bool Build(TDisk& disk, std::string* failure = nullptr);
  int32_t OwnerOf(uint32_t cluster) const {
    return cluster < owners_.size() ? owners_[cluster] : None;
  }
  const std::vector<Owner>& Owners() const { return list_; }
  const std::vector<TreeFault>& Faults() const { return faults_; }

 private:
  std::vector<int32_t> owners_;
  std::vector<Owner> list_;
  std::vector<TreeFault> faults_;
};
