// Opening a drive: the geometry of the fixture images against what mkfs.fat,
// minfo, fsstat and fsck.fat said of them; the FAT kind on both sides of the
// cluster-count boundary; damaged and foreign boot sectors refused with a
// message, never a crash.
#include "disk/format.h"
#include "diskfixture.h"
#include "platform/base/littleendian.h"

using namespace disktest;

namespace {

uint32_t Num(const std::string& image, const std::string& field) {
  return static_cast<uint32_t>(std::stoul(Geometry(image, field), nullptr, 0));
}

}  // namespace

TEST(BootSector, FixturesAsTheirToolsDescribeThem) {
  ImageCopies copies;
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = copies.Copy(image);
    MapDrives("B=" + path);
    TDiskInfo info;
    std::string error;
    ASSERT_TRUE(DiskOpen('B', info, error)) << error;
    EXPECT_EQ(info.Drive, 1);
    EXPECT_EQ(info.BytesPerSector, Num(image, "bytes per sector"));
    EXPECT_EQ(info.SectorsPerCluster, Num(image, "sectors per cluster"));
    EXPECT_EQ(info.BytesPerCluster, info.BytesPerSector * info.SectorsPerCluster);
    EXPECT_EQ(info.ReservedSectors, Num(image, "reserved sectors"));
    EXPECT_EQ(info.NumberOfFats, Num(image, "FAT count"));
    EXPECT_EQ(info.SectorsPerFat, Num(image, "sectors per FAT"));
    EXPECT_EQ(info.RootEntries, Num(image, "root directory entries"));
    EXPECT_EQ(info.BootTotalSectors, Num(image, "total sectors (boot sector)"));
    EXPECT_EQ(info.Media, Num(image, "media byte"));
    EXPECT_EQ(info.RootSector(), Num(image, "first root directory sector"));
    EXPECT_EQ(info.FirstDataSector, Num(image, "first data sector (cluster 2)"));
    EXPECT_EQ(info.TotalClusters, Num(image, "number of clusters"));
    EXPECT_EQ(info.FreeClusters, Num(image, "free clusters"));
    // The described total runs to the end of the last cluster.
    EXPECT_EQ(info.TotalSectors,
              info.FirstDataSector + info.TotalClusters * info.SectorsPerCluster);
    EXPECT_EQ(info.TotalBytes, uint64_t{info.TotalSectors} * info.BytesPerSector);
    EXPECT_EQ(Num(image, "FAT kind (bits per entry)"), info.Kind == FatKind::Fat12 ? 12u : 16u);
  }
  EXPECT_STREQ(FatKindLabel(FatKind::Fat12), "12 Bit");
  EXPECT_STREQ(FatKindLabel(FatKind::Fat16), "16 Bit");
  EXPECT_STREQ(FatKindLabel(FatKind::Fat16Large), "16 Bit L");
}

class BootSectorImages : public DiskTest {};

// Disks of exactly the cluster counts at the FAT12/FAT16 boundary, and a
// large FAT16 whose 128 KiB FAT and 64 KiB clusters the 16-bit forms got
// wrong; fsck.fat must take the same FAT kind where it is installed.
TEST_F(BootSectorImages, FatKindFollowsTheClusterCount) {
  struct Case {
    const char* What;
    FatGeometry Geometry;
    uint32_t Clusters;
    FatKind Kind;
    uint32_t BytesPerCluster;
  } cases[] = {
      // 1 + 2 x 12 + 14 = 39 system sectors, then one sector a cluster.
      {"4084 clusters",
       {512, 1, 1, 2, 224, 39 + 4084, 0xF8, 12, 63, 16},
       4084,
       FatKind::Fat12,
       512},
      // 1 + 2 x 16 + 14 = 47.
      {"4085 clusters",
       {512, 1, 1, 2, 224, 47 + 4085, 0xF8, 16, 63, 16},
       4085,
       FatKind::Fat16,
       512},
      {"65524 clusters of 32 KiB",
       {512, 64, 1, 2, 512, 1 + 2 * 256 + 32 + 65524u * 64, 0xF8, 256, 63, 255},
       65524,
       FatKind::Fat16Large,
       32768},
      {"64 KiB clusters",
       {512, 128, 1, 2, 512, 1 + 2 * 118 + 32 + 30000u * 128, 0xF8, 118, 63, 255},
       30000,
       FatKind::Fat16Large,
       65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = NewScratch();
    std::vector<uint8_t> area = BuildSystemArea(c.Geometry, "", 0x12345678);
    WriteBytes(path, std::string(area.begin(), area.end()));
    ASSERT_EQ(::truncate(path.c_str(), off_t{c.Geometry.TotalSectors} * 512), 0);
    MapDrives("A=" + path);
    TDiskInfo info;
    std::string error;
    ASSERT_TRUE(DiskOpen('A', info, error)) << error;
    EXPECT_EQ(info.TotalClusters, c.Clusters);
    EXPECT_EQ(info.Kind, c.Kind);
    EXPECT_EQ(info.BytesPerCluster, c.BytesPerCluster);
    EXPECT_EQ(info.FreeClusters, c.Clusters);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen()) << disk.OpenError();
    EXPECT_EQ(disk.Fat.size(), std::size_t{c.Geometry.SectorsPerFat} * 512);
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n -v " + Quote(path) + " 2>&1", rc);
      EXPECT_EQ(rc, 0) << out;
      const bool fat12 = out.find(" 12 bit entries") != std::string::npos;
      EXPECT_EQ(fat12, c.Kind == FatKind::Fat12) << out;
    }
  }
}

