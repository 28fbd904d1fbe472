// The tree builder against find -type d on a generated folder tree, and the
// rebuilding of one drive.
#include "filemgr/treebuilder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "filemgr/dirwalk.h"
#include "platform/dos/paths.h"
#include "services/strings.h"
#include "treesupport.h"

namespace {

// Every punctuation character DOS allows in a name, lower-case names (DOS
// shows them in upper case), names too long for 8.3 (aliases), and hidden
// ones (a leading dot).
const char* const Names[] = {
    "A",     "A!", "A#", "A$", "A%",  "A&", "A'", "A(1)",  "A)",        "A-B",
    "A@",    "A^", "A_", "A`", "A{}", "A~", "AB", "lower", "Mixed.Ext", "longdirectoryname",
    ".hide", "Z9", "x.y"};

// A few hundred folders, three levels of the names above (not every name
// at every level), with files and a link to a folder in between.
void MakeTree(const std::string& root) {
  std::size_t made = 0;
  std::vector<std::string> level = {root};
  for (int depth = 0; depth < 3; ++depth) {
    std::vector<std::string> next;
    for (std::size_t p = 0; p < level.size(); ++p) {
      for (std::size_t i = 0; i < std::size(Names); ++i) {
        if ((i + p + static_cast<std::size_t>(depth)) % (depth == 0 ? 1 : 5 + depth) != 0) continue;
        std::string dir = level[p] + "/" + Names[i];
        std::filesystem::create_directory(dir);
        ++made;
        next.push_back(dir);
        if (i % 4 == 0) WriteBytes(dir + "/FILE.TXT", "x");
      }
    }
    level = next;
  }
  std::filesystem::create_directory_symlink(root + "/A", root + "/LINKDIR");
  ASSERT_GT(made, 200u);
}

std::vector<std::string> TreePaths(const TDirCollection& t) {
  std::vector<std::string> out;
  for (int i = 0; i < t.Count(); ++i) out.push_back(t.Path(i));
  return out;
}

class TreeBuilder : public TempDrives {};

TEST_F(TreeBuilder, MatchesFindInTreeOrder) {
  MakeTree(Host());
  // The oracle: find's folders, as DOS paths, in the order of the paths
  // joined with a separator below every name character (sort, bytewise).
  std::string found = RunTool("cd '" + Host() + "' && find . -mindepth 1 -type d");
  std::vector<std::string> expected;
  for (const std::string& rel : SplitLines(found)) {
    auto dosPath = dos::ToDos(Host() + rel.substr(1));
    ASSERT_TRUE(dosPath.has_value()) << rel;
    std::string p = *dosPath;
    std::replace(p.begin(), p.end(), '\\', '\x01');
    expected.push_back(p);
  }
  std::string lines;
  for (const std::string& e : expected) lines += e + "\n";
  std::string tmp = Base + "/sortin-" + std::to_string(::getpid());
  WriteBytes(tmp, lines);
  std::string sorted = RunTool("LC_ALL=C sort '" + tmp + "'");
  std::filesystem::remove(tmp);
  expected = {"C:"};
  for (std::string p : SplitLines(sorted)) {
    std::replace(p.begin(), p.end(), '\x01', '\\');
    expected.push_back(p);
  }

  TDirCollection t;
  TreeBuildOptions o;
  o.HomePath = "C:\\A";
  int calls = 0;
  o.Progress = [&](int) { return ++calls > 0; };
  ASSERT_EQ(BuildTree(t, 0, o), BuildResult::Done);
  expected.push_back("D:");  // the scratch drive D:, empty
  EXPECT_EQ(TreePaths(t), expected);
  EXPECT_TRUE(t.Sound());
  EXPECT_GE(calls, t.Count()) << "progress after every folder read";
  EXPECT_EQ(t.Path(t.Home), "C:\\A");
  EXPECT_EQ(t.Origin, t.Home);
  EXPECT_EQ(t.Target, t.Home);

  int hidden = 0;
  for (const TDirNode& d : t.Nodes) hidden += d.Hidden();
  int hiddenByFind = static_cast<int>(
      SplitLines(RunTool("cd '" + Host() + "' && find . -mindepth 1 -type d -name '.*'")).size());
  EXPECT_EQ(hidden, hiddenByFind);
  EXPECT_GT(hidden, 0);
}

TEST_F(TreeBuilder, StopsWhenAsked) {
  for (int i = 0; i < 40; ++i) MakeDirs("D" + std::to_string(i) + "/SUB");
  TDirCollection t;
  TreeBuildOptions o;
  o.Progress = [](int n) { return n < 10; };
  EXPECT_EQ(BuildTree(t, 0, o), BuildResult::Stopped);
  EXPECT_TRUE(t.Sound());
  EXPECT_GE(t.Count(), 10);
  EXPECT_LT(t.Count(), 30);
}

TEST_F(TreeBuilder, DrivesFloppiesAndImages) {
  // D:'s folder serves as the floppy A:, and B: is a disk image.
  std::string image = Base + "/floppy.img";
  WriteBytes(image, std::string(1474560, '\0'));
  std::vector<dos::Drive> table;
  std::string error;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + Host(0) + ";A=" + Host(1) + ";B=" + image, table, error))
      << error;
  dos::SetDriveTable(table);
  MakeDirs("WORK/SUB");
  MakeDirs("DISK", 1);

  TDirCollection t;
  TreeBuildOptions o;
  o.HomePath = "C:\\WORK\\SUB";
  ASSERT_EQ(BuildTree(t, 0, o), BuildResult::Done);
  // A and B are floppies: their root lines only, until they are read.
  EXPECT_EQ(TreePaths(t),
            (std::vector<std::string>{"A:", "B:", "C:", "C:\\WORK", "C:\\WORK\\SUB"}));
  t.Target = t.IndexOf("C:\\WORK");

  // Reading A (Add Floppy) adds its branch and keeps the marks.
  ASSERT_EQ(BuildTree(t, 'A', o), BuildResult::Done);
  EXPECT_EQ(TreePaths(t)[1], "A:\\DISK");
  EXPECT_EQ(t.Path(t.Home), "C:\\WORK\\SUB");
  EXPECT_EQ(t.Path(t.Target), "C:\\WORK");

  // An image drive cannot be read yet: its root line stays, nothing else.
  EXPECT_TRUE(IsImageDrive('B'));
  EXPECT_EQ(BuildTree(t, 'B', o), BuildResult::NotAvailable);
  EXPECT_EQ(t.IndexOf("B:"), 2);

  // Rebuilding C after a change on disk: the new folder comes, the gone one
  // goes, and a mark on it falls back to its parent.
  t.Origin = t.IndexOf("C:\\WORK\\SUB");
  std::filesystem::remove(At("WORK/SUB"));
  MakeDirs("NEW");
  ASSERT_EQ(BuildTree(t, 'C', o), BuildResult::Done);
  EXPECT_EQ(TreePaths(t),
            (std::vector<std::string>{"A:", "A:\\DISK", "B:", "C:", "C:\\NEW", "C:\\WORK"}));
  EXPECT_EQ(t.Path(t.Origin), "C:\\WORK");
  EXPECT_EQ(t.Path(t.Home), "C:\\WORK");
  EXPECT_TRUE(t.Sound());
}

