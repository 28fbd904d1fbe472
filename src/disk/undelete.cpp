#include "disk/undelete.h"

#include <algorithm>
#include <functional>

#include "platform/dos/disk.h"
#include "platform/dos/errors.h"

namespace {

constexpr uint8_t DeletedMark = 0xE5, EndOfDirectory = 0x00, StandsForE5 = 0x05;

// Every slot of a directory as stored, deleted ones too, up to the end mark;
// visit returns false to stop. False with the message when the directory
// cannot be read to its end.
bool EachSlot(TDisk& disk, const std::string& dirPath,
              const std::function<bool(uint32_t sector, uint16_t index, const uint8_t* raw)>& visit,
              std::string& error) {
  disk.LastError.clear();
  if (!disk.DirStartAtPath(dirPath)) {
    error = disk.LastError.empty() ? MsgErrorReadingDirectory : disk.LastError;
    return false;
  }
  do {
    for (uint16_t i = 0; i < disk.EntriesPerSector; ++i) {
      const uint8_t* raw = disk.EntryAt(i);
      if (raw[0] == EndOfDirectory || !visit(disk.CursorSector, i, raw)) return true;
    }
  } while (disk.DirNextSector());
  if (disk.Fault != DirFault::None) {
    error = disk.LastError;
    return false;
  }
  return true;
}

// The run of clusters the entry needs is on the disk and free.
bool RunIsFree(const TDisk& disk, const DeletedEntry& d) {
  if (d.Clusters == 0) return true;
  const uint32_t first = d.Entry.FirstCluster(), last = first + d.Clusters - 1;
  if (!disk.Info.IsCluster(first) || !disk.Info.IsCluster(last)) return false;
  for (uint32_t c = first; c <= last; ++c)
    if (disk.FatEntry(c) != FatFree) return false;
  return true;
}

// A removed directory's cluster still begins with its own "." entry.
bool DotEntryHolds(const TDisk& disk, const DeletedEntry& d) {
  if (!d.Entry.IsDirectory()) return true;
  SectorBlock sector(disk.Info.BytesPerSector);
  if (!ReadSectors(disk.Info.Letter(), ClusterToSector(disk.Info, d.Entry.FirstCluster()), 1,
                   sector.data()))
    return false;
  DirEntry dot;
  std::copy(sector.begin(), sector.begin() + DirEntrySize, dot.Raw);
  static const uint8_t name[11] = {'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  return std::equal(name, name + 11, dot.Raw) && dot.IsDirectory() &&
         dot.FirstCluster() == d.Entry.FirstCluster();
}

struct FatChange {
  uint32_t Cluster;
  uint16_t Value;
};

uint32_t FatCopyStart(const TDiskInfo& info, int copy) {
  return info.ReservedSectors + static_cast<uint32_t>(copy - 1) * info.SectorsPerFat;
}

// Writes the sectors of one FAT copy where `to` differs from `from`.
bool WriteChangedSectors(const TDiskInfo& info, int copy, const SectorBlock& from,
                         const SectorBlock& to) {
  bool ok = true;
  for (uint32_t s = 0; s < info.SectorsPerFat; ++s) {
    const std::size_t at = std::size_t{s} * info.BytesPerSector;
    if (std::equal(from.begin() + at, from.begin() + at + info.BytesPerSector, to.begin() + at))
      continue;
    ok = WriteSectors(info.Letter(), FatCopyStart(info, copy) + s, 1, to.data() + at) && ok;
  }
  return ok;
}

// Sets the entries in every FAT copy, each copy read as it stands (a copy
// that differs from the first keeps its other entries). A failed write sets
// the copies done so far back. 0, or the number of the copy that failed.
int WriteFatEntries(const TDiskInfo& info, const std::vector<FatChange>& changes) {
  struct Done {
    int Copy;
    SectorBlock Before, After;
  };
  std::vector<Done> done;
  auto setBack = [&] {
    for (const Done& d : done) WriteChangedSectors(info, d.Copy, d.After, d.Before);
  };
  for (int copy = 1; copy <= info.NumberOfFats; ++copy) {
    Done d{copy, {}, {}};
    if (!LoadFatCopy(info, copy, d.Before)) {
      setBack();
      return copy;
    }
    d.After = d.Before;
    for (const FatChange& c : changes) SetFatEntry(c.Value, c.Cluster, info.Kind, d.After);
    const bool written = WriteChangedSectors(info, copy, d.Before, d.After);
    done.push_back(std::move(d));
    if (!written) {
      setBack();
      return copy;
    }
  }
  return 0;
}

}  // namespace

std::string UndeleteRefusal(char letter) {
  const std::string drive = std::string("Drive ") + letter + ":";
  switch (dos::SectorWriteCheck(letter)) {
    case dos::deOk: return "";
    case dos::deWriteProtect: return drive + " is read-only: nothing on it can be undeleted";
    case dos::deAccessDenied: return drive + " is a mounted device: its sectors cannot be written";
    default: return drive + " cannot be written";
  }
}

std::string DeletedEntry::Name() const {
  DirEntry shown = Entry;
  shown.Raw[0] = '?';
  return shown.Name();
}

bool FindDeleted(TDisk& disk, const std::string& dirPath, std::vector<DeletedEntry>& out,
                 std::string& error) {
  out.clear();
  const TDiskInfo& info = disk.Info;
  std::vector<DeletedEntry> found;
  bool read = EachSlot(
      disk, dirPath,
      [&](uint32_t sector, uint16_t index, const uint8_t* raw) {
        if (raw[0] != DeletedMark || raw[11] == faLongName || (raw[11] & faVolumeId)) return true;
        DeletedEntry d;
        std::copy(raw, raw + DirEntrySize, d.Entry.Raw);
        d.Sector = sector;
        d.Index = index;
        const uint16_t first = d.Entry.FirstCluster();
        const uint32_t size = d.Entry.Size();
        if (d.Entry.IsDirectory()) {
          d.Clusters = 1;
        } else if (first == 0 || size == 0) {
          // An empty file had no cluster; a size without one, or a cluster
          // without a size, has nothing to give back.
          if (first != 0 || size != 0) return true;
        } else {
          d.Clusters = static_cast<uint32_t>((uint64_t{size} + info.BytesPerCluster - 1) /
                                             info.BytesPerCluster);
        }
        if (d.Clusters > 0 && (!info.IsCluster(first) || disk.FatEntry(first) != FatFree))
          return true;
        found.push_back(d);
        return true;
      },
      error);
  if (!read) return false;
  for (DeletedEntry& d : found) d.Recoverable = RunIsFree(disk, d) && DotEntryHolds(disk, d);
  out = std::move(found);
  return true;
}

bool UndeleteEntry(TDisk& disk, const std::string& dirPath, const DeletedEntry& entry,
                   char firstLetter, std::string& error) {
  const TDiskInfo& info = disk.Info;
  if (std::string why = UndeleteRefusal(info.Letter()); !why.empty()) {
    error = why;
    return false;
  }
  auto letter = static_cast<uint8_t>(firstLetter);
  if (letter >= 'a' && letter <= 'z') letter = static_cast<uint8_t>(letter - 32);
  DirEntry restored = entry.Entry;
  restored.Raw[0] = letter == DeletedMark ? StandsForE5 : letter;
  if (letter == ' ' || !IsValidEntryName(restored.Raw)) {
    error = "A DOS name cannot begin with \"" + std::string(1, static_cast<char>(letter)) + "\"";
    return false;
  }
  const std::string name = restored.Name();
  if (!disk.ReloadFat()) {
    error = "Error reading the FAT";
    return false;
  }
  // The entry as it was listed: nothing has taken its slot meanwhile.
  SectorBlock sector(info.BytesPerSector);
  const std::size_t at = std::size_t{entry.Index} * DirEntrySize;
  if (at + DirEntrySize > sector.size() ||
      !ReadSectors(info.Letter(), entry.Sector, 1, sector.data())) {
    error = MsgErrorReadingDirectory;
    return false;
  }
  if (!std::equal(entry.Entry.Raw, entry.Entry.Raw + DirEntrySize, sector.begin() + at)) {
    error = "The entry of " + entry.Name() + " has changed since it was listed";
    return false;
  }
  bool clash = false;
  if (!EachSlot(
          disk, dirPath,
          [&](uint32_t, uint16_t, const uint8_t* raw) {
            clash = IsValidEntryName(raw) && NameMatches(raw, restored.Raw);
            return !clash;
          },
          error))
    return false;
  if (clash) {
    error = name + " exists already: give another first letter";
    return false;
  }
  if (!RunIsFree(disk, entry) || !DotEntryHolds(disk, entry)) {
    error = "The clusters of " + entry.Name() + " are in use again: it cannot be undeleted";
    return false;
  }

  // The chain first: should the entry then fail, the FATs are set back; a
  // failure between the two leaves lost clusters at worst, never an entry
  // whose clusters another file may take.
  std::vector<FatChange> chain, freed;
  const uint32_t first = entry.Entry.FirstCluster();
  for (uint32_t i = 0; i < entry.Clusters; ++i) {
    const uint32_t c = first + i;
    chain.push_back({c, i + 1 < entry.Clusters ? static_cast<uint16_t>(c + 1) : uint16_t{0xFFFF}});
    freed.push_back({c, FatFree});
  }
  if (int copy = chain.empty() ? 0 : WriteFatEntries(info, chain)) {
    error = "Error writing FAT copy " + std::to_string(copy);
    disk.ReloadFat();
    return false;
  }
  sector[at] = restored.Raw[0];
  if (!WriteSectors(info.Letter(), entry.Sector, 1, sector.data())) {
    if (!chain.empty()) WriteFatEntries(info, freed);
    error = "Error writing the directory";
    disk.ReloadFat();
    return false;
  }
  disk.ReloadFat();
  return true;
}
