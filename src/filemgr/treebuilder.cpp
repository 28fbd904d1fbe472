/*
 * Reads the directories of drives into tree nodes and fits them into an existing tree. Each drive
 * is read as a branch of its own, with parents numbered inside the branch, and then joined to the
 * tree. Since that renumbers nodes, both entry points first save the marks and hidden flags as
 * paths, and look them up again once the nodes are in place.
 */
#include "filemgr/treebuilder.h"

#include "filemgr/dirwalk.h"
#include "platform/dos/drives.h"

namespace {

struct BranchReader {
  DirWalk& Walk;
  std::vector<TDirNode>& Out;
  const std::function<bool(int)>& Progress;
  int Count = 0;
  bool Stopped = false;

  // Appends each child and then everything below it before the next child, so a parent stands
  // before its children and a subtree is one unbroken run.
  void Read(int index, const std::string& dosDir, const std::string& where) {
    std::vector<WalkDir> subs;
    Walk.SubDirs(dosDir, where, subs);  // an unreadable directory simply has none
    ++Count;
    if (Progress && !Progress(Count)) Stopped = true;
    for (WalkDir& s : subs) {
      if (Stopped) return;
      TDirNode node;
      // The parent is reached by index, since push_back may move the nodes and leave a reference
      // dangling.
      node.Level = static_cast<uint8_t>(Out[static_cast<std::size_t>(index)].Level + 1);
      node.Parent = index;
      node.Name.Set(s.Name);
      if (s.Hidden) node.Flags |= dnHidden;
      Out.push_back(node);
      int child = static_cast<int>(Out.size()) - 1;
      // A directory at the deepest level is listed but not read, which also bounds the recursion.
      if (node.Level < MaxTreeLevel) {
        std::string path = dosDir.size() == 3 ? dosDir + s.Name : dosDir + "\\" + s.Name;
        Read(child, path, s.Where);
      }
    }
  }
};

TDirNode RootLine(char drive) {
  TDirNode root;
  root.Name.Set(std::string{drive, ':'});
  root.LastChild = 1;
  return root;
}

bool IsFloppy(char drive, const std::string& floppies) {
  return floppies.find(drive) != std::string::npos;
}

// The node of a path, or of its nearest ancestor in the tree, else the
// first root line (-1 for an empty tree).
int NearestNode(const TDirCollection& tree, std::string path) {
  // C:\A\B is tried first, then C:\A, then C:, which has no backslash left to cut at.
  while (!path.empty()) {
    int at = tree.IndexOf(path);
    if (at >= 0) return at;
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) break;
    path.resize(cut);
  }
  return tree.Count() > 0 ? 0 : -1;
}

struct KeptState {
  std::string Marks[3];
  std::vector<std::string> Hidden;
};

KeptState Keep(const TDirCollection& tree) {
  KeptState k;
  const int marks[3] = {tree.Home, tree.Origin, tree.Target};
  for (int m = 0; m < 3; ++m)
    if (marks[m] >= 0 && marks[m] < tree.Count()) k.Marks[m] = tree.Path(marks[m]);
  for (int i = 0; i < tree.Count(); ++i)
    if (tree.At(i).Hidden()) k.Hidden.push_back(tree.Path(i));
  return k;
}

// Home is settled first because an unset origin or target takes its node. Hidden flags are only
// added here, so one set while reading the disk stays.
void Restore(TDirCollection& tree, const KeptState& k, const std::string& homePath) {
  for (const std::string& path : k.Hidden)
    if (int at = tree.IndexOf(path); at >= 0) tree.At(at).Flags |= dnHidden;
  int home = k.Marks[0].empty() ? NearestNode(tree, homePath) : NearestNode(tree, k.Marks[0]);
  tree.Home = home;
  tree.Origin = k.Marks[1].empty() ? home : NearestNode(tree, k.Marks[1]);
  tree.Target = k.Marks[2].empty() ? home : NearestNode(tree, k.Marks[2]);
}

}  // namespace

BuildResult ReadDriveBranch(char drive, std::vector<TDirNode>& branch,
                            const std::function<bool(int)>& progress) {
  branch.clear();
  // The root line goes in before the drive is tried, so a drive that cannot be read still leaves a
  // branch of one line.
  branch.push_back(RootLine(drive));
  std::unique_ptr<DirWalk> walk = WalkFor(drive);
  std::string where;
  if (!walk || !walk->Root(drive, where)) return BuildResult::NotAvailable;
  BranchReader reader{*walk, branch, progress};
  reader.Read(0, std::string{drive, ':', '\\'}, where);
  return reader.Stopped ? BuildResult::Stopped : BuildResult::Done;
}

BuildResult BuildTree(TDirCollection& tree, char drive, const TreeBuildOptions& options) {
  KeptState kept = Keep(tree);
  BuildResult result = BuildResult::Done;
  if (drive == 0) {
    TDirCollection fresh;
    int before = 0;
    for (char letter : dos::MappedDrives()) {
      std::vector<TDirNode> branch{RootLine(letter)};
      // After a stop the remaining drives are not read, but each still gets its root line.
      if (result != BuildResult::Stopped && !IsFloppy(letter, options.Floppies)) {
        // Progress sees one count over all drives: after a branch of 120 nodes the next drive
        // reports from 121.
        auto counted = [&](int n) { return !options.Progress || options.Progress(before + n); };
        BuildResult r = ReadDriveBranch(letter, branch, counted);
        if (r == BuildResult::Stopped) result = r;
        before += static_cast<int>(branch.size());
      }
      int base = fresh.Count();
      // Parents become indices of the whole tree: with 40 nodes before the branch, parent 3
      // becomes 43. Root lines have a negative parent and are left alone.
      for (TDirNode& d : branch)
        if (d.Parent >= 0) d.Parent += base;
      fresh.Nodes.insert(fresh.Nodes.end(), branch.begin(), branch.end());
    }
    fresh.FixLastChild();
    tree.Nodes = std::move(fresh.Nodes);
  } else {
    std::vector<TDirNode> branch;
    result = dos::FindDrive(drive) ? ReadDriveBranch(drive, branch, options.Progress)
                                   : BuildResult::NotAvailable;
    bool haveRoot = tree.DriveRoot(drive) >= 0;
    // A drive that cannot be read keeps the branch it has, or gets a root line if it is mapped and
    // has none. A stopped read does replace the branch with the part read so far.
    if (result != BuildResult::NotAvailable || (!haveRoot && dos::FindDrive(drive)))
      tree.ReplaceDrive(branch.empty() ? std::vector<TDirNode>{RootLine(drive)} : branch);
  }
  Restore(tree, kept, options.HomePath);
  return result;
}

void FollowDriveTable(TDirCollection& tree, const TreeBuildOptions& options) {
  KeptState kept = Keep(tree);
  // Steps from root line to root line. After a removal the next root has moved to index i, so i
  // must not advance.
  for (int i = 0; i < tree.Count();) {
    if (tree.At(i).Level == 0 && !dos::FindDrive(tree.At(i).Name.View()[0]))
      tree.RemoveSubtree(i);
    else
      i = tree.SubtreeEnd(i);
  }
  for (char letter : dos::MappedDrives()) {
    if (tree.DriveRoot(letter) >= 0) continue;
    std::vector<TDirNode> branch{RootLine(letter)};
    if (!IsFloppy(letter, options.Floppies)) ReadDriveBranch(letter, branch, options.Progress);
    tree.ReplaceDrive(std::move(branch));
  }
  Restore(tree, kept, options.HomePath);
}
