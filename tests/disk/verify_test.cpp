// Verify Disk: every sector read, the unreadable ones named with the area
// they lie in, the chains checked as fsck.fat checks them; Esc stops it.
#include "disk/verify.h"

#include <filesystem>

#include "diskfixture.h"

using namespace disktest;

class Verify : public DiskTest {};

TEST_F(Verify, SoundFixturesReadWhole) {
  struct Case {
    const char* Image;
    std::string Summary;
  } cases[] = {
      {"fat12-1440k",  // mkfs.fat marked clusters 169 and 170 bad
       "Drive A: 2880 sectors read, all readable, 2 clusters marked bad; the file system is sound"},
      {"fat12-360k", "Drive A: 720 sectors read, all readable; the file system is sound"},
      {"fat16-18m", "Drive A: 35973 sectors read, all readable; the file system is sound"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Image);
    const std::string image = MapCopy(c.Image);
    // Guards the fixture itself: the sector count in the summaries must match both the image's
    // size and its geometry table.
    EXPECT_EQ(std::to_string(std::filesystem::file_size(image) / 512),
              Geometry(c.Image, "total sectors"));
    VerifyReport report;
    std::string error;
    uint32_t calls = 0, last = 0;
    // The callback gets the sectors done so far and the total, and returns true to go on.
    // report.Sectors must be filled in before the first call, since it is compared in there.
    ASSERT_TRUE(VerifyDisk('A', report, error, [&](uint32_t done, uint32_t total) {
      EXPECT_GT(done, last);
      EXPECT_EQ(total, report.Sectors);
      last = done;
      ++calls;
      return true;
    })) << error;
    EXPECT_EQ(VerifySummary(report), c.Summary);
    EXPECT_TRUE(VerifyProblems(report).empty()) << VerifyProblems(report)[0];
    EXPECT_EQ(last, report.Sectors);
    // A run is 512 sectors, so even the 720-sector disk needs two calls.
    EXPECT_GT(calls, 1u) << "progress while reading, not once at the end";
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n " + Quote(image) + " 2>&1", rc);
      EXPECT_EQ(rc, 0) << out;
    }
  }
}

TEST_F(Verify, UnreadableSectorsAndFaultsAreNamed) {
  // In the first case 2000 * 512 + 100 bytes leave sector 2000 incomplete, so it counts as
  // unreadable and 2880 - 2000 = 880. Data starts at sector 33 with cluster 2, so sector 2000 is
  // cluster 2000 - 33 + 2 = 1969. On the 360 KB disk data starts at sector 12 with two sectors to
  // a cluster: sector 719 is cluster 707 / 2 + 2 = 355.
  struct Case {
    const char* What;
    const char* Image;
    std::function<void(const std::string&)> Damage;
    std::string Summary;
    // Compared as a whole, order included: the unreadable areas by rising sector, then the reason
    // the file system was not checked.
    std::vector<std::string> Problems;
  } cases[] = {
      {"an image cut short in its data area",
       "fat12-1440k",
       [](const std::string& p) { std::filesystem::resize_file(p, 2000 * 512 + 100); },
       "Drive A: 2880 sectors read, 880 unreadable; the file system could not be checked",
       {"Sectors 2000-2879 (clusters 1969-2848) cannot be read",
        "Not checked: The disk is shorter than its boot sector says"}},
      {"an image cut in its FAT copies",
       "fat12-360k",
       [](const std::string& p) { std::filesystem::resize_file(p, 3 * 512); },
       "Drive A: 720 sectors read, 717 unreadable; the file system could not be checked",
       {"Sectors 3-4 (FAT copy 2) cannot be read",
        "Sectors 5-11 (the root directory) cannot be read",
        "Sectors 12-719 (clusters 2-355) cannot be read",
        "Not checked: The disk is shorter than its boot sector says"}},
      {"the last sector missing, after the last cluster",
       "fat16-18m",
       [](const std::string& p) { std::filesystem::resize_file(p, 35972 * 512); },
       "Drive A: 35973 sectors read, 1 unreadable; the file system is sound",
       {"Sector 35972 (after the last cluster) cannot be read"}},
      {"a chain that loops",
       "fat12-1440k",
       [](const std::string&) {
         TDisk disk('A');
         // The value comes before the cluster, so this makes cluster 6 point back to 5 and the
         // chain never ends.
         SetFatEntry(5, 6, disk.Info.Kind, disk.Fat);  // \README.TXT: clusters 5-6
         ASSERT_EQ(SaveFat(disk.Info, disk.Fat), 0);
       },
       "Drive A: 2880 sectors read, all readable, 2 clusters marked bad; 1 fault in the file "
       "system",
       {"\\README.TXT: chain: cluster 6 links back to cluster 5 (a loop)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string image = MapCopy(c.Image);
    // The damage comes after MapCopy, because it changes the fresh copy, and one case opens it as
    // drive A.
    c.Damage(image);
    VerifyReport report;
    std::string error;
    // Unreadable sectors and faults do not make VerifyDisk fail; they are told in the report, and
    // false is kept for a drive it cannot verify.
    ASSERT_TRUE(VerifyDisk('A', report, error)) << error;
    EXPECT_EQ(VerifySummary(report), c.Summary);
    EXPECT_EQ(VerifyProblems(report), c.Problems);
    if (HaveTool("fsck.fat")) {
      int rc = 0;
      std::string out = RunTool("fsck.fat -n " + Quote(image) + " 2>&1", rc);
      // Its verdict is on the file system (a sector after the last cluster
      // is none of its business).
      EXPECT_EQ(rc == 0, report.Checked && report.Check.Problems.empty()) << out;
    }
  }
}

TEST_F(Verify, StopsWhenAskedAndRefusesWhatIsNoDisk) {
  MapCopy("fat12-1440k");
  VerifyReport report;
  std::string error;
  // Returning false from the first call stops the reading, yet VerifyDisk still returns true:
  // being stopped is a result and not an error.
  ASSERT_TRUE(VerifyDisk('A', report, error, [](uint32_t, uint32_t) { return false; }));
  EXPECT_TRUE(report.Stopped);
  EXPECT_EQ(VerifySummary(report),
            "Drive A: stopped after 512 of 2880 sectors");  // the first run of 256 KiB
  // The chains are not checked after a stop, so there are no problems to name either.
  EXPECT_FALSE(report.Checked);
  EXPECT_TRUE(VerifyProblems(report).empty());

  const std::string empty = NewScratch(), zeros = NewScratch();
  WriteBytes(empty, "");
  // 1474560 bytes are 2880 sectors of 512, a full floppy whose boot sector can be read but
  // describes no file system.
  WriteBytes(zeros, std::string(1474560, '\0'));
  struct Case {
    std::string Table, Error;
  } refused[] = {
      {"A=/tmp", "Drive A: is a folder: only disk image drives and named devices can be verified"},
      {"B=/tmp", "Invalid drive"},
      {"A=" + empty, "The boot sector of drive A: cannot be read"},
      {"A=" + zeros, "Unrecognized disk format"},
  };
  // Drive A is verified each time, so the table that maps only B gives "Invalid drive".
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Table);
    MapDrives(c.Table);
    EXPECT_FALSE(VerifyDisk('A', report, error));
    EXPECT_EQ(error, c.Error);
  }
}
