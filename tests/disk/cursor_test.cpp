// The directory cursor: paths to directories, directories read to their end
// over several clusters, the root's fixed size, damaged chains, names the
// entry check takes, and the re-pointing of parent links.
#include "diskfixture.h"

using namespace disktest;

namespace {

// Names of the valid entries from the cursor's directory to its end.
std::vector<std::string> ReadToEnd(TDisk& disk) {
  std::vector<std::string> names;
  do {
    for (uint16_t i = 0; i < disk.EntriesPerSector; ++i)
      if (disk.IsValidEntryName(i)) names.push_back(disk.EntryCopy(i).Name());
  } while (disk.DirNextSector());
  return names;
}

}  // namespace

class Cursor : public DiskTest {};

TEST_F(Cursor, PathsToDirectories) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  std::vector<std::string> reports;
  disk.OnError = [&](const std::string& m) { reports.push_back(m); };
  struct Case {
    const char* Path;
    bool Found;
    uint32_t FirstSector;  // of the directory (0 when not found)
  } cases[] = {
      {"A:\\", true, 19},
      {"A:", true, 19},
      {"A:\\DOS", true, 33},
      {"A:\\DOS\\", true, 33},      // a trailing backslash is no empty component
      {"A:\\dos\\Util", true, 34},  // letters in either case
      {"A:\\DOS\\UTIL\\DEEP", true, 35},
      {"A:\\NOPE", false, 0},
      {"A:\\README.TXT", false, 0},   // a file, not a directory
      {"A:\\DOS\\\\UTIL", false, 0},  // an empty component
      {"A:\\DOSDOSDOS", false, 0},    // longer than 8.3: refused, not cut to DOSDOSDO
      {"A:\\DOS.ABCD", false, 0},
      {"A:\\DOS\\UTIL\\DEEP\\DEEPER", false, 0},
      {"A:DOS", false, 0},
  };
  for (const Case& c : cases) {
    reports.clear();
    EXPECT_EQ(disk.DirStartAtPath(c.Path), c.Found) << c.Path;
    if (c.Found) {
      EXPECT_EQ(disk.CursorSector, c.FirstSector) << c.Path;
      EXPECT_TRUE(reports.empty()) << c.Path;
    } else {
      EXPECT_EQ(reports, std::vector<std::string>{"Path not found"}) << c.Path;
    }
  }
}

TEST_F(Cursor, DirectoriesReadToTheirEnd) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  // \DOS\ fills cluster 2 (16 entries) and goes on in cluster 456.
  ASSERT_TRUE(disk.DirStartAtPath("A:\\DOS"));
  std::vector<std::string> dos = ReadToEnd(disk);
  EXPECT_EQ(dos.size(), 15u);  // . and .. are not valid names
  EXPECT_EQ(dos.back(), "TREE.COM");
  EXPECT_EQ(disk.CursorCluster, 456);
  // The root stops after its 14 sectors.
  ASSERT_TRUE(disk.DirStartAtPath("A:\\"));
  int sectors = 1;
  while (disk.DirNextSector()) ++sectors;
  EXPECT_EQ(sectors, 14);
  EXPECT_EQ(disk.CursorSector, 32u);
  EXPECT_EQ(disk.Fault, DirFault::None);
  // DirRead starts over from the path once, then goes on.
  disk.Restart = true;
  ASSERT_TRUE(disk.DirRead("A:\\DOS\\"));
  EXPECT_EQ(disk.CursorSector, 33u);
  ASSERT_TRUE(disk.DirRead("ignored"));
  EXPECT_EQ(disk.CursorSector, ClusterToSector(disk.Info, 456));
  EXPECT_FALSE(disk.DirRead("ignored"));
}

TEST_F(Cursor, SavedCursorComesBackWithItsSector) {
  MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  ASSERT_TRUE(disk.DirStartAtPath("A:\\DOS\\UTIL"));
  disk.EntryIndex = 3;
  TDisk::CursorSlot slot;
  disk.DirSaveCursor(slot);
  std::vector<uint8_t> before(disk.Buffer.begin(), disk.Buffer.end());
  ASSERT_TRUE(disk.DirStartAtPath("A:\\DOS"));
  disk.DirRestoreCursor(slot);
  EXPECT_EQ(disk.EntryIndex, 3);
  EXPECT_EQ(disk.CursorSector, 34u);
  EXPECT_FALSE(disk.InRoot);
  EXPECT_EQ(std::vector<uint8_t>(disk.Buffer.begin(), disk.Buffer.end()), before);
}

