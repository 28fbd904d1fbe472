// TAV.TRE: written and read back whole, the wide form of a big tree, and
// damaged files refused.
#include "filemgr/treefile.h"

#include <gtest/gtest.h>

#include "platform/base/littleendian.h"
#include "services/streamtypes.h"
#include "services/strings.h"
#include "treesupport.h"

namespace {

// Encodes a file manager window to the bytes of TAV.TRE, decodes them again and compares the two
// windows, then damages the bytes and expects a refusal. SampleWindow gives the tests their
// starting point, with values unlike the defaults so that a lost field shows, and ExpectSameWindow
// does the comparing. The damage cases patch single bytes at fixed offsets, so they depend on the
// exact tree built here: eight nodes, C: first. The last test goes through a real file on a
// scratch drive.
FileManagerImage SampleWindow() {
  FileManagerImage w;
  w.X = 1;
  w.Y = 2;
  w.Height = 17;
  w.Selected = 1;
  w.FreeOnTarget = 123456;
  w.Tree.View = {2, 1, 29, 15, true, 1, 0, 3};
  w.Tree.Dirs = TreeOf({"C:\\DOS\\UTIL", "C:\\DOS!", "C:\\GAMES\\.SAVE", "D:\\DATA"});
  w.Tree.Dirs.At(w.Tree.Dirs.IndexOf("C:\\GAMES\\.SAVE")).Flags |= dnHidden;
  // A value with no meaning of its own, there to show that the byte is carried through the file as
  // it stands.
  w.Tree.Dirs.At(3).Reserved = 0x5A;
  w.Tree.Dirs.Home = w.Tree.Dirs.IndexOf("C:\\DOS");
  w.Tree.Dirs.Origin = w.Tree.Dirs.IndexOf("C:\\DOS\\UTIL");
  w.Tree.Dirs.Target = w.Tree.Dirs.IndexOf("D:\\DATA");
  w.Origin.View = {32, 1, 43, 7, true, 2, 1, 4};
  w.Origin.SortMode = smRevSize;
  w.Origin.Filter = "*.TXT";
  w.Origin.Entries.SortMode = smRevSize;
  for (int i = 0; i < 3; ++i) {
    TFileEntry e;
    e.Name.Set("F" + std::to_string(i) + ".TXT");
    e.Size = 1000 * i;
    e.Time = 0x5A3B1234u + static_cast<uint32_t>(i);
    e.Attr = 0x21;
    e.Tag = static_cast<uint8_t>(i % 3);
    w.Origin.Entries.Insert(e);
  }
  w.Target.View = {32, 9, 43, 7, false, 1, 0, 0};
  return w;
}

void ExpectSameWindow(const FileManagerImage& a, const FileManagerImage& b) {
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.Height, b.Height);
  EXPECT_EQ(a.Selected, b.Selected);
  EXPECT_EQ(a.FreeOnTarget, b.FreeOnTarget);
  // The loop below indexes both trees by the same number, so unequal counts must end the
  // comparison here.
  ASSERT_EQ(a.Tree.Dirs.Count(), b.Tree.Dirs.Count());
  for (int i = 0; i < a.Tree.Dirs.Count(); ++i) {
    const TDirNode &x = a.Tree.Dirs.At(i), &y = b.Tree.Dirs.At(i);
    EXPECT_EQ(x.Name.View(), y.Name.View());
    EXPECT_EQ(x.Parent, y.Parent) << i;
    EXPECT_EQ(x.Level, y.Level);
    EXPECT_EQ(x.LastChild, y.LastChild);
    EXPECT_EQ(x.Flags, y.Flags);
    EXPECT_EQ(x.Reserved, y.Reserved);
  }
  EXPECT_EQ(a.Tree.Dirs.Home, b.Tree.Dirs.Home);
  EXPECT_EQ(a.Tree.Dirs.Origin, b.Tree.Dirs.Origin);
  EXPECT_EQ(a.Tree.Dirs.Target, b.Tree.Dirs.Target);
  for (auto [l, m] : {std::pair{&a.Origin, &b.Origin}, std::pair{&a.Target, &b.Target}}) {
    EXPECT_EQ(l->Filter, m->Filter);
    EXPECT_EQ(l->SortMode, m->SortMode);
    EXPECT_EQ(l->View.Visible, m->View.Visible);
    EXPECT_EQ(l->View.Columns, m->View.Columns);
    EXPECT_EQ(l->View.Focused, m->View.Focused);
    EXPECT_TRUE(l->Entries.Items == m->Entries.Items);
  }
}