// A stored tree read back under another drive table: the drive gone leaves
// the tree, the drive mapped since comes with its folders (a floppy with its
// root line), and the drive still mapped is not read again.
TEST_F(TreeBuilder, StoredTreeFollowsTheDriveTable) {
  std::string gone = Base + "/gone";
  std::filesystem::create_directories(gone + "/OLD");
  std::vector<dos::Drive> table;
  std::string error;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + Host(0) + ";Q=" + gone, table, error)) << error;
  dos::SetDriveTable(table);
  MakeDirs("WORK/SUB");
  TDirCollection t;
  TreeBuildOptions o;
  o.HomePath = "C:\\WORK";
  ASSERT_EQ(BuildTree(t, 0, o), BuildResult::Done);
  t.Origin = t.IndexOf("C:\\WORK\\SUB");
  t.Target = t.IndexOf("Q:\\OLD");
  t.At(t.IndexOf("C:\\WORK")).Flags |= dnHidden;

  MakeDirs("SINCE");          // on C: after the tree was stored
  MakeDirs("NEWER/DEEP", 1);  // D:, mapped since
  ASSERT_TRUE(dos::ParseDriveTable("A=" + Base + ";C=" + Host(0) + ";D=" + Host(1), table, error))
      << error;
  dos::SetDriveTable(table);
  FollowDriveTable(t, o);
  EXPECT_EQ(TreePaths(t), (std::vector<std::string>{"A:", "C:", "C:\\WORK", "C:\\WORK\\SUB",
                                                    "D:", "D:\\NEWER", "D:\\NEWER\\DEEP"}));
  EXPECT_TRUE(t.Sound());
  EXPECT_EQ(t.Path(t.Home), "C:\\WORK");
  EXPECT_EQ(t.Path(t.Origin), "C:\\WORK\\SUB");
  EXPECT_EQ(t.Path(t.Target), "A:") << "a mark on a drive gone falls on the first root";
  EXPECT_TRUE(t.At(t.IndexOf("C:\\WORK")).Hidden());
}

TEST_F(TreeBuilder, HiddenFlagsSurviveARebuild) {
  MakeDirs("SHOWN");
  MakeDirs("KEPT");
  TDirCollection t;
  TreeBuildOptions o;
  ASSERT_EQ(BuildTree(t, 0, o), BuildResult::Done);
  t.At(t.IndexOf("C:\\KEPT")).Flags |= dnHidden;  // Hide Dir
  ASSERT_EQ(BuildTree(t, 0, o), BuildResult::Done);
  EXPECT_TRUE(t.At(t.IndexOf("C:\\KEPT")).Hidden());
  EXPECT_FALSE(t.At(t.IndexOf("C:\\SHOWN")).Hidden());
}

}  // namespace
