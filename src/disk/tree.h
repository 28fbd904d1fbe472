// Walks the whole directory tree of a disk through its directory cursor,
// depth first, in the order of the entries. Used by the owner search, the
// owner table, the check and the file manager's tree of an image drive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "disk/disk.h"

enum class WalkAction {
  Continue,  // and descend into a directory
  Skip,      // do not descend into this directory
  Stop,      // end the walk
};

// dirPath is the entry's directory with a trailing backslash, drive letter
// first ("A:\DOS\"). Entries given are those with a valid name (see
// IsValidEntryName); a directory's own . and .. are not.
using TreeVisitor = std::function<WalkAction(const std::string& dirPath, const DirEntry& entry)>;

// A part of the tree the walk could not take, and why.
struct TreeFault {
  std::string Path;  // the directory concerned ("A:\DOS\")
  std::string Text;
};

// Saved cursors, one per directory level below the root: the depth of any
// DOS path of 64 characters. Deeper directories (a damaged disk) are not
// entered and are reported.
constexpr std::size_t MaxTreeDepth = 32;

// False when the walk could not run at all: the root unreadable, or memory
// refused for a saved cursor ("Insufficient memory" in *failure).
// Directories that loop back (entered twice), leave the disk, or cannot be
// read are reported in `faults` and not entered; the rest is walked.
// The cursor's error reports are silenced during the walk.
enum class WalkResult { Done, Stopped, Failed };
WalkResult WalkTree(TDisk& disk, const TreeVisitor& visit, std::vector<TreeFault>* faults = nullptr,
                    std::string* failure = nullptr);