TEST(TreeFile, WrittenAndReadBack) {
  FileManagerImage w = SampleWindow();
  std::string bytes = EncodeTreeFile(w);
  EXPECT_EQ(base::GetWord(bytes.data()), FileManagerType);
  // The tree follows the window's bounds, selected pane and subview count.
  EXPECT_EQ(base::GetWord(bytes.data() + 2 + 12), DirTreeType);
  FileManagerImage back;
  std::string why;
  ASSERT_TRUE(DecodeTreeFile(bytes, back, why)) << why;
  ExpectSameWindow(w, back);
  // This also covers written fields that ExpectSameWindow leaves out, such as the remaining
  // members of each View.
  EXPECT_EQ(EncodeTreeFile(back), bytes) << "read and written again, the same bytes";
}

TEST(TreeFile, BigTreeTakesTheWideForm) {
  FileManagerImage w = SampleWindow();
  TDirCollection& t = w.Tree.Dirs;
  t = TreeOf({"C:"});
  for (int i = 0; i < 70000; ++i) {
    TDirNode n;
    n.Level = 1;
    n.Parent = 0;
    char name[13];
    // The zeros in front make the order of numbers the order of names, so nodes can be appended
    // without Insert and the tree stays sorted. The name has 8 characters, D0000000 to D0069999.
    std::snprintf(name, sizeof name, "D%07d", i);
    n.Name.Set(name);
    t.Nodes.push_back(n);
  }
  t.FixLastChild();
  // Both marks lie above 65535, where a number cut to 16 bits would point elsewhere: 65600 would
  // become 64. Node 0 is C:, so node 65600 is the folder numbered 65599.
  t.Origin = 65600;
  t.Target = 69999;
  ASSERT_TRUE(t.Sound());
  std::string bytes = EncodeTreeFile(w);
  EXPECT_EQ(base::GetWord(bytes.data() + 2 + 12), DirTreeWideType);
  FileManagerImage back;
  std::string why;
  ASSERT_TRUE(DecodeTreeFile(bytes, back, why)) << why;
  EXPECT_EQ(back.Tree.Dirs.Count(), 70001);
  EXPECT_EQ(back.Tree.Dirs.Path(back.Tree.Dirs.Origin), "C:\\D0065599");
  EXPECT_EQ(back.Tree.Dirs.Path(back.Tree.Dirs.Target), "C:\\D0069998");
}

// Byte offsets of a sample file's fields: the window's part, then the
// tree's list box part (20 bytes) and its collection.
constexpr std::size_t ofsTree = 2 + 12, ofsTreeCollection = ofsTree + 2 + 20;
// With the type word and six more bytes passed, the count first among them, the nodes begin at
// byte 44.
constexpr std::size_t ofsNodes = ofsTreeCollection + 2 + 6;

