// The File Manager on image drives, in the whole shell on the headless
// screen with the program's walk and tools plugged in as main plugs them:
// Add Floppy reads a floppy image's tree, Verify Disk reports what it read,
// Undelete gives a file back; a host folder is told they do not apply.
#include <filesystem>

#include "diskshell.h"
#include "filemgr/imagetools.h"
#include "filemgr/ui/filemanager.h"
#include "filemgr/ui/routines.h"
#include "support/filemanagerwindow.h"
#include "tav/imagetools.h"
#include "tav/imagewalk.h"

using namespace tv;
using bios::KeyWordOf;
using disktest::Patch;
using disktest::Quote;
using fmtest::FocusTree;
using fmtest::Window;

class FileManagerOnImages : public DiskShell {
 protected:
  void TearDown() override {
    SetImageDirWalk(nullptr);
    SetImageDriveTools(nullptr);
    DiskShell::TearDown();
  }
  // A: and B: are the floppy list's (the default "AB"): their trees are
  // read on Add Floppy.
  void StartAll() {
    Start();
    RegisterFileManagerRoutines();
    PlugImageWalk();
    PlugImageTools();
  }
  static bool Listed(TFileList* list, const std::string& name) {
    for (const TFileEntry& e : list->Files.Items)
      if (e.Name.Str() == name) return true;
    return false;
  }
};

TEST_F(FileManagerOnImages, AddFloppyReadsAFloppyImagesTree) {
  Patch(imageB, 0, std::string(512, '\0'));  // no boot sector
  StartAll();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT).Check([&] {
    ASSERT_NE(Window(), nullptr);
    EXPECT_GE(Window()->Tree->Dirs.IndexOf("A:"), 0);
    EXPECT_EQ(Window()->Tree->Dirs.IndexOf("A:\\DOS"), -1) << "a floppy is read on request";
  });
  FocusTree(h, "A:");
  h.Key(KeyWordOf('a')).Check([&] {
    EXPECT_GE(Window()->Tree->Dirs.IndexOf("A:\\DOS\\UTIL\\DEEP"), 0) << Shot(h);
    EXPECT_NE(RowWith(h, "└─DEEP"), -1) << Shot(h);
  });
  // The origin list of an image directory; a file written there (65008)
  // is looked up through the drive's walk, not in a host folder.
  FocusTree(h, "A:\\DOS\\UTIL\\DEEP");
  h.Key(kbEnter).Check([&] {
    ASSERT_TRUE(Listed(Window()->OriginList, "NOTE.TXT")) << Shot(h);
    NotifyFileWritten("A:\\DOS\\UTIL\\DEEP\\NOTE.TXT");
    EXPECT_TRUE(Listed(Window()->OriginList, "NOTE.TXT"));
  });
  FocusTree(h, "B:");
  h.Key(KeyWordOf('a')).Check([&] {
    EXPECT_NE(RowWith(h, "The tree of drive B: cannot"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Unrecognized disk format"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check(
      [&] { EXPECT_GE(Window()->Tree->Dirs.IndexOf("B:"), 0) << "its root line stays"; });
  app.Run();
}

TEST_F(FileManagerOnImages, VerifyDiskReportsWhatItRead) {
  std::filesystem::resize_file(imageB, 3 * 512);  // the 360 KB image cut in its FATs
  StartAll();
  struct Case {
    std::string Node;
    std::vector<std::string> Rows;
  } cases[] = {
      {"A:",
       {"Drive A: 2880 sectors read, all readable, 2 clusters marked bad;", "system is sound"}},
      {"B:",
       {"Drive B: 720 sectors read, 717 unreadable;", "Sectors 3-4 (FAT copy 2) cannot be read",
        "Sectors 12-719 (clusters 2-355) cannot be read"}},
      {"C:", {"Verify Disk applies only to FAT", "is a host folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Node);
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT);
    FocusTree(h, c.Node);
    h.Key(KeyWordOf('v')).Check([&] {
      for (const std::string& row : c.Rows) EXPECT_NE(RowWith(h, row), -1) << row << Shot(h);
    });
    h.Key(kbEnter).Check([&] { EXPECT_EQ(RowWith(h, c.Rows[0]), -1) << "the box is gone"; });
    app.Run();
  }
}

TEST_F(FileManagerOnImages, UndeleteGivesAFileBackAndRefreshesTheLists) {
  StartAll();
  auto& h = UseHeadless();
  ShellApp app;
  // A disk editor on the drive reads the FAT again after the undelete.
  h.Command(cmDiskEditor, &pathA).Key(kbAltT);
  FocusTree(h, "A:");
  h.Key(KeyWordOf('a'));
  FocusTree(h, "A:\\DOS\\UTIL\\DEEP");
  h.Key(kbEnter).Key(KeyWordOf('u')).Check([&] {
    EXPECT_NE(RowWith(h, "Deleted in A:\\DOS\\UTIL\\DEEP"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "?LD.BAK         2048"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] { EXPECT_NE(RowWith(h, "First letter of ?LD.BAK"), -1) << Shot(h); });
  h.Text("o").Key(kbEnter).Check(
      [&] { EXPECT_NE(RowWith(h, "Undelete ?LD.BAK as OLD.BAK?"), -1) << Shot(h); });
  h.Key(KeyWordOf('y')).Check([&] {
    EXPECT_NE(RowWith(h, "A:\\DOS\\UTIL\\DEEP\\OLD.BAK is"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_TRUE(Listed(Window()->OriginList, "OLD.BAK")) << Shot(h);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Disk->FatEntry(484), 485) << "OLD.BAK's run: clusters 484-487";
    EXPECT_NE(RowWith(h, "OLD.BAK         2048"), -1) << Shot(h);
  });
  h.Key(KeyWordOf('u')).Check([&] {
    EXPECT_NE(RowWith(h, "DEEP holds no deleted"), -1) << Shot(h);
  });
  h.Key(kbEnter);
  FocusTree(h, "C:");
  h.Key(KeyWordOf('u')).Check([&] {
    EXPECT_NE(RowWith(h, "Undelete applies only to FAT"), -1) << Shot(h);
  });
  h.Key(kbEnter);
  app.Run();
  if (HaveTool("fsck.fat")) {
    int rc = 0;
    std::string out = RunTool("fsck.fat -n " + Quote(imageA) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
  }
  if (HaveTool("mtype"))
    EXPECT_EQ(RunTool("MTOOLS_SKIP_CHECK=1 mtype -i " + Quote(imageA) + " ::/DOS/UTIL/DEEP/OLD.BAK")
                  .substr(0, 17),
              "OLD.BAK @00000000");
}
