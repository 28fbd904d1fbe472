// The check against fsck.fat -n: the fixtures are sound for both; each kind
// of damage, made on a copy of the 1.44 MB image, is a problem for both.
#include "disk/check.h"

#include <functional>
#include <regex>

#include "diskfixture.h"

using namespace disktest;

namespace {

// README.TXT: 700 bytes in clusters 5-6 (root entry 2 after the label and
// the long name's slots). ONECLUS.BIN: cluster 7. \DOS\: clusters 2, 456.
void Link(TDisk& disk, uint32_t cluster, uint16_t value) {
  // The entry changes first in the FAT held in memory, then SaveFat writes it out, with 0 meaning
  // success. A failed ASSERT here leaves only this helper, so the calling test goes on.
  SetFatEntry(value, cluster, disk.Info.Kind, disk.Fat);
  ASSERT_EQ(SaveFat(disk.Info, disk.Fat), 0);
}

// The name is the raw 11-byte field, padded with blanks and without a dot. Only the root's first
// sector is searched, as the cursor is never moved on; an entry further along ends in FAIL.
void SetRootEntry(TDisk& disk, const std::string& name11, std::size_t offset,
                  const std::string& bytes) {
  ASSERT_TRUE(disk.DirStartAtPath("A:\\"));
  for (uint16_t i = 0; i < disk.EntriesPerSector; ++i)
    if (std::string(reinterpret_cast<const char*>(disk.EntryAt(i)), 11) == name11) {
      // Entries are 32 bytes long, so entry 2 at offset 26, its first-cluster word, starts at byte
      // 90 of the sector.
      std::copy(bytes.begin(), bytes.end(), disk.Buffer.begin() + i * 32 + offset);
      ASSERT_TRUE(WriteSectors('A', disk.CursorSector, 1, disk.Buffer.data()));
      return;
    }
  FAIL() << name11;
}

}  // namespace

class Check : public DiskTest {};

TEST_F(Check, FixturesAreSound) {
  for (const char* image : Images) {
    SCOPED_TRACE(image);
    std::string path = MapCopy(image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    CheckReport report;
    std::string failure;
    ASSERT_TRUE(CheckDisk(disk, report, failure)) << failure;
    // The message is built only when the expectation fails, so Problems[0] is not read from an
    // empty list.
    EXPECT_TRUE(report.Problems.empty()) << report.Problems[0];
    EXPECT_EQ(report.ClustersInUse, disk.Info.TotalClusters - disk.Info.FreeClusters);
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n " + Quote(path) + " 2>&1", rc);
      EXPECT_EQ(rc, 0) << out;
      // The leading blank keeps the count from matching the tail of a longer number.
      EXPECT_NE(out.find(" " + std::to_string(report.ClustersInUse) + "/" +
                         std::to_string(disk.Info.TotalClusters) + " clusters"),
                std::string::npos)
          << out;
    }
  }
}

TEST_F(Check, DamageFoundAsFsckFindsIt) {
  // Problems is the complete list in report order, so an extra finding fails the case as surely as
  // a missing one.
  struct Case {
    const char* What;
    std::function<void(TDisk&)> Damage;
    std::vector<std::string> Problems;
    uint32_t Lost;
  } cases[] = {
      {"a file chain that loops",
       [](TDisk& d) { Link(d, 6, 5); },
       {"\\README.TXT: chain: cluster 6 links back to cluster 5 (a loop)"},
       0},
      {"a directory chain that loops",
       [](TDisk& d) { Link(d, 456, 2); },
       {"\\DOS\\: chain: cluster 456 links back to cluster 2 (a loop)"},
       0},
      {"a chain that leaves the disk",
       [](TDisk& d) { Link(d, 5, 0xF00); },
       {"\\README.TXT: chain: cluster 5 links past the last cluster (3840)",
        "1 lost cluster in 1 chain"},
       1},
      {"a chain into a free cluster",
       [](TDisk& d) { Link(d, 5, 1500); },
       {"\\README.TXT: chain: cluster 1500 links to a free entry (0)", "1 lost cluster in 1 chain"},
       1},
      {"a chain that ends early",
       [](TDisk& d) { Link(d, 5, 0xFFF); },
       {"\\README.TXT: chain ends early: 1 of 2 clusters", "1 lost cluster in 1 chain"},
       1},
      {"a chain longer than the file",
       [](TDisk& d) {
         // The chain becomes 5, 6, 1000, while 700 bytes need two clusters of 512. Cluster 1000 is
         // reached from the file, so nothing is lost.
         Link(d, 6, 1000);
         Link(d, 1000, 0xFFF);
       },
       {"\\README.TXT: chain is longer than the file needs: 3 clusters for 2"},
       0},
      {"two files sharing a cluster",
       [](TDisk& d) { SetRootEntry(d, "ONECLUS BIN", 26, Word(6)); },
       {"\\ONECLUS.BIN: cross-linked with \\README.TXT at cluster 6", "1 lost cluster in 1 chain"},
       1},
      {"a lost chain",
       [](TDisk& d) { SetRootEntry(d, "README  TXT", 0, "\xE5"); },
       {"2 lost clusters in 1 chain"},
       2},
      {"two lost chains",
       [](TDisk& d) {
         // No directory entry leads to these clusters: 1500 and 1501 make one chain, 1600 another.
         Link(d, 1500, 1501);
         Link(d, 1501, 0xFFF);
         Link(d, 1600, 0xFFF);
       },
       {"3 lost clusters in 2 chains"},
       3},
      {"FAT copies that differ",
       [](TDisk& d) {
         SetFatEntry(0xFFF, 1500, FatKind::Fat12, d.Fat);
         // Copy 1 fills sectors 1 to 9 after the one reserved sector, so copy 2 starts at 10.
         ASSERT_TRUE(WriteSectors('A', 10, 9, d.Fat.data()));  // copy 2 only
         // Copy 1 on the disk still has cluster 1500 free, so no lost cluster is expected.
         ASSERT_TRUE(d.ReloadFat());
       },
       {"FAT copy 2 differs from copy 1 in 1 entry, the first for cluster 1500"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // A fresh copy for each case keeps one damage from adding to the next.
    std::string path = MapCopy("fat12-1440k");
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    c.Damage(disk);
    // The check must judge what the damage left on the disk, not state kept from before it.
    ASSERT_TRUE(disk.Reopen());
    CheckReport report;
    std::string failure;
    ASSERT_TRUE(CheckDisk(disk, report, failure)) << failure;
    // Cluster counts vary; the other problems are as listed.
    EXPECT_EQ(report.Problems, c.Problems);
    EXPECT_EQ(report.LostClusters, c.Lost);
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n " + Quote(path) + " 2>&1", rc);
      EXPECT_NE(rc, 0) << out;
      std::smatch m;
      // The lost count is compared only where fsck.fat prints this line.
      if (std::regex_search(out, m, std::regex("Reclaimed (\\d+) unused clusters"))) {
        EXPECT_EQ(std::stoul(m[1]), c.Lost) << out;
      }
    }
  }
}
