// The clusters and fragments of one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "disk/disk.h"

// Finds the file "X:\DIR\NAME.EXT" through the directory cursor: an entry
// that is no directory, has a size above 0 and a valid name, named as the
// path names it (letters in either case). False for anything else (a
// directory, an empty file, a missing one): "File not found" is the caller's.
bool FindFileEntry(TDisk& disk, const std::string& fullPath, DirEntry& entry);

struct FileMap {
  uint16_t First = 0;
  uint32_t Count = 0;      // clusters of the file, as far as its size reaches
  uint32_t Fragments = 0;  // breaks between its consecutive clusters + 1
  // The file's clusters, and after them the next cluster of a chain longer
  // than the file's size.
  std::vector<uint16_t> Marked;
  // The chain broke off before the size was covered (or looped); the text
  // says where, as ChainFaultText does.
  bool Damaged = false;
  std::string Fault;
};
FileMap MapFile(const TDisk& disk, const DirEntry& entry);
