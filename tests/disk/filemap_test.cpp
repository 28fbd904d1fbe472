// The file map: every file of the fixtures with its first cluster, chain and
// fragments as mshowfat gave them; the files that cannot be mapped; chains
// longer or shorter than the size.
#include "disk/filemap.h"

#include "diskfixture.h"

using namespace disktest;

class FileMapping : public DiskTest {};

TEST_F(FileMapping, EveryFileOfTheFixtures) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    int mapped = 0;
    for (const Row& row : ReadTable(image, "MANIFEST.tsv")) {
      if (row.at("type") != "file" || row.at("size") == "0") continue;
      DirEntry entry;
      ASSERT_TRUE(FindFileEntry(disk, "A:" + row.at("path"), entry)) << row.at("path");
      FileMap map = MapFile(disk, entry);
      EXPECT_FALSE(map.Damaged) << row.at("path");
      EXPECT_EQ(map.First, std::stoul(row.at("first_cluster"))) << row.at("path");
      EXPECT_EQ(map.Count, std::stoul(row.at("clusters"))) << row.at("path");
      EXPECT_EQ(map.Fragments, std::stoul(row.at("fragments"))) << row.at("path");
      EXPECT_EQ(ChainRuns(map.Marked), row.at("chain")) << row.at("path");
      ++mapped;
    }
    EXPECT_GT(mapped, 5);
  }
}

TEST_F(FileMapping, WhatCannotBeMapped) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  DirEntry entry;
  for (const char* path : {"A:\\EMPTY.TXT",  // 0 bytes
                           "A:\\DOS",        // a directory
                           "A:\\DOS\\UTIL\\", "A:\\NOTHERE.TXT", "A:\\NODIR\\README.TXT",
                           "A:\\README.TXTX",  // longer than 8.3
                           "A:\\README.TXT\\",
                           "A:\\FIXTURE144",                 // the volume label
                           "A:\\DOS\\UTIL\\DEEP\\OLD.BAK"})  // deleted
    EXPECT_FALSE(FindFileEntry(disk, path, entry)) << path;
  ASSERT_TRUE(FindFileEntry(disk, "A:\\dos\\util\\Frag.Dat", entry));
  EXPECT_EQ(MapFile(disk, entry).First, 457);
}

// README.TXT (700 bytes, clusters 5-6): one cluster more in the chain, or
// one less.
TEST_F(FileMapping, ChainsLongerOrShorterThanTheSize) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  DirEntry entry;
  ASSERT_TRUE(FindFileEntry(disk, "A:\\README.TXT", entry));
  SetFatEntry(1000, 6, FatKind::Fat12, disk.Fat);
  SetFatEntry(0xFFF, 1000, FatKind::Fat12, disk.Fat);
  FileMap longer = MapFile(disk, entry);
  EXPECT_FALSE(longer.Damaged);
  EXPECT_EQ(longer.Count, 2u);
  EXPECT_EQ(longer.Fragments, 1u);                  // the link past the size is no break
  EXPECT_EQ(ChainRuns(longer.Marked), "5-6,1000");  // the next cluster is shown too
  SetFatEntry(0xFFF, 5, FatKind::Fat12, disk.Fat);
  FileMap shorter = MapFile(disk, entry);
  EXPECT_TRUE(shorter.Damaged);
  EXPECT_EQ(shorter.Fault, "the chain ends after 1 of 2 clusters");
  SetFatEntry(5, 5, FatKind::Fat12, disk.Fat);
  entry.Raw[28] = 0xFF;  // a size of many clusters, a chain that loops
  entry.Raw[29] = 0xFF;
  entry.Raw[30] = 0x7F;
  FileMap looped = MapFile(disk, entry);
  EXPECT_TRUE(looped.Damaged);
  EXPECT_EQ(looped.Fault, "the chain loops");
  SetFatEntry(0xFF7, 5, FatKind::Fat12, disk.Fat);
  EXPECT_EQ(MapFile(disk, entry).Fault, "cluster 5 links to a bad mark");
}
