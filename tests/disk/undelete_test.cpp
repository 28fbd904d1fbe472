// Undelete against the tools: the fixtures' deleted entries as sleuthkit
// listed them, files that mtools wrote and deleted come back byte for byte
// and fsck.fat finds the disk sound; what cannot come back safely is refused
// and leaves the image as it was.
#include "disk/undelete.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "disk/check.h"
#include "diskfixture.h"
#include "support/unprivileged.h"

using namespace disktest;

namespace {

// Cluster -> raw FAT value of the fixture's FAT.tsv (every entry in use).
std::set<uint32_t> UsedClusters(const std::string& image) {
  std::set<uint32_t> used;
  for (const Row& row : ReadTable(image, "FAT.tsv")) used.insert(std::stoul(row.at("cluster")));
  return used;
}

// Both flags start false. Recoverable is only set when Listed is, so an entry can be Listed
// without being Recoverable but not the other way round.
struct Expected {
  bool Listed = false, Recoverable = false;
};

// From DELETED.tsv (the sectors sleuthkit gives a deleted file: its run from
// the first cluster) and FAT.tsv: listed when the first cluster is free,
// recoverable when every cluster of the run is.
std::map<std::string, Expected> ExpectedListing(const std::string& image, const std::string& dir,
                                                const TDiskInfo& info) {
  const std::set<uint32_t> used = UsedClusters(image);
  std::map<std::string, Expected> out;
  for (const Row& row : ReadTable(image, "DELETED.tsv")) {
    const std::string path = row.at("deleted_file");
    // Only direct children of dir count. The search starts after the separator at dir.size(), so
    // another backslash means the file lies in a subfolder.
    if (path.rfind(dir, 0) != 0 || path.find('\\', dir.size() + 1) != std::string::npos) continue;
    const std::string sectors = row.at("sectors_per_istat");
    // stoul stops at the dash, so "515-518" gives from 515 and to 518. Without a dash, find
    // returns npos, npos + 1 wraps to 0, and both ends read the same single number.
    const uint32_t from = std::stoul(sectors),
                   to = std::stoul(sectors.substr(sectors.find('-') + 1));
    Expected e;
    e.Listed = !used.count(SectorToCluster(from, info));
    e.Recoverable = e.Listed;
    // The walk goes by sectors, so a cluster of several sectors is looked up several times, which
    // does not change the result. One used cluster anywhere in the run makes the entry
    // unrecoverable.
    for (uint32_t s = from; s <= to; ++s)
      e.Recoverable = e.Recoverable && !used.count(SectorToCluster(s, info));
    // With dir "\DOS\UTIL\DEEP" (14 characters) the substring starts at 16, past the separator and
    // the first letter: "\DOS\UTIL\DEEP\OLD.BAK" becomes "?LD.BAK", the form DeletedEntry::Name
    // gives.
    out["?" + path.substr(dir.size() + 2)] = e;  // the first letter is lost
  }
  return out;
}

// The pointer returned points into found, so it is good only until the vector is filled again.
const DeletedEntry* Named(const std::vector<DeletedEntry>& found, const std::string& name) {
  for (const DeletedEntry& d : found)
    if (d.Name() == name) return &d;
  return nullptr;
}

// The -n switch keeps fsck.fat from changing the image, and stderr is merged in so that a failed
// expectation can print the whole complaint.
std::string FsckSays(const std::string& image, int& rc) {
  return RunTool("fsck.fat -n " + Quote(image) + " 2>&1", rc);
}

// The bytes of a file as mtools reads them back.
std::string MtoolsRead(const std::string& image, const std::string& path) {
  // The "::" prefix stands for the image given with -i. stderr is dropped so that only the file's
  // own bytes are compared.
  std::string cmd =
      "MTOOLS_SKIP_CHECK=1 mtype -i " + Quote(image) + " " + Quote("::" + path) + " 2>/dev/null";
  return RunTool(cmd);
}

// This is the raw status of std::system, which is 0 when the command succeeded; callers compare it
// with 0 only.
int Mtools(const std::string& command) {
  return std::system(("MTOOLS_SKIP_CHECK=1 " + command + " >/dev/null 2>&1").c_str());
}

// Bytes that differ from block to block, as a file's contents would.
std::string Bytes(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) {
    // A linear congruential step whose unsigned overflow simply wraps. The byte comes from bits 16
    // to 23, since the low bits repeat quickly. Seed 1 gives 1103527590 and a first byte of C6
    // hex; the same seed gives the same bytes each time.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 16);
  }
  return s;
}

}  // namespace

