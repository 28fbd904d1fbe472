// New file systems: the floppy formats have the geometry mkfs.fat gives the
// same sizes; a formatted image passes fsck.fat -n and mdir reads it; what
// cannot be formatted is refused and left as it was.
#include "disk/format.h"

#include <filesystem>

#include "diskfixture.h"

using namespace disktest;

// Each test gets fresh image copies and its own drive table through the fixture, so formatting
// never touches the stored images.
class Format : public DiskTest {};

TEST_F(Format, FloppyGeometriesAsMkfsMakesThem) {
  if (!HaveTool("mkfs.fat")) GTEST_SKIP() << "dosfstools is not installed";
  for (const FloppyFormat& f : FloppyFormats()) {
    SCOPED_TRACE(f.Name);
    // The path must be free before mkfs.fat runs, because -C makes the image file itself.
    std::string theirs = NewScratch();
    ::unlink(theirs.c_str());
    // mkfs.fat -C takes its size in 1 KB blocks, two sectors each: 2880 sectors become 1440.
    const uint32_t kb = f.Geometry.TotalSectors / 2;
    ASSERT_EQ(
        std::system(
            ("mkfs.fat -C " + Quote(theirs) + " " + std::to_string(kb) + " >/dev/null").c_str()),
        0);
    std::string boot = ReadBytes(theirs).substr(0, 512);
    std::vector<uint8_t> mine = BuildFileSystem(f.Geometry, "", 1);
    ASSERT_EQ(mine.size(), std::filesystem::file_size(theirs));
    // Bytes 11-27: sizes, counts, media, FAT size, sectors per track, heads.
    EXPECT_EQ(std::string(mine.begin() + 11, mine.begin() + 28), boot.substr(11, 17));
    // The cluster count and FAT kind are not stored in the boot sector but worked out from its
    // fields, so both sectors go through the same parser and the results are compared.
    TDiskInfo a, b;
    std::string error;
    ASSERT_TRUE(ParseBootSector(mine, a, error)) << error;
    ASSERT_TRUE(ParseBootSector(std::vector<uint8_t>(boot.begin(), boot.end()), b, error)) << error;
    EXPECT_EQ(a.TotalClusters, b.TotalClusters);
    EXPECT_EQ(a.Kind, FatKind::Fat12);
  }
}

TEST_F(Format, FormattedImagesAreSoundAndReadable) {
  // The name check guards the index: if the format list is reordered, the test stops here instead
  // of formatting another size.
  const FloppyFormat& f144 = FloppyFormats()[3];
  ASSERT_STREQ(f144.Name, "1.44 MB");
  for (const FloppyFormat& f : {FloppyFormats()[0], f144}) {
    SCOPED_TRACE(f.Name);
    std::string path = MapCopy("fat12-360k");  // any old contents, any size
    std::string error;
    ASSERT_TRUE(FormatDrive('A', f.Geometry, "Tav Test", 0x0BADF00D, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(path), std::size_t{f.Geometry.TotalSectors} * 512);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen()) << disk.OpenError();
    // The volume label takes a root directory entry and no cluster, so a new disk has every
    // cluster free.
    EXPECT_EQ(disk.Info.FreeClusters, disk.Info.TotalClusters);
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n " + Quote(path) + " 2>&1", rc);
      EXPECT_EQ(rc, 0) << out;
      // fsck.fat sums up as used/total clusters; 0 used agrees with the free count above.
      EXPECT_NE(out.find("0/" + std::to_string(disk.Info.TotalClusters) + " clusters"),
                std::string::npos)
          << out;
    }
    if (HaveTool("mdir")) {
      int rc = 0;
      std::string out = RunTool("mdir -i " + Quote(path) + " :: 2>&1", rc);
      EXPECT_EQ(rc, 0) << out;
      EXPECT_NE(out.find("Volume in drive : is TAV TEST"), std::string::npos) << out;
      EXPECT_NE(out.find("Volume Serial Number is 0BAD-F00D"), std::string::npos) << out;
      // "1 457 664 bytes free": every byte of the data area.
      std::string free;
      // Digits are gathered across spaces, and any other character drops what was gathered, so
      // only the last number before the phrase remains: "1 457 664" gives 1457664, which is 2847
      // clusters of 512 bytes.
      for (char c : out.substr(0, out.find(" bytes free")))
        if (std::isdigit(static_cast<unsigned char>(c)))
          free += c;
        else if (c != ' ')
          free.clear();
      EXPECT_EQ(free, std::to_string(uint64_t{disk.Info.TotalClusters} * disk.Info.BytesPerCluster))
          << out;
    }
  }
}

// An image reached through a symbolic link is replaced where it lies; the
// link stays.
TEST_F(Format, ImageBehindALink) {
  // Copy rather than MapCopy: the drive must be mapped to the link, not to the image.
  std::string image = Copy("fat12-360k");
  std::string link = NewScratch();
  ::unlink(link.c_str());
  ASSERT_EQ(::symlink(image.c_str(), link.c_str()), 0);
  MapDrives("B=" + link);
  std::string error;
  ASSERT_TRUE(FormatDrive('B', FloppyFormats()[3].Geometry, "", 7, error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // 2880 sectors of 512 bytes, read at the target's own path: the new contents went there and not
  // into a file put in place of the link.
  EXPECT_EQ(std::filesystem::file_size(image), 1474560u);
}

TEST_F(Format, RefusalsLeaveTheDiskAsItWas) {
  std::string image = Copy("fat12-360k");
  std::string folder = std::filesystem::path(image).parent_path();
  MapDrives("A=" + image + ";C=" + folder);
  // Taken before the first attempt and compared after the last, so a write by any refused call
  // shows up.
  const std::string before = ReadBytes(image);
  struct Case {
    char Letter;
    const char* Label;
    const char* Error;
  } cases[] = {
      {'C', "", "Drive C: is a folder: only disk image drives can be formatted"},
      {'Q', "", "Invalid drive"},
      {'A', "BAD*LABEL", "Invalid volume label"},
      {'A', "TWELVE CHARS", "Invalid volume label"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(FormatDrive(c.Letter, FloppyFormats()[0].Geometry, c.Label, 1, error));
    EXPECT_EQ(error, c.Error);
  }
  {  // an image without its write bit, for root too
    ::chmod(image.c_str(), 0444);
    std::string error;
    // Drive, geometry and label are all acceptable here, which leaves the missing write bit as the
    // only ground for refusal.
    EXPECT_FALSE(FormatDrive('A', FloppyFormats()[0].Geometry, "", 1, error));
    EXPECT_EQ(error, "Drive A: is read-only");
  }
  EXPECT_EQ(ReadBytes(image), before);
}

TEST(VolumeLabels, WhatALabelMayHold) {
  // An empty label is allowed, as are inner spaces, exactly 11 characters and a byte above 7Fh.
  for (const char* good : {"", "A", "TAV TEST", "DISK_1", "ELEVEN CHRS",
                           "\x8E"
                           "RGER"})
    EXPECT_TRUE(ValidVolumeLabel(good)) << good;
  // A space is refused only in front here, and 12 characters are one too many.
  for (const char* bad : {" LEADING", "TWELVE CHARS", "A.B", "A*", "A?", "A/B", "A\\B", "A:B"})
    EXPECT_FALSE(ValidVolumeLabel(bad)) << bad;
}
