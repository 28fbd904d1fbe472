// The owner of a sector: every sampled sector of the fixtures (owners from
// mshowfat's chains, checked against sleuthkit), sleuthkit's ifind -d and
// ffind live, lost chains, the names the entry check used to skip, and a
// tree too deep or looping.
#include "disk/owner.h"

#include <algorithm>

#include "diskfixture.h"

using namespace disktest;

namespace {

// The fixture's owner words as the owner text says them.
std::string OwnerText(const std::string& owner) {
  const std::string allocated = std::string(OwnerAllocatedTo) + "\r\r";
  if (owner == "boot record") return allocated + "Boot Record";
  if (owner == "reserved") return allocated + "Reserved";
  if (owner.rfind("FAT copy ", 0) == 0)
    return allocated + "File Allocation Table #" + owner.substr(9);
  if (owner == "root directory") return allocated + "Root Directory";
  if (owner == "free") return "Sector is not allocated";
  if (owner == "bad cluster") return "Sector is marked bad (unusable)";
  if (owner == "beyond last cluster") return "Sector lies beyond the last cluster";
  return "A:" + owner;
}

// The 11 name bytes of the root entry at index i of the 1.44 MB image.
std::size_t RootEntryOffset(int i) { return 19 * 512 + static_cast<std::size_t>(i) * 32; }

int RootIndexOf(const std::string& image, const std::string& name11) {
  std::string bytes = ReadBytes(image);
  for (int i = 0; i < 224; ++i)
    if (bytes.compare(RootEntryOffset(i), 11, name11) == 0) return i;
  return -1;
}

}  // namespace

class Owner : public DiskTest {};

TEST_F(Owner, EverySampledSectorOfTheFixtures) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    for (const Row& row : ReadTable(image, "SECTORS.tsv")) {
      uint32_t s = static_cast<uint32_t>(std::stoul(row.at("sector")));
      EXPECT_EQ(SectorOwner(s, disk), OwnerText(row.at("owner")))
          << "sector " << s << ": " << row.at("note");
    }
  }
}

// The sheet of a 1.44 MB diskette, and the owner of every cluster of every
// chain in the MANIFEST, the extra ones too.
TEST_F(Owner, OwnersOfWholeChains) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  EXPECT_EQ(SectorOwner(0, disk), std::string(OwnerAllocatedTo) + "\r\rBoot Record");
  EXPECT_EQ(SectorOwner(10, disk), std::string(OwnerAllocatedTo) + "\r\rFile Allocation Table #2");
  EXPECT_EQ(SectorOwner(20, disk), std::string(OwnerAllocatedTo) + "\r\rRoot Directory");
  EXPECT_EQ(SectorOwner(ClusterToSector(disk.Info, 12), disk),
            "A:\\DOS\\COMMAND.COM");  // its second cluster
  EXPECT_EQ(SectorOwner(ClusterToSector(disk.Info, 2), disk), "A:\\DOS\\");
  OwnerTable table;
  ASSERT_TRUE(table.Build(disk));
  for (const Row& row : ReadTable("fat12-1440k", "MANIFEST.tsv")) {
    if (row.at("first_cluster") == "0") continue;
    ChainWalk walk = WalkChain(disk.Fat, disk.Info, std::stoul(row.at("first_cluster")));
    for (uint16_t c : walk.Clusters) {
      ASSERT_NE(table.OwnerOf(c), OwnerTable::None);
      EXPECT_EQ(table.Owners()[table.OwnerOf(c)].Path, row.at("path")) << c;
    }
    std::string found;
    ASSERT_TRUE(FindClusterOwner(walk.Clusters.back(), found, disk));
    EXPECT_EQ(found, "A:" + row.at("path"));
  }
}

