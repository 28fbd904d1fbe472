// The check of a drive's file system, read only: chains that loop,
// cross-link, leave the disk or end early, chains longer than their file
// needs, lost clusters, FAT copies that differ, directories that loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk.h"

struct CheckReport {
  std::vector<std::string> Problems;  // one line each, paths without the drive
  uint32_t Files = 0, Directories = 0;
  uint32_t ClustersInUse = 0;  // entries not free, bad ones included
  uint32_t BadClusters = 0;
  uint32_t LostClusters = 0, LostChains = 0;
};

// False when the check could not run (`failure` says why).
bool CheckDisk(TDisk& disk, CheckReport& report, std::string& failure);