TEST(TreeFile, DamageIsRefused) {
  const std::string good = EncodeTreeFile(SampleWindow());
  FileManagerImage back;
  std::string why;
  ASSERT_TRUE(DecodeTreeFile(good, back, why));
  // Every shorter file, and one with a byte more.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(DecodeTreeFile(good.substr(0, n), back, why)) << "cut at " << n;
  EXPECT_FALSE(DecodeTreeFile(good + '\0', back, why));

  // A node takes 23 bytes. The cases below use field 1 for its level, 4 for the length of its
  // name, 5 for the first character and 21 for the low byte of its parent. The first character of
  // node 1 is thus at 44 + 23 + 5 = 72.
  auto node = [](int i, std::size_t field) {
    return ofsNodes + static_cast<std::size_t>(i) * 23 + field;
  };
  const std::size_t afterNodes = node(8, 0);  // the sample tree has 8 nodes
  struct Case {
    const char* what;
    std::size_t at;
    uint8_t value;
  } cases[] = {
      {"window type", 0, 0x77},
      {"width not 78", 6, 79},
      {"height 22", 8, 22},
      {"selected pane 3", 10, 3},
      {"tree of an unknown type", ofsTree, 0x77},
      {"tree's collection of a list's type", ofsTreeCollection, 0x7C},
      {"count above the limit", ofsTreeCollection + 2, 200},
      {"no nodes", ofsTreeCollection + 2, 0},
      {"a root line with a parent", node(0, 21), 1},
      {"a parent behind the node", node(1, 21), 7},
      {"a child one level too deep", node(1, 1), 2},
      {"a root line named like a folder", node(0, 6), 'X'},
      {"an empty name", node(2, 4), 0},
      {"a name longer than 12", node(2, 4), 13},
      {"a name with a backslash", node(2, 5), '\\'},
      {"nodes out of order", node(1, 5), 'Z'},
      {"duplicates flag set", afterNodes, 1},
      {"origin number beyond the nodes", afterNodes + 1 + 2 + 12 + 2, 8},
  };
  // Each case changes one byte in a fresh copy, so a refusal can come from that byte alone. The
  // origin case writes 8, the first number past the nodes 0 to 7.
  for (const Case& c : cases) {
    std::string bad = good;
    ASSERT_LT(c.at, bad.size()) << c.what;
    bad[c.at] = static_cast<char>(c.value);
    EXPECT_FALSE(DecodeTreeFile(bad, back, why)) << c.what;
  }
  // The file list's fields: its sort mode and a filter that is a path.
  FileManagerImage w = SampleWindow();
  // These values are set in the window and encoded, which needs no byte offset.
  w.Origin.Filter = "..\\*.*";
  EXPECT_FALSE(DecodeTreeFile(EncodeTreeFile(w), back, why)) << "filter leaving the directory";
  w = SampleWindow();
  w.Origin.SortMode = 6;
  EXPECT_FALSE(DecodeTreeFile(EncodeTreeFile(w), back, why)) << "sort mode 6";
  w = SampleWindow();
  w.Origin.Entries.At(0).Tag = 3;
  EXPECT_FALSE(DecodeTreeFile(EncodeTreeFile(w), back, why)) << "tag state 3";
}

class TreeFileOnDisk : public TempDrives {};

TEST_F(TreeFileOnDisk, SavedThroughATemporaryFile) {
  // An older file is in place first, so the save has to replace it and not just create one.
  Write("TAV.TRE", "old contents");
  FileManagerImage w = SampleWindow();
  ASSERT_EQ(SaveTreeFile("C:\\TAV.TRE", w), 0);
  FileManagerImage back;
  std::string why;
  ASSERT_TRUE(LoadTreeFile("C:\\TAV.TRE", back, why)) << why;
  ExpectSameWindow(w, back);
  // The -A lists names with a leading dot too, so a hidden temporary file would show.
  EXPECT_EQ(SplitLines(RunTool("ls -A '" + Host() + "'")), std::vector<std::string>{"TAV.TRE"})
      << "no temporary file left";
  EXPECT_FALSE(LoadTreeFile("C:\\NONE.TRE", back, why));
  // An absent file has a reason of its own, by which a caller can tell it from a damaged one.
  EXPECT_EQ(why, "missing");
}

}  // namespace