// ifind -d names the entry that holds a data sector, ffind its path: the
// same owner, for allocated sectors within a file's size.
TEST_F(Owner, SleuthkitLive) {
  if (!HaveTool("ifind") || !HaveTool("ffind")) GTEST_SKIP() << "sleuthkit is not installed";
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    int asked = 0;
    for (const Row& row : ReadTable(image, "SECTORS.tsv")) {
      const std::string& owner = row.at("owner");
      if (row.at("area") != "data" || owner.empty() || owner[0] != '\\' || asked >= 8) continue;
      std::string inode =
          RunTool("ifind -f fat -d " + row.at("sector") + " " + Quote(path) + " 2>/dev/null");
      if (inode.empty() || !std::isdigit(static_cast<unsigned char>(inode[0])))
        continue;  // past the size
      ++asked;
      inode.erase(inode.find_first_of(" \n"));
      std::string name = RunTool("ffind -f fat " + Quote(path) + " " + inode + " 2>/dev/null");
      if (name.rfind("* ", 0) == 0) continue;  // a deleted entry sleuthkit prefers
      name.erase(name.find('\n'));
      std::replace(name.begin(), name.end(), '/', '\\');
      std::string ours = SectorOwner(static_cast<uint32_t>(std::stoul(row.at("sector"))), disk);
      if (!ours.empty() && ours.back() == '\\') ours.pop_back();
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // ffind gives the long name where there is one.
      if (upper == "\\LONG FILE NAME.TXT") upper = "\\LONGFI~1.TXT";
      EXPECT_EQ(ours, "A:" + upper) << "sector " << row.at("sector");
    }
    EXPECT_GT(asked, 0);
  }
}

// README.TXT's entry deleted: its two clusters stay allocated with no owner.
TEST_F(Owner, AllocatedWithoutOwnerIsLost) {
  std::string path = MapCopy("fat12-1440k");
  int i = RootIndexOf(path, "README  TXT");
  ASSERT_GE(i, 0);
  Patch(path, RootEntryOffset(i), "\xE5");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  EXPECT_EQ(SectorOwner(36, disk),
            std::string(OwnerAllocatedTo) + "\r\rLost cluster (in no chain of a file)");
  std::string found, failure;
  EXPECT_FALSE(FindClusterOwner(5, found, disk, &failure));
  EXPECT_TRUE(failure.empty());
}

// Names above 7Eh and a first byte 05h are files like any other: their
// clusters have an owner. README.TXT renamed twice.
TEST_F(Owner, NamesOfCodePage437AreOwners) {
  struct Case {
    std::string Name11;
    std::string Path;
  } cases[] = {
      {"R\x84SUM\x82  TXT", "A:\\R\x84SUM\x82.TXT"},
      {"\x05"
       "EADME  TXT",
       "A:\\\xE5"
       "EADME.TXT"},
  };
  for (const Case& c : cases) {
    std::string path = MapCopy("fat12-1440k");
    Patch(path, RootEntryOffset(RootIndexOf(path, "README  TXT")), c.Name11);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    EXPECT_EQ(SectorOwner(37, disk), c.Path);
  }
}

// \DOS\UTIL\DEEP\ made to hold itself: the walk does not enter it twice and
// goes on with the rest of the tree.
TEST_F(Owner, LoopingTreeIsWalkedOnce) {
  std::string path = MapCopy("fat12-1440k");
  // DEEP's first sector (35): entry 2 (after . and ..) becomes a
  // subdirectory "LOOP" pointing at cluster 4, DEEP itself.
  std::string entry = "LOOP       ";
  entry += '\x10';
  entry += std::string(14, '\0');
  entry += Word(4) + std::string(4, '\0');
  std::string bytes = ReadBytes(path);
  std::size_t at = 35 * 512 + 64;
  while (bytes[at] != '\0') at += 32;  // the first free slot
  Patch(path, at, entry);
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  std::vector<TreeFault> faults;
  std::vector<std::string> seen;
  EXPECT_EQ(WalkTree(
                disk,
                [&](const std::string& dir, const DirEntry& e) {
                  seen.push_back(dir + e.Name());
                  return WalkAction::Continue;
                },
                &faults),
            WalkResult::Done);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].Path, "A:\\DOS\\UTIL\\DEEP\\LOOP\\");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "A:\\DOS\\UTIL\\DEEP\\NOTE.TXT"), 1);
  EXPECT_EQ(seen.back(), "A:\\LONGFI~1.TXT");
  EXPECT_EQ(SectorOwner(ClusterToSector(disk.Info, 4), disk), "A:\\DOS\\UTIL\\DEEP\\");
}
