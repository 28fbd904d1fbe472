// The tree builder: fills a tree with the directories of its drives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "filemgr/dircollection.h"

struct TreeBuildOptions {
  // Drives whose tree is read only on request (Add Floppy): the floppy list.
  std::string Floppies = "AB";
  // The directory the home node falls on when the tree has none (StartDir).
  std::string HomePath;
  // Called after every directory read with the count so far; false stops
  // the build (what was read stays).
  std::function<bool(int dirs)> Progress;
};

enum class BuildResult { Done, Stopped, NotAvailable };

// Drive 0 builds the whole tree anew: a root line for every mapped drive, in
// letter order, with the directories of the folder drives below it (floppy
// and image drives get their root line only). A drive letter replaces that
// drive's branch (adding it when the tree has none). Marks and hidden flags
// of directories still there are kept; unset marks go to the home path's
// node (else the first root). NotAvailable: the drive cannot be read (not
// mapped, or an image drive without a walk); its root line stays or is
// added.
BuildResult BuildTree(TDirCollection& tree, char drive, const TreeBuildOptions& options);

// A stored tree meets today's drive table: the branches of drives no longer
// mapped go, and each drive mapped since is read as drive 0 reads it (floppy
// drives and image drives without a walk get their root line). The other
// branches stay as stored, unread. Marks and hidden flags are kept where
// their directories are still in the tree.
void FollowDriveTable(TDirCollection& tree, const TreeBuildOptions& options);

// One drive's branch in tree order, its root line first (parents are
// indices within the branch).
BuildResult ReadDriveBranch(char drive, std::vector<TDirNode>& branch,
                            const std::function<bool(int)>& progress);