// Boot sectors that cannot be a FAT12/FAT16 drive, made from the 1.44 MB
// image: each gives its message.
TEST_F(BootSectorImages, DamagedOrForeignBootSectorsAreRefused) {
  struct Case {
    const char* What;
    std::size_t Offset;
    std::string Bytes;
    const char* Message;
  } cases[] = {
      {"bytes per sector 0", 11, Word(0), "Unrecognized disk format"},
      {"bytes per sector 500", 11, Word(500), "Unrecognized disk format"},
      {"sectors per cluster 0", 13, std::string(1, '\0'), "Unrecognized disk format"},
      {"sectors per cluster 3", 13, "\x03", "Unrecognized disk format"},
      {"no FATs", 16, std::string(1, '\0'), "Unrecognized disk format"},
      {"no reserved sector", 14, Word(0), "Unrecognized disk format"},
      {"no root entries", 17, Word(0), "Unrecognized disk format"},
      {"total sectors 0", 19, Word(0), "Unrecognized disk format"},
      {"system areas past the end", 19, Word(30), "Unrecognized disk format"},
      {"FAT too small for the clusters", 22, Word(1), "Unrecognized disk format"},
      {"sectors per FAT 0 alone", 22, Word(0), "Unrecognized disk format"},
      // Root entries, both sector counts and the 16-bit FAT size 0, then the
      // 32-bit total and FAT size at 32 and 36.
      {"FAT32", 17,
       Word(0) + Word(0) + "\xF8" + Word(0) + std::string(8, '\0') +
           std::string("\x00\x00\x10\x00", 4) + std::string("\x00\x04\x00\x00", 4),
       "FAT32 disks cannot be opened: only FAT12 and FAT16"},
      {"exFAT", 3, "EXFAT   ", "exFAT disks cannot be opened: only FAT12 and FAT16"},
      {"boot total past the image", 19, Word(3000),
       "The disk is shorter than its boot sector says"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string path = MapCopy("fat12-1440k");
    Patch(path, c.Offset, c.Bytes);
    TDiskInfo info;
    std::string error;
    EXPECT_FALSE(DiskOpen('A', info, error));
    EXPECT_EQ(error, c.Message);
    TDisk disk('A');
    EXPECT_FALSE(disk.IsOpen());
    EXPECT_EQ(disk.OpenError(), c.Message);
  }
  std::string path = MapCopy("fat12-1440k");
  ASSERT_EQ(::truncate(path.c_str(), 1000 * 512), 0);  // a truncated image
  TDiskInfo info;
  std::string error;
  EXPECT_FALSE(DiskOpen('A', info, error));
  EXPECT_EQ(error, "The disk is shorter than its boot sector says");
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);  // less than a sector
  EXPECT_FALSE(DiskOpen('A', info, error));
  EXPECT_EQ(error, "Unrecognized disk format");
}

TEST_F(BootSectorImages, FoldersAndUnmappedLettersHaveNoSectors) {
  MapDrives("C=/tmp");
  TDiskInfo info;
  std::string error;
  EXPECT_FALSE(DiskOpen('C', info, error));
  EXPECT_EQ(error, "Drive C: is a folder: only disk image drives and named devices can be edited");
  EXPECT_FALSE(DiskOpen('Q', info, error));
  EXPECT_EQ(error, "Invalid drive");
}

// A FAT of 65535 sectors of 4096 bytes (256 MB) is more than the arena
// gives: the drive is refused for want of memory, not as unreadable.
TEST_F(BootSectorImages, FatLargerThanMemory) {
  std::string path = NewScratch();
  const uint32_t total = 1 + 2 * 65535 + 2 + 4000;
  std::vector<uint8_t> boot = BuildSystemArea(FatGeometry{}, "", 1);  // a 1.44 MB one, changed
  boot.resize(4096);
  base::PutWord(&boot[11], 4096);
  base::PutWord(&boot[19], 0);
  base::PutWord(&boot[22], 65535);
  base::PutLong(&boot[32], total);
  WriteBytes(path, std::string(boot.begin(), boot.end()));
  ASSERT_EQ(::truncate(path.c_str(), off_t{total} * 4096), 0);
  MapDrives("A=" + path);
  TDiskInfo info;
  std::string error;
  EXPECT_FALSE(DiskOpen('A', info, error));
  EXPECT_EQ(error, "Insufficient memory");
}
