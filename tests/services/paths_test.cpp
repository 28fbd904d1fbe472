// Path and drive-letter routines on DOS paths as the system keeps them.
#include "services/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Paths, ChangeExt) {
  struct Case {
    const char* name;
    const char* ext;
    const char* result;
  } cases[] = {
      {"C:\\DIR\\FILE.DOC", "TXT", "C:\\DIR\\FILE.TXT"},
      {"C:\\DIR.X\\FILE", "TXT", "C:\\DIR.X\\FILE.TXT"},  // the dot of a directory is no extension
      {"C:\\DIR.X\\FILE", "", "C:\\DIR.X\\FILE"},
      {"C:\\DIR\\FILE.DOC", "", "C:\\DIR\\FILE"},
      {"FILE.", "BAK", "FILE.BAK"},
      {"FILE", "BAK", "FILE.BAK"},
      {"A.B.C", "D", "A.B.D"},
      {"TAVGEN", "DB3", "TAVGEN.DB3"},
      {"", "TXT", ".TXT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChangeExt(c.name, c.ext), c.result) << c.name << " + " << c.ext;
}

TEST(Paths, AddAndRemoveBackslash) {
  struct Case {
    const char* path;
    const char* added;
    const char* removed;
  } cases[] = {
      {"C:\\", "C:\\", "C:\\"},  // a root stays a root
      {"C:", "C:\\", "C:\\"},    // a drive alone becomes its root
      {"C:\\DIR", "C:\\DIR\\", "C:\\DIR"},
      {"C:\\DIR\\", "C:\\DIR\\", "C:\\DIR"},
      {"C:\\DIR\\\\", "C:\\DIR\\\\", "C:\\DIR"},
      {"C:\\\\", "C:\\\\", "C:\\"},  // never stripped below the root
      {"\\", "\\", "\\\\"},
      {"", "\\", "\\"},
      {"AB\\", "AB\\", "AB\\"},  // 3 characters stay
      {"DIR\\", "DIR\\", "DIR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddBackslash(c.path), c.added) << c.path;
    EXPECT_EQ(RemoveBackslash(c.path), c.removed) << c.path;
  }
}

TEST(Paths, ShortenPath) {
  struct Case {
    const char* path;
    int width;
    const char* result;
  } cases[] = {
      {"C:\\TAVORA\\DATA\\FILES\\REPORT.TXT", 20, "C:\\...\\REPORT.TXT   "},
      {"C:\\TAVORA\\DATA\\FILES\\REPORT.TXT", 26, "C:\\...\\FILES\\REPORT.TXT   "},
      {"C:\\TAVORA\\DATA\\FILES\\REPORT.TXT", 31, "C:\\TAVORA\\DATA\\FILES\\REPORT.TXT"},
      {"C:\\TAVORA\\DATA\\FILES\\REPORT.TXT", 40, "C:\\TAVORA\\DATA\\FILES\\REPORT.TXT         "},
      {"C:\\AB\\CD\\EF", 9, "C:\\...\\EF"},  // the cut ends on a backslash: it stays
      // No further backslash after the cut: the rest goes.
      {"C:\\AVERYLONGFILENAMEWITHOUTDIRS", 20, "C:\\...              "},
      // The first backslash comes too late to cut after it: the end is kept.
      {"ABCDEFGHIJKLMNOP\\XY", 10, "...MNOP\\XY"},
      {"NOBACKSLASHATALLHERE", 8, "...LHERE"},
      {"C:\\TAVORA\\DATA", 3, "C:\\"},
      {"C:\\TAVORA\\DATA", 0, ""},
  };
  for (const Case& c : cases) {
    std::string got = ShortenPath(c.path, c.width);
    EXPECT_EQ(got, c.result) << c.path << " in " << c.width;
    EXPECT_LE(static_cast<int>(got.size()), std::max(c.width, 0)) << c.path << " in " << c.width;
  }
  // Never longer than the width, for every width.
  const std::string path = "C:\\TAVORA\\SUBDIR\\ANOTHER\\X\\LONGNAME.EXT";
  for (int width = 0; width <= 50; ++width) {
    std::string got = ShortenPath(path, width);
    EXPECT_EQ(static_cast<int>(got.size()), width) << width;
  }
}

TEST(Paths, FloppyIndex) {
  struct Case {
    char letter;
    const char* drives;
    const char* floppies;
    int index;
  } cases[] = {
      {'A', "ABC", "AB", 0},    {'B', "ABC", "AB", 1}, {'C', "ABC", "AB", 4},
      {'b', "ABC", "AB", 1},  // letters compare in upper case
      {'B', "AC", "AB", 4},   // a floppy letter that is not a present drive
      {'D', "ABCD", "ABXD", 3}, {'Z', "ABC", "AB", 4}, {'A', "", "AB", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloppyIndex(c.letter, c.drives, c.floppies), c.index)
        << c.letter << " " << c.drives << " " << c.floppies;
  }
}

}  // namespace
