// The FAT in memory: every entry of the fixtures as mkfs.fat and mtools
// wrote it, chains as mshowfat prints them, the 12-bit packing, the chain
// walk's stops on damaged chains, and the save to every copy.
#include <algorithm>

#include "disk/format.h"
#include "disk/owner.h"
#include "diskfixture.h"

using namespace disktest;

class Fat : public DiskTest {};

TEST_F(Fat, EveryEntryAsTheFixtureTablesGiveIt) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen()) << disk.OpenError();
    std::vector<bool> listed(disk.Info.LastCluster() + 1u);
    for (const Row& row : ReadTable(image, "FAT.tsv")) {
      uint32_t c = static_cast<uint32_t>(std::stoul(row.at("cluster")));
      uint32_t raw = static_cast<uint32_t>(std::stoul(row.at("raw"), nullptr, 16));
      uint16_t v = disk.FatEntry(c);
      const std::string& meaning = row.at("meaning");
      if (meaning.rfind("next ", 0) == 0) {
        EXPECT_EQ(v, std::stoul(meaning.substr(5))) << c;
      } else if (meaning == "end of chain") {
        EXPECT_TRUE(IsEndOfChain(v)) << c;
      } else if (meaning == "bad cluster") {
        EXPECT_EQ(v, FatBad) << c;
      }
      // Raw values as stored, the marks with F000h added for 12 bits.
      EXPECT_EQ(v, disk.Info.Kind == FatKind::Fat12 && raw >= 0xFF7 ? raw | 0xF000 : raw) << c;
      listed[c] = true;
    }
    for (uint32_t c = 2; c <= disk.Info.LastCluster(); ++c)
      if (!listed[c]) {
        EXPECT_EQ(disk.FatEntry(c), FatFree) << c;
      }
  }
}

// Chains and fragments of every file and directory: the MANIFEST (from
// mshowfat) and, where mtools is installed, mshowfat itself.
TEST_F(Fat, ChainsAsMshowfatPrintsThem) {
  const bool live = HaveTool("mshowfat");
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    int checked = 0;
    for (const Row& row : ReadTable(image, "MANIFEST.tsv")) {
      if (row.at("first_cluster") == "0") continue;
      ChainWalk walk = WalkChain(disk.Fat, disk.Info, std::stoul(row.at("first_cluster")));
      EXPECT_EQ(walk.End, ChainEnd::EndMark) << row.at("path");
      EXPECT_EQ(ChainRuns(walk.Clusters), row.at("chain")) << row.at("path");
      EXPECT_EQ(walk.Clusters.size(), std::stoul(row.at("clusters"))) << row.at("path");
      if (live && checked++ < 12) {
        std::string mpath = row.at("path");
        std::replace(mpath.begin(), mpath.end(), '\\', '/');
        if (mpath.size() > 1 && mpath.back() == '/') mpath.pop_back();
        std::string out =
            RunTool("mshowfat -i " + Quote(path) + " " + Quote("::" + mpath) + " 2>&1");
        // "::/DOS/SYS.COM <163-168> <171-183>": a run between brackets.
        std::string runs;
        for (std::size_t at = out.find('<'); at != std::string::npos; at = out.find('<', at + 1))
          runs += (runs.empty() ? "" : ",") + out.substr(at + 1, out.find('>', at) - at - 1);
        EXPECT_EQ(ChainRuns(walk.Clusters), runs) << out;
      }
    }
  }
}

TEST(FatEntries, TwelveBitPacking) {
  // Clusters 2 and 3 share the three bytes at offset 3.
  std::vector<uint8_t> fat = {0xF0, 0xFF, 0xFF, 0x03, 0x40, 0x00, 0xF7, 0xFF, 0xFF, 0, 0, 0};
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 2), 0x003);
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 3), 0x004);  // the high 12 bits of the word at 4
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 4), 0xFFF7);
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 5), 0xFFFF);
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 7), FatFree);  // the word would pass the end
  EXPECT_EQ(GetFatEntry(fat, FatKind::Fat12, 900), FatFree);
  struct Case {
    uint32_t Cluster;
    uint16_t Value;
    std::vector<uint8_t> Bytes3To5;  // after the change
  } cases[] = {
      {2, 0xABC, {0xBC, 0x4A, 0x00}},   // keeps the low nibble of cluster 3 at byte 4
      {3, 0xABC, {0x03, 0xC0, 0xAB}},   // keeps cluster 2's high nibble
      {2, 0xFFFF, {0xFF, 0x4F, 0x00}},  // only 12 bits are stored
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = fat;
    SetFatEntry(c.Value, c.Cluster, FatKind::Fat12, f);
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 3, f.begin() + 6), c.Bytes3To5) << c.Cluster;
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 6, f.end()),
              std::vector<uint8_t>(fat.begin() + 6, fat.end()));
  }
  std::vector<uint8_t> f16(16);
  SetFatEntry(0xFFF7, 5, FatKind::Fat16, f16);
  EXPECT_EQ(f16[10], 0xF7);
  EXPECT_EQ(f16[11], 0xFF);
  EXPECT_EQ(GetFatEntry(f16, FatKind::Fat16, 5), FatBad);
}

