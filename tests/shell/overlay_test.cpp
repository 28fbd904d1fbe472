// The overlay file: what the manager accepts, what it refuses, and loading.
#include "shell/overlay.h"

#include <gtest/gtest.h>

#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

// Stores `v` with the low byte first, as the directory keeps its numbers: 6 becomes 06 00 00 00.
// The four bytes from `at` must already exist in the string.
void Poke32(std::string& s, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(OverlayImage, DirectoryNamesEachEntry) {
  // An ordinary entry, an empty one, and one of 300 bytes, whose size does not fit in a single
  // byte.
  std::string image = BuildOverlayImage({{1, "about"}, {2, ""}, {9, std::string(300, 'x')}});
  std::vector<OverlayDirEntry> dir;
  ASSERT_TRUE(ParseOverlayDirectory(image, dir));
  ASSERT_EQ(dir.size(), 3u);
  EXPECT_EQ(image.substr(dir[0].Offset, dir[0].Size), "about");
  EXPECT_EQ(dir[1].Size, 0u);
  EXPECT_EQ(dir[2].Id, 9);
  EXPECT_EQ(dir[2].Offset + dir[2].Size, image.size());
  // Header (12) and three 12-byte entries come first.
  EXPECT_EQ(dir[0].Offset, 48u);
}

TEST(OverlayImage, DamagedFilesAreRefused) {
  // 29 bytes: the header (12), one entry (12) and "about" (5). The entry starts at 12, with its
  // offset field at 16 and its size field at 20.
  const std::string good = BuildOverlayImage({{1, "about"}});
  struct Case {
    const char* why;
    std::string image;
  };
  std::string badSig = good, badVersion = good, outside = good, wraps = good, inHeader = good,
              tooMany = good;
  badSig[0] = 'X';
  badVersion[8] = 2;
  // The data starts at 24, so a size of 6 ends at 30 in an image of 29 bytes.
  Poke32(outside, 16 + 4, 6);      // size one past the end
  Poke32(wraps, 16, 0xFFFFFFF0u);  // offset + size wraps in 32 bits
  // 4 + 5 = 9 is still inside the file, so only the rule that data may not overlap the header
  // refuses this one.
  Poke32(inHeader, 16, 4);         // data inside the header
  // The count is at bytes 10 and 11, low byte first. 257 entries would need 12 + 257 * 12 = 3096
  // bytes.
  tooMany[10] = 0x01;              // 257 entries
  tooMany[11] = 0x01;
  const Case cases[] = {
      {"empty", ""},
      {"header cut", good.substr(0, 11)},
      {"directory cut", good.substr(0, 20)},
      {"signature", badSig},
      {"version", badVersion},
      {"entry past the end", outside},
      {"offset wraps", wraps},
      {"entry inside the header", inHeader},
      {"too many entries", tooMany},
  };
  for (const Case& c : cases) {
    std::vector<OverlayDirEntry> dir;
    EXPECT_FALSE(ParseOverlayDirectory(c.image, dir)) << c.why;
    // A refusal must not leave behind entries read before the damage was found.
    EXPECT_TRUE(dir.empty()) << c.why;
  }
}

class OverlayLoad : public StartDirTest {};

TEST_F(OverlayLoad, LoadsOnDemandAndCachesWithEms) {
  std::string path = (dir_ / "TAV.OVR").string();
  WriteBytes(path, BuildOverlayImage({{ovrAboutText, "first"}}));
  ASSERT_TRUE(OvrInit(path));
  std::string data;
  ASSERT_TRUE(OvrLoad(ovrAboutText, data));
  EXPECT_EQ(data, "first");
  // An id that the directory does not name fails, even though the file is good.
  EXPECT_FALSE(OvrLoad(77, data));
  // Without EMS every load reads the file again.
  WriteBytes(path, BuildOverlayImage({{ovrAboutText, "second"}}));
  // "second" is one byte longer than "first", so the directory must be read again too; the old
  // size would cut the text short.
  ASSERT_TRUE(OvrLoad(ovrAboutText, data));
  EXPECT_EQ(data, "second");
  // With EMS the first load stays.
  OvrInitEms();
  // This load fills the cache with "second", before the file changes once more.
  ASSERT_TRUE(OvrLoad(ovrAboutText, data));
  WriteBytes(path, BuildOverlayImage({{ovrAboutText, "third"}}));
  ASSERT_TRUE(OvrLoad(ovrAboutText, data));
  EXPECT_EQ(data, "second");
}

TEST_F(OverlayLoad, FileDamagedAfterStartIsNotTrusted) {
  std::string path = (dir_ / "TAV.OVR").string();
  WriteBytes(path, BuildOverlayImage({{ovrAboutText, "text"}}));
  ASSERT_TRUE(OvrInit(path));
  WriteBytes(path, "garbage");
  // Filled beforehand, to show that a failed load clears the caller's string.
  std::string data = "left over";
  EXPECT_FALSE(OvrLoad(ovrAboutText, data));
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(OvrInit((dir_ / "missing.ovr").string()));
  EXPECT_FALSE(OvrInit(dir_.string()));  // a directory is no overlay file
}

}  // namespace
