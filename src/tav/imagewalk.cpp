/*
 * Walks the directories of a FAT drive for the file manager, reading entries straight from the
 * disk's sectors. The disk is opened with the walk and stays with it, so all calls share one
 * directory cursor and one fault field. Root and SubDirs give out cluster numbers as text, and a
 * caller that hands one back as `where` lets Entries go directly to that directory; Files has only
 * a path and is located by it.
 */
#include "tav/imagewalk.h"

#include <algorithm>
#include <charconv>

#include "disk/disk.h"
#include "platform/dos/errors.h"

namespace {

class FatWalk : public DirWalk {
 public:
  explicit FatWalk(char drive) : disk_(drive) {}

  bool Root(char, std::string& where) override {
    where = "0";  // the root has no cluster
    return disk_.IsOpen();
  }

  std::string Failure() const override { return disk_.OpenError(); }

  int SubDirs(const std::string& dosDir, const std::string& where,
              std::vector<WalkDir>& out) override {
    out.clear();
    std::vector<DirEntry> entries;
    // Any code but zero is an error and goes back unchanged, with the list left empty.
    if (int err = Entries(dosDir, where, entries)) return err;
    for (const DirEntry& e : entries)
      if (e.IsDirectory())
        out.push_back(
            {e.Name(), (e.Attr() & dos::faHidden) != 0, std::to_string(e.FirstCluster())});
    std::sort(out.begin(), out.end(),
              [](const WalkDir& a, const WalkDir& b) { return a.Name < b.Name; });
    return dos::deOk;
  }

  int Files(const std::string& pattern, uint8_t attr,
            const std::function<bool(const dos::SearchRec&)>& visit) override {
    const std::size_t slash = pattern.rfind('\\');
    if (slash == std::string::npos) return dos::dePathNotFound;
    std::vector<DirEntry> entries;
    if (int err = Entries(pattern.substr(0, slash + 1), "", entries)) return err;
    const std::string mask = pattern.substr(slash + 1);
    bool matched = false;
    for (const DirEntry& e : entries) {
      const uint8_t a = e.Attr();
      // Hidden, system and directory entries only when asked for, as DOS.
      if (a & (dos::faHidden | dos::faSysFile | dos::faDirectory) & ~attr) continue;
      if (!dos::MatchesPattern(e.Name(), mask)) continue;
      dos::SearchRec rec;
      rec.Attr = a;
      // The entry's time (offset 22) and date (24): the packed DOS form.
      rec.Time = uint32_t{e.Raw[22]} | uint32_t{e.Raw[23]} << 8 | uint32_t{e.Raw[24]} << 16 |
                 uint32_t{e.Raw[25]} << 24;
      rec.Size = e.Size();
      rec.Name = rec.HostName = e.Name();
      // Set before the visit, so that a visitor that stops at the first match still gets deOk.
      matched = true;
      if (!visit(rec)) break;
    }
    return matched ? dos::deOk : dos::deNoMoreFiles;
  }

 private:
  // The entries in use of a directory: at the cluster `where` names (0 the
  // root), else found by its path; up to the end mark.
  int Entries(const std::string& dosDir, const std::string& where, std::vector<DirEntry>& out) {
    if (!disk_.IsOpen()) return dos::deDriveNotReady;
    // Cleared first, so that a PathNotFound left by an earlier call is not taken for the result of
    // this one.
    disk_.Fault = DirFault::None;
    uint32_t cluster = 0;
    const bool located =
        !where.empty() &&
        std::from_chars(where.data(), where.data() + where.size(), cluster).ec == std::errc();
    bool read = false;
    if (located && cluster == 0) {
      disk_.DirSetRoot();
      read = disk_.DirReadCursorSector();
    } else if (located && disk_.Info.IsCluster(cluster)) {
      disk_.DirSetCluster(static_cast<uint16_t>(cluster));
      read = disk_.DirReadCursorSector();
    } else {
      read = disk_.DirStartAtPath(dosDir);
      if (!read && disk_.Fault == DirFault::PathNotFound) return dos::dePathNotFound;
    }
    if (!read) return dos::deReadFault;
    // The first sector has been read by now, so the test that moves on to the next one comes at
    // the end.
    do {
      for (uint16_t i = 0; i < disk_.EntriesPerSector; ++i) {
        // In a FAT directory a first byte of 0 means that this slot and all after it are unused.
        if (disk_.EntryAt(i)[0] == 0x00) return dos::deOk;
        if (disk_.IsValidEntryName(i)) out.push_back(disk_.EntryCopy(i));
      }
    } while (disk_.DirNextSector());
    return dos::deOk;
  }

  TDisk disk_;
};

}  // namespace

std::unique_ptr<DirWalk> NewImageWalk(char drive) { return std::make_unique<FatWalk>(drive); }

// Registers the function, not a walk, so a disk is opened only when a walk is made for a drive.
void PlugImageWalk() { SetImageDirWalk(NewImageWalk); }
