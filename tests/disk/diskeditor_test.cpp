// The disk editor in the whole shell on the headless screen: opening it on
// a drive, moving through the disk, editing and writing a sector, the owner,
// finding, the window's answers to the desktop.
#include "disk/disk.h"
#include "diskshell.h"

using namespace tv;
using bios::KeyWordOf;

using DiskEditorTest = DiskShell;

TEST_F(DiskEditorTest, OpensOnTheDriveOfThePath) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = "a:\\DOS\\UTIL";
  h.Command(cmDiskEditor, &path).Check([&] {
    TDiskEditor* e = Editor();
    ASSERT_NE(e, nullptr) << Shot(h);
    EXPECT_EQ(e->Disk->Info.Letter(), 'A');
    EXPECT_EQ(e->Sector, 0u);
    EXPECT_NE(RowWith(h, "Disk Editor A:"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Sector 0 of 2880  Boot Record"), -1) << Shot(h);
    // The boot sector as mkfs.fat wrote it: a jump, then its name.
    EXPECT_NE(RowWith(h, "000  EB 3C 90 6D 6B 66 73 2E-66 61 74 00 02 01 01 00"), -1) << Shot(h);
    // The characters beside: byte 00h is a blank, not what was drawn there.
    EXPECT_NE(RowWith(h,
                      "010  02 E0 00 40 0B F0 09 00-12 00 02 00 00 00 00 00  \u263B\u03B1 "
                      "@\u2642\u2261\u25CB \u2195 \u263B      "),
              -1)
        << Shot(h);
    // Window arrangement and the window's own Edit menu while it is active.
    EXPECT_TRUE(TProgram::CommandEnabled(251));
    EXPECT_TRUE(TProgram::CommandEnabled(254));
    EXPECT_EQ(WindowCensus().size(), 1u);
  });
  h.Key(kbAltE).Check([&] { EXPECT_NE(RowWith(h, "Save Sector"), -1) << Shot(h); }).Key(kbEsc);
  app.Run();
}

TEST_F(DiskEditorTest, DrivesWithoutSectorsAreRefusedClearly) {
  Start();
  struct Case {
    std::string Path;
    const char* Message;
  } cases[] = {
      {"C:\\", "Drive C: is a folder: only disk"},
      {"Q:\\", "Invalid drive"},
  };
  for (const Case& c : cases) {
    auto& h = UseHeadless();
    ShellApp app;
    std::string path = c.Path;
    h.Command(cmDiskEditor, &path).Check([&] {
      EXPECT_NE(RowWith(h, c.Message), -1) << Shot(h);
      EXPECT_EQ(Editor(), nullptr);
    });
    h.Key(kbEnter).Check([&] { EXPECT_EQ(Editor(), nullptr); });
    app.Run();
  }
}

// Sectors by keys, by the Goto menu and by typed numbers; the header names
// the area.
TEST_F(DiskEditorTest, MovesThroughTheDisk) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA);
  auto at = [&](uint32_t sector, const char* area) {
    h.Check([&, sector, area] {
      ASSERT_NE(Editor(), nullptr);
      EXPECT_EQ(Editor()->Sector, sector) << Shot(h);
      EXPECT_NE(RowWith(h, area), -1) << Shot(h);
    });
  };
  h.Key(kbPgDn);
  at(1, "Sector 1 of 2880  FAT #1");
  h.Key(kbPgUp).Key(kbPgUp);
  at(0, "Boot Record");
  h.Key(kbCtrlPgDn);
  at(2879, "Cluster 2848");
  h.Key(kbF8).Text("19\r");
  at(19, "Root Directory");
  h.Key(kbF9).Text("456\r");
  at(456 - 2 + 33, "Cluster 456");
  h.Key(kbF8).Text("99999\r").Check(
      [&] { EXPECT_NE(RowWith(h, "Enter a number from 0 to 2879"), -1) << Shot(h); });
  h.Key(kbEnter).Key(kbEsc);
  // The Goto submenu.
  h.Key(kbAltE).Text("gf");
  at(1, "FAT #1");
  h.Key(kbAltE).Text("gd");
  at(33, "Cluster 2");
  h.Key(kbAltE).Text("gr");
  at(19, "Root Directory");
  h.Key(kbCtrlPgUp);
  at(0, "Boot Record");
  app.Run();
}

