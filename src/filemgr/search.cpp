/*
 * Collects matching files from a directory and those below it, and looks for a byte string in one
 * file. The gathering goes depth first through the drive's walk, adding entries to the caller's
 * list, which is sorted once at the end. The byte search reads the file in blocks and keeps only
 * one in memory.
 */
#include "filemgr/search.h"

#include <new>
#include <vector>

#include "filemgr/dirwalk.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/strings.h"

namespace {

struct Gatherer {
  TFileCollection& List;
  DirWalk& Walk;
  const std::string& Top;
  const std::string& Pattern;
  uint8_t Mask;
  const std::function<bool(int)>& Progress;
  int Dirs = 0;
  bool Refused = false, Stopped = false;

  void Read(const std::string& dir, const std::string& where) {
    uint32_t ref = dir == Top ? 0 : List.DirRef(dir);
    Walk.Files(dos::JoinPath(dir, Pattern), Mask, [&](const dos::SearchRec& rec) {
      if (rec.Attr & (dos::faDirectory | dos::faVolumeID)) return true;
      TFileEntry e = MakeEntry(rec);
      e.Dir = ref;
      // A failed push_back leaves the list as it was, so the entries gathered so far stay usable.
      try {
        List.Items.push_back(e);
      } catch (const std::bad_alloc&) {
        Refused = true;
        return false;
      }
      return true;
    });
    ++Dirs;
    if (Progress && !Progress(Dirs)) Stopped = true;
    std::vector<WalkDir> subs;
    Walk.SubDirs(dir, where, subs);
    for (const WalkDir& s : subs) {
      // Tested before each subdirectory, so a flag set deep down ends every level above it too.
      if (Refused || Stopped) return;
      Read(dos::JoinPath(dir, s.Name), s.Where);
    }
  }
};

}  // namespace

bool GatherFiles(TFileCollection& list, const std::string& dir, const std::string& pattern,
                 bool systemFiles, const std::function<bool(int)>& progress) {
  list.Items.clear();
  list.Dirs.clear();
  std::unique_ptr<DirWalk> walk = dir.size() >= 2 ? WalkFor(dir[0]) : nullptr;
  if (!walk) return true;
  Gatherer g{list, *walk, dir, pattern, static_cast<uint8_t>(systemFiles ? 0x27 : 0x23), progress};
  g.Read(dir, "");
  list.Sort();
  // A stop by progress still counts as success, with the partial list sorted; only running out of
  // memory gives false.
  return !g.Refused;
}

int FileContains(const std::string& path, const std::string& bytes, bool matchCase) {
  if (bytes.empty()) return 0;
  int h = -1;
  if (int e = dos::FileOpen(path, dos::OpenMode::Read, h)) return -e;
  // Blocks that overlap by the pattern's length less one, so that a match
  // across two blocks is found.
  const std::size_t keep = bytes.size() - 1, block = 64 * 1024;
  std::vector<char> buf(block + keep);
  std::size_t have = 0;
  int result = 0;
  for (;;) {
    std::size_t got = 0;
    if (int e = dos::FileRead(h, buf.data() + have, block, got)) {
      result = -e;
      break;
    }
    if (got == 0) break;
    have += got;
    long at = matchCase ? SearchBytes(buf.data(), have, bytes.data(), bytes.size())
                        : SearchBytesNoCase(buf.data(), have, bytes.data(), bytes.size());
    if (at >= 0) {
      result = 1;
      break;
    }
    // For a 4-byte pattern the last 3 bytes move to the front and the next block is read in behind
    // them. They are too few to hold a match already reported.
    std::size_t tail = std::min(keep, have);
    std::copy(buf.begin() + static_cast<long>(have - tail), buf.begin() + static_cast<long>(have),
              buf.begin());
    have = tail;
  }
  dos::FileClose(h);
  return result;
}
