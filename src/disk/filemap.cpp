/*
 * Finds a file's directory entry by its path, then follows its FAT chain to list and count its
 * clusters. The entry that FindFileEntry fills in is what MapFile takes. MapFile measures the
 * chain against the file size, so it reports a chain that is too short as damaged.
 */
#include "disk/filemap.h"

#include <utility>

bool FindFileEntry(TDisk& disk, const std::string& fullPath, DirEntry& entry) {
  std::size_t slash = fullPath.rfind('\\');
  if (fullPath.size() < 3 || slash == std::string::npos || slash + 1 >= fullPath.size())
    return false;
  uint8_t wanted[11];
  if (!NameField(fullPath.substr(slash + 1), wanted)) return false;
  std::string dir = fullPath.substr(0, slash + 1);
  disk.Restart = true;
  while (disk.DirRead(dir)) {
    for (uint16_t i = 0; i < disk.EntriesPerSector; ++i) {
      DirEntry e = disk.EntryCopy(i);
      if (e.IsDirectory() || e.Size() == 0 || !IsValidEntryName(e.Raw) ||
          !NameMatches(e.Raw, wanted))
        continue;
      // Leaves the disk's cursor on the match as well as copying the entry out.
      disk.EntryIndex = i;
      entry = e;
      return true;
    }
  }
  return false;
}

FileMap MapFile(const TDisk& disk, const DirEntry& entry) {
  const TDiskInfo& info = disk.Info;
  FileMap map;
  map.First = entry.FirstCluster();
  // Rounds up: 2049 bytes in clusters of 1024 need 3. The sum is 64-bit, so a size near 4 GB does
  // not wrap.
  const uint64_t n = (uint64_t{entry.Size()} + info.BytesPerCluster - 1) / info.BytesPerCluster;
  uint32_t c = map.First;
  map.Fragments = 1;
  auto broken = [&](std::string why) {
    map.Damaged = true;
    map.Fault = std::move(why);
  };
  for (;;) {
    if (!info.IsCluster(c)) {
      broken(map.Count == 0
                 ? "first cluster " + std::to_string(c) + " is not on the disk"
                 : "cluster " + std::to_string(map.Marked.back()) + " links to " +
                       (c == FatBad ? std::string("a bad mark") : "cluster " + std::to_string(c)));
      return map;
    }
    // More clusters than the disk has: the chain runs round in a loop.
    if (map.Count >= info.TotalClusters) {
      broken("the chain loops");
      return map;
    }
    map.Marked.push_back(static_cast<uint16_t>(c));
    uint16_t next = disk.FatEntry(c);
    ++map.Count;
    // Only breaks inside the file's size count: the chain 5, 6, 9 with n = 3 has 2 fragments.
    if (map.Count < n && !IsEndOfChain(next) && next != c + 1) ++map.Fragments;
    c = next;
    if (IsEndOfChain(next) || map.Count >= n) break;
  }
  // A chain that goes on past the size is no damage; its next cluster makes Marked one longer than
  // Count.
  if (map.Count < n)
    broken("the chain ends after " + std::to_string(map.Count) + " of " + std::to_string(n) +
           " clusters");
  else if (!IsEndOfChain(static_cast<uint16_t>(c)) && info.IsCluster(c))
    map.Marked.push_back(static_cast<uint16_t>(c));
  return map;
}