// A byte typed in hex and one as a character, written after the question:
// on the disk, and in both FAT copies for a FAT sector.
TEST_F(DiskEditorTest, EditAndWriteASector) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("1500\r");
  h.Text("4").Check([&] { EXPECT_NE(RowWith(h, "Changed"), -1) << Shot(h); });
  h.Text("1").Key(kbTab).Text("Z");
  h.Key(kbF2).Check(
      [&] { EXPECT_NE(RowWith(h, "Write sector 1500 to drive A:?"), -1) << Shot(h); });
  h.Text("n").Check([&] {
    EXPECT_EQ(ReadBytes(imageA)[1500 * 512], '\0');
    EXPECT_TRUE(Editor()->View->Modified());
  });
  h.Key(kbF2).Text("y").Check([&] {
    std::string disk = ReadBytes(imageA);
    EXPECT_EQ(disk.substr(1500 * 512, 2), "AZ");
    EXPECT_FALSE(Editor()->View->Modified());
    EXPECT_EQ(RowWith(h, "Changed"), -1) << Shot(h);
  });
  // FAT copy 1's first sector: cluster 5 (README.TXT's first, odd) is the
  // high 12 bits of bytes 7-8, 6Fh 00h; made free as 0Fh 00h in copy 1, it
  // is written to both copies.
  h.Key(kbF8).Text("1\r").Key(kbCtrlHome).Key(kbTab);  // back to the hex digits
  for (int i = 0; i < 7; ++i) h.Key(kbRight);
  h.Text("0F");
  h.Key(kbF2).Text("y").Check([&] {
    std::string disk = ReadBytes(imageA);
    EXPECT_EQ(disk.substr(512 + 7, 2), std::string("\x0F\x00", 2));
    EXPECT_EQ(disk.substr(10 * 512 + 7, 2), std::string("\x0F\x00", 2));
    // The FAT in memory was read again: cluster 5 is free now.
    EXPECT_EQ(Editor()->Disk->FatEntry(5), FatFree);
  });
  app.Run();
}

// Leaving a changed sector asks; Cancel keeps it, No drops the change.
TEST_F(DiskEditorTest, ChangedSectorIsNotLostUnasked) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("2000\r").Text("FF");
  h.Key(kbPgDn).Check(
      [&] { EXPECT_NE(RowWith(h, "Save changes to sector 2000?"), -1) << Shot(h); });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(Editor()->Sector, 2000u);
    EXPECT_TRUE(Editor()->View->Modified());
  });
  h.Key(kbEsc).Check([&] { EXPECT_NE(RowWith(h, "Save changes to sector 2000?"), -1) << Shot(h); });
  h.Text("n").Check([&] { EXPECT_EQ(Editor(), nullptr); });
  app.Run();
  EXPECT_EQ(ReadBytes(imageA)[2000 * 512], '\0');
}

// Two editors on one drive: a sector one writes, the other shows.
TEST_F(DiskEditorTest, TwoEditorsSeeEachOthersWrites) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("2500\r");
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("2500\r").Text("CA").Key(kbF2).Text("y");
  h.Check([&] {
    TWindowCollection windows = WindowCensus();
    ASSERT_EQ(windows.size(), 2u);
    for (TWindow* w : windows) {
      auto* e = dynamic_cast<TDiskEditor*>(w);
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->View->Bytes[0], 0xCA);
      EXPECT_FALSE(e->View->Modified());
    }
  });
  // Broadcast 4 closes both (nothing changed).
  h.Check([&] { CloseRequestAll(); }).Idle().Check([&] { EXPECT_TRUE(WindowCensus().empty()); });
  app.Run();
}

