// Gather Files against find, Locate Text against grep.
#include "filemgr/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos/paths.h"
#include "services/strings.h"
#include "treesupport.h"

namespace {

// Runs the file manager's two searches over small folder trees on the scratch drives and holds the
// answers against the host's own tools. GatherFiles fills a list whose paths must equal those of
// find once both are sorted. FileContains is asked file by file, and the names it finds must equal
// what grep prints. Files are made under host paths and searched under DOS paths.
class Search : public TempDrives {};

TEST_F(Search, GatherMatchesFind) {
  Write("TOP.TXT", "t");
  Write("README", "r");
  Write("A/ONE.TXT", "1");
  Write("A/B/TWO.TXT", "22");
  Write("A/B/OTHER.DAT", "x");
  Write("C/TOP.TXT", "same name, other folder");
  Write("A/.hid/H.TXT", "h");
  MakeDirs("OUT");
  Write("OUT/FAR.TXT", "f");
  std::filesystem::create_directory_symlink(At("OUT"), At("A/LINK"));
  TFileCollection list;
  int dirs = 0;
  ASSERT_TRUE(GatherFiles(list, "C:\\A", "*.TXT", false, [&](int n) {
    dirs = n;
    return true;
  }));
  std::vector<std::string> got;
  for (const TFileEntry& e : list.Items) got.push_back(list.PathOf(e, "C:\\A"));
  std::sort(got.begin(), got.end());
  std::vector<std::string> expected;
  for (const std::string& rel :
       SplitLines(RunTool("cd '" + At("A") + "' && find . -type f -iname '*.txt'")))
    expected.push_back(*dos::ToDos(At("A") + rel.substr(1)));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected) << "the link to OUT is not followed";
  // A itself, A/B and the hidden A/.hid make three; going through LINK would make it four.
  EXPECT_EQ(dirs, 3);
  EXPECT_EQ(list.At(list.Find("ONE.TXT", 0)).Dir, 0u) << "the directory's own files";

  // The root: TOP.TXT twice, from two folders, both kept.
  ASSERT_TRUE(GatherFiles(list, "C:", "TOP.TXT", false, nullptr));
  // The list still held three entries from the first search, so a count of 2 also shows that
  // GatherFiles starts it afresh.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_NE(list.At(0).Dir, list.At(1).Dir);
  EXPECT_EQ(list.PathOf(list.At(0), "C:"), "C:\\TOP.TXT");
  EXPECT_EQ(list.PathOf(list.At(1), "C:"), "C:\\C\\TOP.TXT");
}

TEST_F(Search, LocateMatchesGrep) {
  // Three bytes of the word fall before offset 65536 and three after, so a search that takes each
  // block by itself misses it.
  std::string across(64 * 1024 - 3, 'x');
  across += "needle";  // across the first block's end
  Write("ACROSS.BIN", across);
  Write("CASE.TXT", "some NeEdLe here");
  Write("PLAIN.TXT", "no match");
  Write("BIN.DAT", std::string("MZ\x90\x00\x03", 5));
  // Keep the order of the grep command line: grep -l prints names in that order, and the two
  // results are compared as text.
  const char* files[] = {"ACROSS.BIN", "CASE.TXT", "PLAIN.TXT", "BIN.DAT"};
  for (bool matchCase : {true, false}) {
    std::string expected = RunTool("cd '" + Host() + "' && grep -l" + (matchCase ? "" : "i") +
                                   " needle ACROSS.BIN CASE.TXT PLAIN.TXT BIN.DAT");
    std::string got;
    for (const char* f : files)
      if (FileContains(std::string("C:\\") + f, "needle", matchCase) == 1)
        got += std::string(f) + "\n";
    EXPECT_EQ(got, expected) << matchCase;
  }
  std::string bytes;
  ASSERT_TRUE(HexBytes("4d5A 90", bytes));
  EXPECT_EQ(bytes, std::string("MZ\x90", 3));
  EXPECT_EQ(FileContains("C:\\BIN.DAT", bytes, true), 1);
  EXPECT_EQ(FileContains("C:\\NONE.DAT", bytes, true), -2) << "file not found";
  for (const char* bad : {"", "4", "4D5", "4 D", "XY"}) EXPECT_FALSE(HexBytes(bad, bytes)) << bad;
}

}  // namespace
