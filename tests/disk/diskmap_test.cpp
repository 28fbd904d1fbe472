// The disk map's cells: the areas of a 1.44 MB diskette as the sheet gives
// them, cells of several clusters, the bounds of the system cells and of
// MarkCluster, and the cells' sectors.
#include "disk/format.h"
#include "disk/ui/diskviews.h"
#include "diskfixture.h"

using namespace disktest;

class DiskMapCells : public DiskTest {};

TEST_F(DiskMapCells, DisketteAsTheSheetGivesIt) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  TDiskMap map(2, 2, disk.Info, disk.Fat);
  EXPECT_EQ(map.GetBounds(), tv::TRect(2, 2, 62, 18));
  EXPECT_EQ(map.SystemStep, 3u);  // 2847 / 959 + 1
  EXPECT_EQ(map.CellState[0], msBoot);
  for (int c = 1; c <= 6; ++c) EXPECT_EQ(map.CellState[c], msFat) << c;    // sectors 1, 4, ..., 16
  for (int c = 7; c <= 11; ++c) EXPECT_EQ(map.CellState[c], msRoot) << c;  // sectors 19, ..., 31
  EXPECT_EQ(map.FirstDataCell, 12);
  EXPECT_EQ(map.ClustersPerCell, 4);  // 2847 / 947 + 1
  EXPECT_EQ(map.LastCell, 723);
  // Bad clusters 169 and 170 share cells with SYS.COM's: those show bad.
  EXPECT_EQ(map.CellState[12 + (169 - 2) / 4], msBad);
  EXPECT_EQ(map.CellState[12 + (170 - 2) / 4], msBad);
  EXPECT_EQ(map.CellState[12 + (5 - 2) / 4], msUsed);
  EXPECT_EQ(map.CellState[12 + (2000 - 2) / 4], msFree);
  EXPECT_EQ(map.CellState[724], msUnused);
  // Sectors of cells, and back.
  EXPECT_EQ(map.CellSector(0), 0u);
  EXPECT_EQ(map.CellSector(7), 19u);
  EXPECT_EQ(map.CellSector(12), 33u);
  EXPECT_EQ(map.CellSector(13), ClusterToSector(disk.Info, 6));
  uint32_t first = 0, last = 0;
  ASSERT_TRUE(map.CellClusters(723, first, last));
  EXPECT_EQ(first, 2846u);
  EXPECT_EQ(last, 2848u);  // the last cell holds only three
  EXPECT_FALSE(map.CellClusters(11, first, last));
  EXPECT_EQ(map.CellOfSector(20), 7);
  EXPECT_EQ(map.CellOfSector(ClusterToSector(disk.Info, 2000)), 12 + 1998 / 4);
}

TEST_F(DiskMapCells, MarksStayInTheDataCells) {
  MapCopy("fat12-360k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  TDiskMap map(0, 0, disk.Info, disk.Fat);
  map.ClearMap();
  for (int c = 0; c <= map.LastCell; ++c) ASSERT_EQ(map.CellState[c], msFree) << c;
  // An end mark, a corrupt link of 0 or 1, a cluster past the disk: ignored,
  // the system cells keep their state.
  for (uint32_t link : {0u, 1u, 356u, 0xFFFFu}) map.MarkCluster(link, msUsed);
  for (int c = 0; c <= map.LastCell; ++c) EXPECT_EQ(map.CellState[c], msFree) << c;
  map.MarkCluster(2, msUsed);
  map.MarkCluster(355, msWritten);
  EXPECT_EQ(map.CellState[map.FirstDataCell], msUsed);
  EXPECT_EQ(map.CellState[map.LastCell], msWritten);
}

// A root of 4095 sectors before 100 clusters: the system cells are bounded
// so that the data cells keep their room.
TEST_F(DiskMapCells, SystemAreaBoundedByTheMap) {
  std::string path = NewScratch();
  FatGeometry g{512, 1, 1, 2, 65520, 1 + 2 + 4095 + 100, 0xF8, 1, 63, 16};
  std::vector<uint8_t> area = BuildSystemArea(g, "", 1);
  WriteBytes(path, std::string(area.begin(), area.end()));
  ASSERT_EQ(::truncate(path.c_str(), off_t{g.TotalSectors} * 512), 0);
  MapDrives("A=" + path);
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen()) << disk.OpenError();
  TDiskMap map(0, 0, disk.Info, disk.Fat);
  EXPECT_LE(map.FirstDataCell, TDiskMap::Cells / 2);
  EXPECT_LT(map.LastCell, TDiskMap::Cells);
  EXPECT_EQ(map.ClustersPerCell, 1);
  EXPECT_EQ(map.LastCell, map.FirstDataCell + 99);
  EXPECT_EQ(map.CellOfSector(4000), static_cast<int>(1 + 3999 / map.SystemStep));
}