// On a FAT12 of 4084 clusters links from F00h up are ordinary: only FF7h is
// bad and FF8h-FFFh end a chain.
TEST_F(Fat, TwelveBitLinksFromF00AreOrdinary) {
  std::string path = NewScratch();
  FatGeometry g{512, 1, 1, 2, 224, 39 + 4084, 0xF8, 12, 63, 16};
  std::vector<uint8_t> area = BuildSystemArea(g, "", 1);
  WriteBytes(path, std::string(area.begin(), area.end()));
  ASSERT_EQ(::truncate(path.c_str(), off_t{g.TotalSectors} * 512), 0);
  MapDrives("A=" + path);
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  // The last cluster is 4085 (FF5h): a chain through F00h..FF5h.
  for (uint32_t c = 0xF00; c < 0xFF5; ++c)
    SetFatEntry(static_cast<uint16_t>(c + 1), c, FatKind::Fat12, disk.Fat);
  SetFatEntry(0xFFF, 0xFF5, FatKind::Fat12, disk.Fat);
  SetFatEntry(0xFF7, 10, FatKind::Fat12, disk.Fat);
  SetFatEntry(0xFF8, 11, FatKind::Fat12, disk.Fat);
  EXPECT_EQ(disk.FatEntry(0xF00), 0xF01);
  EXPECT_EQ(disk.FatEntry(0xFF4), 0xFF5);
  EXPECT_EQ(disk.FatEntry(0xFF5), 0xFFFF);
  EXPECT_EQ(disk.FatEntry(10), FatBad);
  EXPECT_EQ(disk.FatEntry(11), 0xFFF8);
  ChainWalk walk = WalkChain(disk.Fat, disk.Info, 0xF00);
  EXPECT_EQ(walk.End, ChainEnd::EndMark);
  EXPECT_EQ(ChainRuns(walk.Clusters), "3840-4085");
}

TEST(FatEntries, ChainWalkStopsAndSaysWhy) {
  TDiskInfo info;
  info.TotalClusters = 20;  // clusters 2..21
  info.Kind = FatKind::Fat16;
  struct Case {
    const char* What;
    std::vector<std::pair<uint32_t, uint16_t>> Links;
    uint32_t First, Limit;
    ChainEnd End;
    std::string Runs, Text;
  } cases[] = {
      {"sound", {{2, 3}, {3, 4}, {4, 9}, {9, 0xFFF8}}, 2, 0, ChainEnd::EndMark, "2-4,9", ""},
      {"a loop",
       {{2, 3}, {3, 4}, {4, 2}},
       2,
       0,
       ChainEnd::Loop,
       "2-4",
       "cluster 4 links back to cluster 2 (a loop)"},
      {"itself", {{5, 5}}, 5, 0, ChainEnd::Loop, "5", "cluster 5 links back to cluster 5 (a loop)"},
      {"a free link", {{2, 3}}, 2, 0, ChainEnd::Free, "2-3", "cluster 3 links to a free entry (0)"},
      {"cluster 1", {{2, 1}}, 2, 0, ChainEnd::Free, "2", "cluster 2 links to cluster 1"},
      {"past the disk",
       {{2, 22}},
       2,
       0,
       ChainEnd::Beyond,
       "2",
       "cluster 2 links past the last cluster (22)"},
      {"reserved marks",
       {{2, 0xFFF0}},
       2,
       0,
       ChainEnd::Beyond,
       "2",
       "cluster 2 links past the last cluster (65520)"},
      {"marked bad", {{2, 6}, {6, 0xFFF7}}, 2, 0, ChainEnd::Bad, "2,6", "cluster 6 is marked bad"},
      {"a limit", {{2, 3}, {3, 4}, {4, 2}}, 2, 2, ChainEnd::Limit, "2-3", ""},
      {"no start", {}, 1, 0, ChainEnd::NoStart, "", "first cluster 1 is not on the disk"},
      {"start past", {}, 22, 0, ChainEnd::NoStart, "", "first cluster 22 is not on the disk"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> fat(64);
    for (auto [at, v] : c.Links) SetFatEntry(v, at, FatKind::Fat16, fat);
    ChainWalk walk = WalkChain(fat, info, c.First, c.Limit);
    EXPECT_EQ(walk.End, c.End) << c.What;
    EXPECT_EQ(ChainRuns(walk.Clusters), c.Runs) << c.What;
    EXPECT_EQ(ChainFaultText(walk), c.Text) << c.What;
  }
}

TEST_F(Fat, SaveGoesToEveryCopyAndReportsTheOneThatFailed) {
  std::string path = MapCopy("fat12-360k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  SetFatEntry(0xFF7, 300, FatKind::Fat12, disk.Fat);
  EXPECT_EQ(SaveFat(disk.Info, disk.Fat), 0);
  for (int copy = 1; copy <= 2; ++copy) {
    SectorBlock read;
    ASSERT_TRUE(LoadFatCopy(disk.Info, copy, read));
    EXPECT_EQ(GetFatEntry(read, FatKind::Fat12, 300), FatBad) << copy;
  }
  // A second copy that would lie past the end of the disk.
  TDiskInfo moved = disk.Info;
  moved.ReservedSectors =
      static_cast<uint16_t>(disk.Info.BootTotalSectors - disk.Info.SectorsPerFat - 1);
  EXPECT_EQ(SaveFat(moved, disk.Fat), 2);
  SectorBlock none;
  EXPECT_FALSE(LoadFatCopy(disk.Info, 3, none));
}