// \DOS\'s chain damaged: read to its end, the directory ends at the damage
// and says so.
TEST_F(Cursor, DamagedDirectoryChainsEndTheDirectory) {
  struct Case {
    const char* What;
    uint16_t Link;  // the new entry of cluster 456, \DOS\'s second cluster
    DirFault Fault;
  } cases[] = {
      {"a loop to its first cluster", 2, DirFault::Loop},
      {"a loop to itself", 456, DirFault::Loop},
      {"a link to cluster 1", 1, DirFault::BadLink},
      {"a link past the disk", 3000, DirFault::BadLink},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    MapCopy("fat12-1440k");
    TDisk disk('A');
    ASSERT_TRUE(disk.IsOpen());
    SetFatEntry(c.Link, 456, FatKind::Fat12, disk.Fat);
    ASSERT_TRUE(disk.DirStartAtPath("A:\\DOS"));
    std::vector<std::string> names = ReadToEnd(disk);
    EXPECT_EQ(disk.Fault, c.Fault);
    EXPECT_GE(names.size(), 14u);
  }
}

TEST(EntryNames, WhatTheEntryCheckTakes) {
  struct Case {
    std::string Raw11;
    uint8_t Attr;
    bool Valid;
    std::string Name;
  } cases[] = {
      {"README  TXT", 0x20, true, "README.TXT"},
      {"NOEXT      ", 0x20, true, "NOEXT"},
      {"MIXed   tXt", 0x20, true, "MIXed.tXt"},
      {"\x82T\x90     TXT", 0x20, true, "\x82T\x90.TXT"},  // bytes from 80h: code page 437 letters
      {"\x05"
       "BC     DAT",
       0x20, true,
       "\xE5"
       "BC.DAT"},  // 05h stands for E5h
      {"\xE5"
       "BC     DAT",
       0x20, false, ""},  // deleted
      {std::string(11, '\0'), 0x00, false, ""},
      {".          ", 0x10, false, ""},
      {"..         ", 0x10, false, ""},
      {"A*B     TXT", 0x20, false, ""},
      {"A:B     TXT", 0x20, false, ""},
      {"FIXTURE144 ", 0x08, false, ""},       // the volume label
      {"Al\0o\0n\0g\0 \0", 0x0F, false, ""},  // a long-name slot
  };
  for (const Case& c : cases) {
    DirEntry e;
    std::copy(c.Raw11.begin(), c.Raw11.begin() + 11, e.Raw);
    e.Raw[11] = c.Attr;
    EXPECT_EQ(IsValidEntryName(e.Raw), c.Valid) << c.Raw11;
    if (c.Valid) {
      EXPECT_EQ(e.Name(), c.Name);
    }
  }
  uint8_t field[11];
  EXPECT_TRUE(NameField("sub.d", field));
  EXPECT_EQ(std::string(field, field + 11), "SUB     D  ");
  for (const char* bad : {"", ".X", "NINECHARS", "A.EXTN", "A.B.C", "*.*", "WHAT?"})
    EXPECT_FALSE(NameField(bad, field)) << bad;
}

class ParentLinks : public DiskTest {};

// The .. entries of \DOS\'s one subdirectory (\DOS\UTIL\) re-pointed and
// set back; a sector whose second entry is not .. is left alone.
TEST_F(ParentLinks, RepointedAndSetBack) {
  std::string path = MapCopy("fat12-1440k");
  TDisk disk('A');
  ASSERT_TRUE(disk.IsOpen());
  const std::size_t dotDot = 34 * 512 + 58;  // \DOS\UTIL\ is cluster 3, sector 34
  auto entryOfDos = [&] {
    ASSERT_TRUE(disk.DirStartAtPath("A:\\"));
    for (uint16_t i = 0; i < disk.EntriesPerSector; ++i)
      if (disk.IsValidEntryName(i) && disk.EntryCopy(i).Name() == "DOS") disk.EntryIndex = i;
  };
  entryOfDos();
  ASSERT_EQ(ReadBytes(path).substr(dotDot, 2), Word(2));
  EXPECT_TRUE(disk.SetParentLinks(0x1234));
  EXPECT_EQ(ReadBytes(path).substr(dotDot, 2), Word(0x1234));
  EXPECT_TRUE(disk.SetParentLinks(2));
  EXPECT_EQ(ReadBytes(path).substr(dotDot, 2), Word(2));
  if (HaveTool("fsck.fat")) {
    int rc = 0;
    std::string out = RunTool("fsck.fat -n " + Quote(path) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
  }
  // Break \DOS\UTIL\'s .. entry: its parent link is not written.
  Patch(path, 34 * 512 + 32, "XX");
  entryOfDos();
  EXPECT_FALSE(disk.SetParentLinks(0x4321));
  EXPECT_EQ(ReadBytes(path).substr(dotDot, 2), Word(2));
}
