// The tree's nodes: order, lines, and the edits that must keep the tree
// sound (parents, last-child flags, marks).
#include "filemgr/dircollection.h"

#include <gtest/gtest.h>

#include "treesupport.h"

namespace {

std::vector<std::string> Lines(const TDirCollection& t, bool markers = true) {
  std::vector<std::string> out;
  for (int i = 0; i < t.Count(); ++i) out.push_back(t.Line(i, markers));
  return out;
}

std::vector<std::string> Paths(const TDirCollection& t) {
  std::vector<std::string> out;
  for (int i = 0; i < t.Count(); ++i) out.push_back(t.Path(i));
  return out;
}

TEST(DirCollection, OrderKeepsChildrenUnderTheirParent) {
  // Inserted in any order, the nodes come out in tree order: A's child X
  // before the sibling A! (whose '!' would sort below a '*' separator).
  TDirCollection t = TreeOf({"C:\\AB", "C:\\A!", "C:\\A", "C:\\A\\X", "D:", "C:\\A(1)"});
  EXPECT_EQ(Paths(t), (std::vector<std::string>{"C:", "C:\\A", "C:\\A\\X", "C:\\A!", "C:\\A(1)",
                                                "C:\\AB", "D:"}));
  EXPECT_TRUE(t.Sound());
  EXPECT_EQ(t.IndexOf("c:\\a\\x"), 2);
  EXPECT_EQ(t.IndexOf("C:\\"), 0) << "a root also written with its backslash";
  EXPECT_EQ(t.IndexOf("C:\\A\\Y"), -1);
  EXPECT_EQ(t.IndexOf("C:\\TOOLONGNAMEXX"), -1);
  EXPECT_EQ(t.SortKey(2),
            "C:\x01"
            "A\x01X");
  EXPECT_EQ(t.Insert(Node(t, "C:\\A", "X")), -1) << "a path that is there is not inserted again";
}

TEST(DirCollection, Lines) {
  // C has A (children A1, A2) and B (child B1), B1 hidden; origin A1,
  // target C's root; D is a second drive.
  TDirCollection t = TreeOf({"C:\\A\\A1", "C:\\A\\A2", "C:\\B\\B1", "D:"});
  t.At(t.IndexOf("C:\\B\\B1")).Flags |= dnHidden;
  t.Origin = t.IndexOf("C:\\A\\A1");
  t.Target = 0;
  const std::vector<std::string> expected = {
      " T [C:]",
      "    \xC3\xC4"
      "A",
      "O   \xB3 \xC3\xC4"
      "A1",  // A has a sibling below: its column carries a line
      "    \xB3 \xC0\xC4"
      "A2",
      "    \xC0\xC4"
      "B",
      "      \xC0\xC4********",  // B is the last child: blanks in its column
      "   [D:]",
  };
  EXPECT_EQ(Lines(t), expected);
  std::vector<std::string> plain = Lines(t, false);
  EXPECT_EQ(plain[0], "[C:]");
  EXPECT_EQ(plain[2],
            " \xB3 \xC3\xC4"
            "A1");
  t.Origin = t.Target = 0;
  EXPECT_EQ(t.Line(0, true), "OT [C:]");
}

TEST(DirCollection, EditsKeepTheTreeSound) {
  TDirCollection t = TreeOf({"C:\\A\\X\\DEEP", "C:\\A\\Y", "C:\\B", "D:\\Z"});
  t.Home = t.IndexOf("C:\\B");
  t.Origin = t.IndexOf("C:\\A\\X\\DEEP");
  t.Target = t.IndexOf("D:\\Z");

  // Removing A moves the origin mark to A's parent and takes the children.
  t.RemoveSubtree(t.IndexOf("C:\\A"));
  EXPECT_EQ(Paths(t), (std::vector<std::string>{"C:", "C:\\B", "D:", "D:\\Z"}));
  EXPECT_EQ(t.Path(t.Origin), "C:");
  EXPECT_EQ(t.Path(t.Home), "C:\\B");
  EXPECT_EQ(t.Path(t.Target), "D:\\Z");
  EXPECT_TRUE(t.Sound());
  EXPECT_EQ(t.At(t.IndexOf("C:\\B")).LastChild, 1) << "B is the only child now";

  // Making a directory fixes the sibling's last-child flag.
  int made = t.Insert(Node(t, "C:", "C"));
  ASSERT_GE(made, 0);
  EXPECT_EQ(t.At(t.IndexOf("C:\\B")).LastChild, 0);
  EXPECT_EQ(t.At(made).LastChild, 1);
  EXPECT_EQ(t.Path(t.Target), "D:\\Z") << "marks behind the new node move along";

  // Renaming re-sorts the subtree and carries its marks.
  t.Insert(Node(t, "C:\\B", "INNER"));
  t.Origin = t.IndexOf("C:\\B\\INNER");
  int renamed = t.Rename(t.IndexOf("C:\\B"), "ZED");
  EXPECT_EQ(Paths(t),
            (std::vector<std::string>{"C:", "C:\\C", "C:\\ZED", "C:\\ZED\\INNER", "D:", "D:\\Z"}));
  EXPECT_EQ(t.Path(renamed), "C:\\ZED");
  EXPECT_EQ(t.Path(t.Origin), "C:\\ZED\\INNER");
  EXPECT_EQ(t.Path(t.Home), "C:\\ZED");
  EXPECT_EQ(t.Rename(t.IndexOf("C:\\ZED"), "C"), -1) << "a sibling has that name";
  EXPECT_TRUE(t.Sound());

  // Removing a drive's root line sends its marks to the first root left.
  t.RemoveSubtree(t.IndexOf("D:"));
  EXPECT_EQ(t.Path(t.Target), "C:");
  EXPECT_TRUE(t.Sound());
}

TEST(DirCollection, ReplaceDriveKeepsMarksByPath) {
  TDirCollection t = TreeOf({"C:\\OLD", "C:\\KEEP\\SUB", "E:\\X"});
  t.Home = t.IndexOf("E:\\X");
  t.Origin = t.IndexOf("C:\\KEEP\\SUB");
  t.Target = t.IndexOf("C:\\OLD");
  TDirCollection fresh = TreeOf({"C:\\KEEP\\SUB", "C:\\NEW", "C:\\NEW\\N2"});
  t.ReplaceDrive(fresh.Nodes);
  EXPECT_EQ(Paths(t), (std::vector<std::string>{"C:", "C:\\KEEP", "C:\\KEEP\\SUB", "C:\\NEW",
                                                "C:\\NEW\\N2", "E:", "E:\\X"}));
  EXPECT_EQ(t.Path(t.Origin), "C:\\KEEP\\SUB");
  EXPECT_EQ(t.Path(t.Target), "C:") << "gone: the drive's root line";
  EXPECT_EQ(t.Path(t.Home), "E:\\X");
  EXPECT_TRUE(t.Sound());
  t.ReplaceDrive(TreeOf({"D:\\MID"}).Nodes);
  EXPECT_EQ(t.Path(t.Home), "E:\\X");
  EXPECT_EQ(t.IndexOf("D:\\MID"), 6);
  EXPECT_TRUE(t.Sound());
}

TEST(DirCollection, SoundRefusesBrokenTrees) {
  TDirCollection good = TreeOf({"C:\\A\\B", "C:\\C"});
  good.Home = good.Origin = good.Target = 0;
  ASSERT_TRUE(good.Sound());
  struct Case {
    const char* what;
    void (*breakIt)(TDirCollection&);
  } cases[] = {
      {"child before its parent", [](TDirCollection& t) { std::swap(t.Nodes[1], t.Nodes[2]); }},
      {"parent one level too high", [](TDirCollection& t) { t.Nodes[2].Parent = 0; }},
      {"order broken", [](TDirCollection& t) { t.Nodes[3].Name.Set("A"); }},
      {"root with a parent", [](TDirCollection& t) { t.Nodes[0].Parent = 1; }},
      {"mark out of range", [](TDirCollection& t) { t.Target = 9; }},
  };
  for (const Case& c : cases) {
    TDirCollection t = good;
    c.breakIt(t);
    EXPECT_FALSE(t.Sound()) << c.what;
  }
}

}  // namespace