class Undelete : public DiskTest {};

TEST_F(Undelete, TheFixturesDeletedEntriesAsSleuthkitListedThem) {
  struct Case {
    const char* Image;
    const char* Dir;
  } cases[] = {
      {"fat12-1440k", "\\DOS\\UTIL\\DEEP"},
      {"fat16-18m", "\\DATA\\HOLES"},  // each H*.TMP lost its first cluster to a FRAG*.DAT
      {"fat16-18m", "\\DOCS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Image) + c.Dir);
    MapCopy(c.Image);
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    std::vector<DeletedEntry> found;
    std::string error;
    ASSERT_TRUE(FindDeleted(disk, std::string("A:") + c.Dir, found, error)) << error;
    std::map<std::string, Expected> want = ExpectedListing(c.Image, c.Dir, disk.Info);
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(want.empty());
    for (const auto& [name, e] : want) {
      const DeletedEntry* d = Named(found, name);
      // This holds in both directions: an entry whose first cluster is in use again must be
      // missing from the listing.
      EXPECT_EQ(d != nullptr, e.Listed) << name;
      if (d) EXPECT_EQ(d->Recoverable, e.Recoverable) << name;
    }
    // want also holds the entries that must not be listed, so its size is an upper bound and not
    // the exact count.
    EXPECT_LE(found.size(), want.size()) << "nothing listed that sleuthkit did not see";
  }
}

TEST_F(Undelete, AFixturesFileComesBackWhole) {
  const std::string image = MapCopy("fat12-1440k");
  TDisk disk('A');
  std::vector<DeletedEntry> found;
  std::string error;
  ASSERT_TRUE(FindDeleted(disk, "A:\\DOS\\UTIL\\DEEP", found, error)) << error;
  const DeletedEntry* old = Named(found, "?LD.BAK");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Clusters, 4u);
  // The first letter may be given in lower case; the file is read back below as OLD.BAK.
  ASSERT_TRUE(UndeleteEntry(disk, "A:\\DOS\\UTIL\\DEEP", *old, 'o', error)) << error;

  CheckReport report;
  ASSERT_TRUE(CheckDisk(disk, report, error)) << error;
  // The text after << is evaluated only when the expectation fails, so Problems[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(report.Problems.empty()) << report.Problems[0];
  // Every block of a fixture's file begins with its name and offset.
  std::string bytes(2048, '\0');
  // A cluster of this disk is one sector, and the file's four follow one another, so one read of 4
  // sectors fetches all 2048 bytes.
  ASSERT_TRUE(
      ReadSectors('A', ClusterToSector(disk.Info, old->Entry.FirstCluster()), 4, bytes.data()));
  for (int block = 0; block < 4; ++block) {
    char head[20];
    std::snprintf(head, sizeof head, "OLD.BAK @%08d", block * 512);
    // The head is 17 characters: "OLD.BAK @" is 9 and the offset 8, so block 3 must begin with
    // "OLD.BAK @00001536".
    EXPECT_EQ(bytes.substr(block * 512, 17), head) << block;
  }
  // This refills found, so old must not be used from here on.
  ASSERT_TRUE(FindDeleted(disk, "A:\\DOS\\UTIL\\DEEP", found, error));
  EXPECT_TRUE(found.empty()) << "no longer deleted";
  if (HaveTool("fsck.fat")) {
    int rc = 0;
    std::string out = FsckSays(image, rc);
    EXPECT_EQ(rc, 0) << out;
  }
  if (HaveTool("mtype")) EXPECT_EQ(MtoolsRead(image, "/DOS/UTIL/DEEP/OLD.BAK"), bytes);
}

