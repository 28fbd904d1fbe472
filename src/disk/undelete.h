// Undelete: the deleted entries of a directory, and the recovery of one.
//
// A deleted entry keeps its name but the first letter (E5h takes its place),
// its size and its first cluster; its chain was freed in the FAT. A file was
// most often written in one run, so the chain given back is the run of
// clusters from the first on, as many as the size needs, and only while every
// one of them is still free. A directory was emptied before it was removed:
// it gets back its first cluster, when that still begins with its own "."
// entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk.h"

struct DeletedEntry {
  DirEntry Entry;            // as found: first byte E5h
  uint32_t Sector = 0;       // the directory sector that holds it
  uint16_t Index = 0;        // its place in that sector
  uint32_t Clusters = 0;     // the run it needs (0 for an empty file)
  bool Recoverable = false;  // the run is free and on the disk
  // "?LD.BAK": the name with the lost letter as '?'.
  std::string Name() const;
};

// The deleted entries of the directory ("A:\" or "A:\DOS\UTIL") whose first
// cluster is free, or that had none (an empty file), in directory order.
// Long-name slots and volume labels are left out. False with the message
// when the directory cannot be read.
bool FindDeleted(TDisk& disk, const std::string& dirPath, std::vector<DeletedEntry>& out,
                 std::string& error);

// Why nothing on the drive can be undeleted (a read-only image, a mounted
// device), or "".
std::string UndeleteRefusal(char letter);

// Gives the entry back with its first letter (upper-cased): the run goes into
// every FAT copy (only the sectors that change), then the entry is written;
// each write is synced, and a failed entry write takes the run out of the
// FATs again. Refused, with the message and nothing written: a drive that
// cannot be written (a read-only image, a mounted device), a letter that
// cannot begin a DOS name, a name the directory holds already, an entry
// changed since it was found, a run whose clusters are no longer free.
bool UndeleteEntry(TDisk& disk, const std::string& dirPath, const DeletedEntry& entry,
                   char firstLetter, std::string& error);
