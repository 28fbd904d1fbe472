// The disk object and its directory cursor.
#include <utility>

#include "disk/disk.h"
#include "platform/base/littleendian.h"

namespace {
// The .. entry is the second of a subdirectory's first sector; its first
// cluster field lies at byte 32 + 26.
constexpr std::size_t ofsDotDotEntry = 32, ofsDotDotCluster = ofsDotDotEntry + 26;
static_assert(ofsDotDotCluster == 58);

// Compares the space-padded 11-byte name and then the directory bit at byte 11, so other contents
// at that place are refused. SetParentLinks asks this before it patches a sector.
bool IsDotDot(const uint8_t* entry) {
  static const uint8_t name[11] = {'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  return std::equal(name, name + 11, entry) && (entry[11] & faDirectory);
}
}  // namespace

TDisk::TDisk(char letter) : letter_(letter) { open_ = Open(); }

TDisk::~TDisk() = default;

// Loads into locals and hands them to the members once both the description and the FAT are in. A
// failed Reopen therefore leaves the previous Info, Buffer and Fat as they were, with the reason
// in openError_.
bool TDisk::Open() {
  TDiskInfo info;
  if (!DiskOpen(letter_, info, openError_)) return false;
  try {
    SectorBlock buffer(info.BytesPerSector);
    SectorBlock fat;
    bool refused = false;
    if (!LoadFat(info, fat, &refused)) {
      openError_ = refused ? MsgInsufficientMemory : "Error reading the FAT";
      return false;
    }
    Info = info;
    Buffer.swap(buffer);
    Fat.swap(fat);
  } catch (const std::bad_alloc&) {
    openError_ = MsgInsufficientMemory;
    return false;
  }
  // With 512-byte sectors and 32-byte entries this is 16.
  EntriesPerSector = static_cast<uint16_t>(Info.BytesPerSector / DirEntrySize);
  Restart = true;
  EntryIndex = 0;
  openError_.clear();
  return true;
}

bool TDisk::Reopen() {
  open_ = Open();
  return open_;
}

// Reads into a separate block, so a failed read keeps the old FAT in use.
bool TDisk::ReloadFat() {
  SectorBlock fat;
  if (!LoadFat(Info, fat)) return false;
  Fat.swap(fat);
  return true;
}

// LastError is set even with no handler installed; WalkTree takes the text from there while it has
// the handler removed.
void TDisk::Report(const std::string& message) {
  LastError = message;
  if (OnError) OnError(message);
}

DirEntry TDisk::EntryCopy(uint16_t index) const {
  DirEntry e;
  std::copy(EntryAt(index), EntryAt(index) + DirEntrySize, e.Raw);
  return e;
}

// Positions without reading: SectorsLeft starts at the full cluster because DirReadCursorSector
// takes one off for the sector it reads.
void TDisk::DirSetCluster(uint16_t cluster) {
  CursorCluster = cluster;
  CursorSector = ClusterToSector(Info, cluster);
  SectorsLeft = Info.SectorsPerCluster;
  InRoot = false;
  Loop.Start(cluster);
}

void TDisk::DirSetRoot() {
  InRoot = true;
  CursorCluster = 0;
  CursorSector = Info.RootSector();
  SectorsLeft = Info.RootSectors();
}

// After a read, SectorsLeft counts the sectors still to come in this run. With 4 sectors a cluster
// it is 3 after the first read, so DirNextSector steps three times before it follows the FAT.
bool TDisk::DirReadCursorSector() {
  if (!::ReadSectors(Info.Letter(), CursorSector, 1, Buffer.data())) {
    Fault = DirFault::ReadError;
    Report(MsgErrorReadingDirectory);
    return false;
  }
  if (SectorsLeft > 0) --SectorsLeft;
  return true;
}

// False means the end of the directory or a fault, and Fault tells which. It is not cleared here,
// so a caller that must tell them apart clears it first.
bool TDisk::DirNextSector() {
  if (SectorsLeft > 0) {
    ++CursorSector;
  } else if (InRoot) {
    return false;
  } else {
    uint16_t next = FatEntry(CursorCluster);
    if (IsEndOfChain(next)) return false;
    // A damaged chain ends the directory here, and says so.
    if (!Info.IsCluster(next) || Loop.Repeats(next)) {
      Fault = Info.IsCluster(next) ? DirFault::Loop : DirFault::BadLink;
      Report("Damaged directory: cluster " + std::to_string(CursorCluster) +
             (Fault == DirFault::Loop ? " leads round in a loop" : " has a bad link"));
      return false;
    }
    CursorCluster = next;
    CursorSector = ClusterToSector(Info, next);
    SectorsLeft = Info.SectorsPerCluster;
  }
  return DirReadCursorSector();
}

// Takes one component a pass: the name is looked up in the directory under the cursor, then the
// cursor enters its first cluster. For A:\DOS\BIN the root is searched for DOS and DOS for BIN,
// and the first sector of BIN ends up in Buffer.
bool TDisk::DirStartAtPath(const std::string& path) {
  Fault = DirFault::None;
  DirSetRoot();
  auto notFound = [this] {
    Fault = DirFault::PathNotFound;
    Report(MsgPathNotFound);
    return false;
  };
  // "A:" and "A:\" both pass and mean the root. The drive letter is not compared with the open
  // disk.
  if (path.size() < 2 || path[1] != ':' || (path.size() > 2 && path[2] != '\\')) return notFound();
  std::size_t at = 3;
  while (at < path.size()) {
    std::size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    uint8_t field[11];
    if (!NameField(path.substr(at, end - at), field)) return notFound();
    at = end + 1;  // a trailing backslash ends the path, it is no component
    if (!DirReadCursorSector()) return false;
    bool found = false;
    uint16_t first = 0;
    do {
      for (uint16_t i = 0; i < EntriesPerSector && !found; ++i) {
        const uint8_t* e = EntryAt(i);
        if ((e[11] & faDirectory) && e[11] != faLongName && ::IsValidEntryName(e) &&
            NameMatches(e, field)) {
          found = true;
          first = EntryCopy(i).FirstCluster();
        }
      }
    } while (!found && DirNextSector());
    // A read error has been reported already and goes out as it is. A damaged chain falls through,
    // and with no match Fault becomes PathNotFound.
    if (Fault == DirFault::ReadError) return false;
    if (!found || !Info.IsCluster(first)) return notFound();
    DirSetCluster(first);
  }
  if (!DirReadCursorSector()) return false;
  EntryIndex = 0;
  return true;
}

bool TDisk::DirRead(const std::string& path) {
  if (Restart) {
    Restart = false;
    return DirStartAtPath(path);
  }
  return DirNextSector();
}

// The sector's bytes are saved with the position, so going back needs no disk read. The copy may
// throw std::bad_alloc, which SetParentLinks and WalkTree catch.
void TDisk::DirSaveCursor(CursorSlot& slot) const {
  slot.Buffer.assign(Buffer.begin(), Buffer.end());
  slot.Cluster = CursorCluster;
  slot.Sector = CursorSector;
  slot.SectorsLeft = SectorsLeft;
  slot.Loop = Loop;
  slot.InRoot = InRoot;
  slot.EntryIndex = EntryIndex;
}

void TDisk::DirRestoreCursor(const CursorSlot& slot) {
  Buffer.assign(slot.Buffer.begin(), slot.Buffer.end());
  CursorCluster = slot.Cluster;
  CursorSector = slot.Sector;
  SectorsLeft = slot.SectorsLeft;
  Loop = slot.Loop;
  InRoot = slot.InRoot;
  EntryIndex = slot.EntryIndex;
}

// Stores value in the .. entry of the subdirectories of the directory that EntryIndex points at in
// Buffer. The first sector of each is read, checked, changed and written; a failure sets the
// earlier ones back. The cursor returns to where the caller had it.
bool TDisk::SetParentLinks(uint16_t value) {
  CursorSlot saved;
  SectorBlock sector;
  try {
    sector.resize(Info.BytesPerSector);
    DirSaveCursor(saved);
  } catch (const std::bad_alloc&) {
    Report(MsgInsufficientMemory);
    return false;
  }
  const DirEntry dir = EntryCopy(EntryIndex);
  if (!Info.IsCluster(dir.FirstCluster())) {
    Report(MsgErrorReadingDirectory);
    return false;
  }
  Fault = DirFault::None;
  DirSetCluster(dir.FirstCluster());
  if (!DirReadCursorSector()) {
    DirRestoreCursor(saved);
    return false;
  }
  // The sectors changed so far with the values they had, to set back when
  // a later one fails.
  std::vector<std::pair<uint32_t, uint16_t>> done;
  bool failed = false;
  do {
    for (uint16_t i = 0; i < EntriesPerSector && !failed; ++i) {
      DirEntry sub = EntryCopy(i);
      if (!sub.IsDirectory() || sub.Size() != 0 || !::IsValidEntryName(sub.Raw)) continue;
      uint32_t first = ClusterToSector(Info, sub.FirstCluster());
      if (!Info.IsCluster(sub.FirstCluster()) ||
          !::ReadSectors(Info.Letter(), first, 1, sector.data()) ||
          !IsDotDot(&sector[ofsDotDotEntry])) {
        failed = true;
        break;
      }
      uint16_t old = base::GetWord(&sector[ofsDotDotCluster]);
      base::PutWord(&sector[ofsDotDotCluster], value);
      if (!::WriteSectors(Info.Letter(), first, 1, sector.data())) {
        failed = true;
        break;
      }
      done.emplace_back(first, old);
    }
  } while (!failed && DirNextSector());
  // DirNextSector also returns false on a bad link, a loop or a read error. Without this test a
  // directory read halfway would count as done.
  failed = failed || Fault != DirFault::None;
  if (failed) {
    // The sector block holds another subdirectory by now, so each one is read again and just its
    // cluster field is set back.
    for (auto [first, old] : done) {
      if (!::ReadSectors(Info.Letter(), first, 1, sector.data())) continue;
      base::PutWord(&sector[ofsDotDotCluster], old);
      ::WriteSectors(Info.Letter(), first, 1, sector.data());
    }
  }
  DirRestoreCursor(saved);
  return !failed;
}
