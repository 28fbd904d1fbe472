// The file manager's walk of an image drive: the tree's directories and the
// lists' files of the fixtures, as the MANIFEST has them, through the file
// manager's own tree builder and file collection.
#include "tav/imagewalk.h"

#include <set>

#include "diskfixture.h"
#include "filemgr/filecollection.h"
#include "filemgr/treebuilder.h"
#include "platform/dos/errors.h"

using namespace disktest;

// SetUp plugs in the walk that the tree builder and the file collection then go through. The
// setting outlives the fixture object, so TearDown takes it out again to keep it from reaching
// later tests.
class ImageWalk : public DiskTest {
 protected:
  void SetUp() override { PlugImageWalk(); }
  void TearDown() override { SetImageDirWalk(nullptr); }
};

TEST_F(ImageWalk, TreeAndFilesOfEveryFixture) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    MapCopy(image);
    std::set<std::string> dirs, files;
    for (const Row& row : ReadTable(image, "MANIFEST.tsv")) {
      if (row.at("type") == "dir")
        dirs.insert("A:" + row.at("path").substr(0, row.at("path").size() - 1));
      // rfind gives the last backslash; at position 0 it is also the sole one, so the file lies in
      // the root. \README.TXT counts, \DOS\SYS.COM (last one at 4) does not.
      if (row.at("type") == "file" && row.at("path").rfind('\\') == 0)
        files.insert(row.at("path").substr(1));
    }
    std::vector<TDirNode> branch;
    ASSERT_EQ(ReadDriveBranch('A', branch, nullptr), BuildResult::Done);
    TDirCollection tree;
    tree.Nodes = branch;
    std::set<std::string> seen;
    // Node 0 is the root of the branch, which the expected set leaves out.
    for (int i = 1; i < tree.Count(); ++i) seen.insert(tree.Path(i));
    EXPECT_EQ(seen, dirs);
    TFileCollection root;
    ASSERT_TRUE(LoadFileCollection(root, "A:\\", "*.*", false));
    std::set<std::string> listed;
    for (const auto& entry : root.Items) listed.insert(entry.Name.Str());
    EXPECT_EQ(listed, files);
  }
}

TEST_F(ImageWalk, SearchesAsDosDoes) {
  MapCopy("fat12-1440k");
  std::unique_ptr<DirWalk> walk = NewImageWalk('A');
  std::vector<std::string> names;
  // Returning true keeps the search going, so names gathers the matches in the order they come;
  // the vector comparison below checks that order too.
  auto collect = [&](const dos::SearchRec& rec) {
    names.push_back(rec.Name);
    return true;
  };
  EXPECT_EQ(walk->Files("A:\\DOS\\*.COM", dos::faAnyFile, collect), base::deOk);
  EXPECT_EQ(names, (std::vector<std::string>{"COMMAND.COM", "FORMAT.COM", "SYS.COM", "EDIT.COM",
                                             "MODE.COM", "KEYB.COM", "MORE.COM", "TREE.COM"}));
  names.clear();
  // names is not cleared between these two searches, so an entry wrongly delivered by the first
  // would spoil the comparison after the second.
  EXPECT_EQ(walk->Files("A:\\DOS\\U*.*", 0, collect), base::deNoMoreFiles);  // UTIL is a directory
  EXPECT_EQ(walk->Files("A:\\DOS\\U*.*", dos::faDirectory, collect), base::deOk);
  EXPECT_EQ(names, std::vector<std::string>{"UTIL"});
  EXPECT_EQ(walk->Files("A:\\NOWHERE\\*.*", dos::faAnyFile, collect), base::dePathNotFound);
  std::vector<WalkDir> subs;
  EXPECT_EQ(walk->SubDirs("A:\\DOS\\", "", subs), base::deOk);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_EQ(subs[0].Name, "UTIL");
  EXPECT_EQ(subs[0].Where, "3");
  MapDrives("A=/tmp");  // a folder: no disk to open
  std::string where;
  EXPECT_FALSE(NewImageWalk('A')->Root('A', where));
}