TEST_F(DiskEditorTest, OwnerOfTheShownSector) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("19\r").Key(kbF5).Check([&] {
    EXPECT_NE(RowWith(h, "Sector is allocated to:"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Root Directory"), -1) << Shot(h);
  });
  h.Key(kbEnter).Key(kbF9).Text("12\r").Key(kbF5).Check(
      [&] { EXPECT_NE(RowWith(h, "A:\\DOS\\COMMAND.COM"), -1) << Shot(h); });
  h.Key(kbEnter).Key(kbF9).Text("169\r").Key(kbF5).Check(
      [&] { EXPECT_NE(RowWith(h, "Sector is marked bad (unusable)"), -1) << Shot(h); });
  h.Key(kbEnter).Key(kbF9).Text("2000\r").Key(kbF5).Check(
      [&] { EXPECT_NE(RowWith(h, "Sector is not allocated"), -1) << Shot(h); });
  h.Key(kbEnter);  // no box left open when the script ends
  app.Run();
}

// Text and hex bytes found across the disk, and found again further on.
TEST_F(DiskEditorTest, FindsTextAndBytes) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  // Every 512-byte block of a fixture file starts with its name and offset.
  h.Command(cmDiskEditor, &pathA).Key(kbF7).Text("frag.dat @00000512").Key(kbAltI).Text("\r");
  h.Check([&] {
    TDiskEditor* e = Editor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Sector, ClusterToSector(e->Disk->Info, 458)) << Shot(h);
    EXPECT_EQ(e->View->CursorByte, 0);
    EXPECT_EQ(e->View->Highlight, 18);
  });
  // The boot sector's 55 AA lies behind: not found from here on.
  h.Key(kbF7).Key(kbCtrlY).Text("55 AA").Key(kbAltH).Text("\r").Check(
      [&] { EXPECT_NE(RowWith(h, "Search string not found"), -1) << Shot(h); });
  h.Key(kbEnter).Key(kbCtrlPgUp).Key(kbCtrlL).Check([&] {
    EXPECT_EQ(Editor()->Sector, 0u);
    EXPECT_EQ(Editor()->View->CursorByte, 510);
    EXPECT_EQ(Editor()->View->Highlight, 2);
  });
  app.Run();
}

// The boot sector written: the description is read again; one that no
// longer describes a drive closes both editors on it with the reason.
TEST_F(DiskEditorTest, BootSectorWrittenIsReadAgain) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Command(cmDiskEditor, &pathA);
  // Byte 3, the maker's name: harmless.
  h.Key(kbRight).Key(kbRight).Key(kbRight).Text("54").Key(kbF2).Text("y").Check([&] {
    EXPECT_EQ(WindowCensus().size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(ReadBytes(imageA)[3]), 0x54);
  });
  // Bytes 11-12, bytes per sector, made 0.
  h.Key(kbCtrlHome);
  for (int i = 0; i < 11; ++i) h.Key(kbRight);
  h.Text("0000").Key(kbF2).Text("y").Check(
      [&] { EXPECT_NE(RowWith(h, "Unrecognized disk format"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] {
    EXPECT_NE(RowWith(h, "Unrecognized disk format"), -1) << Shot(h);  // the other editor's
  });
  h.Key(kbEnter).Check([&] { EXPECT_TRUE(WindowCensus().empty()) << Shot(h); });
  app.Run();
  EXPECT_EQ(ReadBytes(imageA).substr(11, 2), std::string(2, '\0'));
}

// A log-off (the program stays for the next user) asks about a changed
// sector; Cancel keeps the user in, No lets the next user start without it.
TEST_F(DiskEditorTest, LogOffAsksAboutAChangedSector) {
  ConfigRecord.SetRights(1, ConfigRecord.Rights(1) & ~rightExitToDos);
  Start();
  SetSessionEndCheck(DiskEditorsAgreeToEnd);
  AddLogOffRoutine(CloseDiskEditors);
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF8).Text("2000\r").Text("AB").Key(kbAltX).Check([&] {
    EXPECT_NE(RowWith(h, "Save changes to sector 2000?"), -1) << Shot(h);
  });
  h.Key(kbEsc).Check([&] { EXPECT_NE(Editor(), nullptr); });
  h.Key(kbAltX).Text("n").Check([&] { EXPECT_EQ(Editor(), nullptr) << Shot(h); });
  app.Run();
  EXPECT_EQ(ReadBytes(imageA)[2000 * 512], '\0');
}