TEST_F(Undelete, FilesMtoolsDeletedComeBackByteForByte) {
  for (const char* tool : {"mkfs.fat", "mcopy", "mdel", "mmd", "mrd", "mtype", "fsck.fat"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed (dosfstools, mtools)";
  struct File {
    std::string Host, Dos, Listed;  // the name mtools gets, its DOS name, the deleted one's
    std::size_t Size;
  } files[] = {
      {"BIG.BIN", "BIG.BIN", "?IG.BIN", 70000},                 // many clusters
      {"note.txt", "NOTE.TXT", "?OTE.TXT", 6},                  // a lower-case name
      {"EMPTY.DAT", "EMPTY.DAT", "?MPTY.DAT", 0},               // no cluster at all
      {"Long Name.txt", "LONGNA~1.TXT", "?ONGNA~1.TXT", 1500},  // long-name slots before it
  };
  for (const char* kind : {"12", "16"}) {
    SCOPED_TRACE(std::string("FAT") + kind);
    const std::string image = NewScratch();
    // mkfs.fat takes the size in blocks of 1024 bytes: a 1.44 MB floppy for FAT12 and 20 MB for
    // FAT16.
    const std::string kb = std::string(kind) == "12" ? "1440" : "20480";
    ASSERT_EQ(std::system(("mkfs.fat -F " + std::string(kind) + " -C " + Quote(image) + " " + kb +
                           " >/dev/null")
                              .c_str()),
              0);
    ScratchDir host;
    unsigned seed = 1;
    // KEEP.TXT is never deleted, so the root directory has a live entry that the listing must
    // leave out.
    ASSERT_EQ(Mtools("mcopy -i " + Quote(image) + " /dev/null ::KEEP.TXT"), 0);
    for (const File& f : files) {
      // Each file gets its own seed, so clusters swapped between two files would show in the
      // comparison at the end.
      WriteBytes(host / f.Host, Bytes(f.Size, seed++));
      ASSERT_EQ(Mtools("mcopy -i " + Quote(image) + " " + Quote(host / f.Host) + " " +
                       Quote("::" + f.Host)),
                0);
    }
    ASSERT_EQ(Mtools("mmd -i " + Quote(image) + " ::OLDDIR"), 0);
    // Deleting starts only after everything has been created. A file written in between could take
    // freed clusters and make an earlier one unrecoverable.
    for (const File& f : files)
      ASSERT_EQ(Mtools("mdel -i " + Quote(image) + " " + Quote("::" + f.Host)), 0);
    ASSERT_EQ(Mtools("mrd -i " + Quote(image) + " ::OLDDIR"), 0);

    MapDrives("A=" + image);
    // TDisk works on a copy of the FAT in memory (disk.Fat), so it is opened only after mtools has
    // finished changing the image.
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen()) << disk.OpenError();
    std::vector<DeletedEntry> found;
    std::string error;
    ASSERT_TRUE(FindDeleted(disk, "A:\\", found, error)) << error;
    std::set<std::string> names;
    for (const DeletedEntry& d : found) {
      names.insert(d.Name());
      EXPECT_TRUE(d.Recoverable) << d.Name();
    }
    // The long-name slots of "Long Name.txt" must not appear as entries of their own, and neither
    // may KEEP.TXT.
    EXPECT_EQ(names, (std::set<std::string>{"?IG.BIN", "?OTE.TXT", "?MPTY.DAT", "?ONGNA~1.TXT",
                                            "?LDDIR"}));
    // All entries come from the one listing made above, so undeleting one must leave the others
    // still valid for the same TDisk.
    for (const DeletedEntry& d : found) {
      char letter = 'O';  // OLDDIR
      for (const File& f : files)
        if (f.Listed == d.Name()) letter = f.Dos[0];
      ASSERT_TRUE(UndeleteEntry(disk, "A:\\", d, letter, error)) << d.Name() << ": " << error;
    }
    int rc = 0;
    std::string out = FsckSays(image, rc);
    EXPECT_EQ(rc, 0) << out;
    for (const File& f : files)
      EXPECT_EQ(MtoolsRead(image, "/" + f.Dos), ReadBytes(host / f.Host)) << f.Dos;
    EXPECT_EQ(Mtools("mdir -i " + Quote(image) + " ::OLDDIR"), 0) << "the directory is back";
  }
}

namespace {

// The entry of a live file renamed in place (its 11 name bytes).
void RenameEntry(TDisk& disk, const std::string& dir, const std::string& name11,
                 const std::string& to11) {
  // Names are given as the directory stores them: 8 and 3 characters padded with blanks, without
  // the period. A failed ASSERT here returns from this helper only, not from the test.
  ASSERT_TRUE(disk.DirStartAtPath(dir));
  do {
    for (uint16_t i = 0; i < disk.EntriesPerSector; ++i)
      if (std::string(reinterpret_cast<const char*>(disk.EntryAt(i)), 11) == name11) {
        // Entries are 32 bytes long, so entry 3 starts at byte 96. Only the name bytes change in
        // the buffered sector, which is then written back to where the cursor read it.
        std::copy(to11.begin(), to11.end(), disk.Buffer.begin() + i * 32);
        ASSERT_TRUE(WriteSectors('A', disk.CursorSector, 1, disk.Buffer.data()));
        return;
      }
  } while (disk.DirNextSector());
  FAIL() << name11;
}

}  // namespace

// OLD.BAK of the 1.44 MB fixture (clusters 484-487) each time: the refusal,
// and the image as it was.
TEST_F(Undelete, WhatWouldHarmTheDiskIsRefused) {
  const std::string deep = "A:\\DOS\\UTIL\\DEEP";
  struct Case {
    const char* What;
    char Letter;
    std::function<void(TDisk&, const DeletedEntry&)> Meanwhile;  // after the listing
    std::string Error;
  } cases[] = {
      {"a blank", ' ', nullptr, "A DOS name cannot begin with \" \""},
      {"a period", '.', nullptr, "A DOS name cannot begin with \".\""},
      {"a wildcard", '?', nullptr, "A DOS name cannot begin with \"?\""},
      {"a path separator", '\\', nullptr, "A DOS name cannot begin with \"\\\""},
      {"a name the directory holds", 'x',
       [&](TDisk& d, const DeletedEntry&) { RenameEntry(d, deep, "NOTE    TXT", "XLD     BAK"); },
       "XLD.BAK exists already: give another first letter"},
      {"a cluster of the run taken since", 'O',
       [](TDisk& d, const DeletedEntry&) {
         // The value comes first, then the cluster. FFF hex ends a FAT12 chain, so 486 looks used
         // while the first cluster, 484, stays free. SaveFat puts the change on the image as well
         // as in memory.
         SetFatEntry(0xFFF, 486, d.Info.Kind, d.Fat);
         ASSERT_EQ(SaveFat(d.Info, d.Fat), 0);
       },
       "The clusters of ?LD.BAK are in use again: it cannot be undeleted"},
      {"the slot taken since", 'O',
       [&](TDisk& d, const DeletedEntry& e) {
         std::string error;
         DeletedEntry same = e;
         // The same slot is first brought back as BLD.BAK, so the entry held from the listing no
         // longer matches the one on the disk.
         ASSERT_TRUE(UndeleteEntry(d, deep, same, 'B', error)) << error;
       },
       "The entry of ?LD.BAK has changed since it was listed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string image = MapCopy("fat12-1440k");
    TDisk disk('A');
    std::vector<DeletedEntry> found;
    std::string error;
    ASSERT_TRUE(FindDeleted(disk, deep, found, error)) << error;
    ASSERT_EQ(found.size(), 1u);
    // The cases with a bad letter have no step here; an empty std::function tests as false.
    if (c.Meanwhile) c.Meanwhile(disk, found[0]);
    // The copy is taken after Meanwhile, whose own writes would otherwise count as a change made
    // by the refused call.
    const std::string before = ReadBytes(image);
    EXPECT_FALSE(UndeleteEntry(disk, deep, found[0], c.Letter, error));
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(ReadBytes(image), before) << "nothing written";
  }
}

TEST_F(Undelete, AReadOnlyImageIsRefused) {
  const std::string image = MapCopy("fat12-1440k");
  ASSERT_EQ(::chmod(image.c_str(), 0444), 0);
  const std::string before = ReadBytes(image);
  // Root may write to a file whatever its mode bits say, so the check runs without privileges and
  // hands back a number: 0 when the listing failed, otherwise one point for each refusal that was
  // as expected.
  std::optional<int> refused = support::WithoutPrivileges([&] {
    TDisk disk('A');
    std::vector<DeletedEntry> found;
    std::string error;
    if (!FindDeleted(disk, "A:\\DOS\\UTIL\\DEEP", found, error) || found.size() != 1) return 0;
    int seen = UndeleteRefusal('A') == "Drive A: is read-only: nothing on it can be undeleted";
    seen += !UndeleteEntry(disk, "A:\\DOS\\UTIL\\DEEP", found[0], 'O', error) &&
            error == UndeleteRefusal('A');
    return seen;
  });
  // No value means the check could not be run at all, which is a skip and not a failure.
  if (!refused) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*refused, 2);
  EXPECT_EQ(ReadBytes(image), before);
}
