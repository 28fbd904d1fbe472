/*
 * Visits the entries of a disk depth first by driving the disk's own directory cursor instead of
 * recursing. The loop looks at one entry at a time; entering a directory pushes the cursor and the
 * path length, and reaching its end pops them and goes on behind the entry it came from. Damage
 * below the root goes to the fault list and the walk continues, while an unreadable root or
 * refused memory ends it. The walk takes the cursor over and does not put its position back
 * afterwards.
 */
#include "disk/tree.h"

#include <utility>

namespace {

// Silences the disk's reports for the walk and puts the handler back.
class QuietDisk {
 public:
  // The handler is moved out here and moved back by the destructor, so it returns however the walk
  // ends.
  explicit QuietDisk(TDisk& disk) : disk_(disk), saved_(std::move(disk.OnError)) {
    disk.OnError = nullptr;
  }
  ~QuietDisk() { disk_.OnError = std::move(saved_); }
  QuietDisk(const QuietDisk&) = delete;
  QuietDisk& operator=(const QuietDisk&) = delete;

 private:
  TDisk& disk_;
  std::function<void(const std::string&)> saved_;
};

}  // namespace

WalkResult WalkTree(TDisk& disk, const TreeVisitor& visit, std::vector<TreeFault>* faults,
                    std::string* failure) {
  QuietDisk quiet(disk);
  auto fault = [&](const std::string& path, std::string text) {
    if (faults) faults->push_back({path, std::move(text)});
  };
  const TDiskInfo& info = disk.Info;
  std::string path = std::string(1, info.Letter()) + ":\\";
  disk.Fault = DirFault::None;
  disk.Restart = false;
  disk.DirSetRoot();
  if (!disk.DirReadCursorSector()) {
    fault(path, MsgErrorReadingDirectory);
    if (failure) *failure = MsgErrorReadingDirectory;
    return WalkResult::Failed;
  }
  disk.EntryIndex = 0;
  // A directory entered once is not entered again: a loop, or two entries
  // sharing a directory, would walk it forever.
  std::vector<bool> entered(info.LastCluster() + 1u);
  std::vector<TDisk::CursorSlot> stack;
  std::vector<std::size_t> pathLengths;
  try {
    // The depth test further down keeps the stack within this size, so the saved slots are not
    // moved as it grows.
    stack.reserve(MaxTreeDepth);
    for (;;) {
      bool endOfDir = disk.EntryIndex >= disk.EntriesPerSector;
      if (!endOfDir && disk.EntryAt(disk.EntryIndex)[0] == 0x00) endOfDir = true;  // the end mark
      if (endOfDir) {
        disk.Fault = DirFault::None;
        // An index still inside the sector means the end mark was met, and nothing behind it is
        // read; otherwise the next sector is tried. Fault was cleared just before, so a plain end
        // is not taken for damage.
        if (disk.EntryIndex < disk.EntriesPerSector || !disk.DirNextSector()) {
          if (disk.Fault != DirFault::None)
            fault(path, disk.Fault == DirFault::ReadError ? std::string(MsgErrorReadingDirectory)
                                                          : disk.LastError);
          if (stack.empty()) return WalkResult::Done;
          // The slot holds the index of the entry that was entered, hence the step by one below:
          // entered at entry 5, the parent goes on at 6.
          disk.DirRestoreCursor(stack.back());
          stack.pop_back();
          path.resize(pathLengths.back());
          pathLengths.pop_back();
          ++disk.EntryIndex;
          continue;
        }
        disk.EntryIndex = 0;
        continue;
      }
      if (!disk.IsValidEntryName(disk.EntryIndex)) {
        ++disk.EntryIndex;
        continue;
      }
      const DirEntry entry = disk.EntryCopy(disk.EntryIndex);
      WalkAction action = visit(path, entry);
      if (action == WalkAction::Stop) return WalkResult::Stopped;
      if (action == WalkAction::Continue && entry.IsDirectory()) {
        const std::string sub = path + entry.Name() + "\\";
        const uint16_t first = entry.FirstCluster();
        if (!info.IsCluster(first)) {
          fault(sub, "first cluster " + std::to_string(first) + " is not on the disk");
        } else if (entered[first]) {
          fault(sub, "directory loops back to cluster " + std::to_string(first));
        } else if (stack.size() >= MaxTreeDepth) {
          fault(sub, "directories nested deeper than " + std::to_string(MaxTreeDepth));
        } else {
          // Marked before the read, so a second entry with this cluster is not tried again even
          // when the read fails.
          entered[first] = true;
          stack.emplace_back();
          disk.DirSaveCursor(stack.back());
          disk.Fault = DirFault::None;
          disk.DirSetCluster(first);
          if (disk.DirReadCursorSector()) {
            pathLengths.push_back(path.size());
            path = sub;
            disk.EntryIndex = 0;
            continue;
          }
          fault(sub, MsgErrorReadingDirectory);
          disk.DirRestoreCursor(stack.back());
          stack.pop_back();
        }
      }
      ++disk.EntryIndex;
    }
  } catch (const std::bad_alloc&) {
    if (failure) *failure = MsgInsufficientMemory;
    return WalkResult::Failed;
  }
}
