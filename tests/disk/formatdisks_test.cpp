// Format Disks (65034) in the shell on the headless screen: a floppy image
// formatted after the question, checked by fsck.fat and mdir, the file
// manager told; what cannot be formatted refused; the permission bit.
#include <filesystem>

#include "diskshell.h"
#include "support/unprivileged.h"

using namespace tv;

namespace {

// Counts the tree-rebuild broadcasts that reach the desktop's windows.
class TreeWatcher : public TWindow {
 public:
  TreeWatcher() : TWindow(TRect(0, 0, 20, 5), "Tree", 0) {}
  void HandleEvent(TEvent& event) override {
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmBuildTree) ++Rebuilds;
  }
  int Rebuilds = 0;
};

void SetFloppies(const std::string& letters) {
  ConfigRecord.SetStr(cfg::ofsFloppyList, cfg::roomFloppyList, letters);
}

}  // namespace

using FormatDisksTest = DiskShell;

TEST_F(FormatDisksTest, FormatsAFloppyImageAfterAsking) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  TreeWatcher* watcher = nullptr;
  h.Check([&] { DeskTop->Insert(watcher = new TreeWatcher); });
  h.Command(cmFormatDisks).Check([&] {
    EXPECT_NE(RowWith(h, "Format Disks"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "(\xE2\x80\xA2) A:"), -1) << Shot(h);  // the list's letters, A: chosen
    EXPECT_NE(RowWith(h, "B:"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "(\xE2\x80\xA2) 1.44 MB"), -1) << Shot(h);  // A: is a 1.44 MB image
  });
  // Drive B:: the capacity follows, its image is a 360 KB one. A label.
  h.Key(kbDown).Check([&] { EXPECT_NE(RowWith(h, "(\xE2\x80\xA2) 360 KB"), -1) << Shot(h); });
  h.Key(kbAltL).Text("New Disk\r").Check([&] {
    EXPECT_NE(RowWith(h, "Format drive B: as 360 KB?"), -1) << Shot(h);
  });
  h.Text("y").Check([&] {
    EXPECT_NE(RowWith(h, "Drive B: formatted as 360 KB"), -1) << Shot(h);
    EXPECT_EQ(watcher->Rebuilds, 1);
  });
  h.Key(kbEnter);
  app.Run();
  EXPECT_EQ(std::filesystem::file_size(imageB), 368640u);
  if (HaveTool("fsck.fat")) {
    int rc = 0;
    std::string out = RunTool("fsck.fat -n " + disktest::Quote(imageB) + " 2>&1", rc);
    EXPECT_EQ(rc, 0) << out;
  }
  if (HaveTool("mdir")) {
    std::string out = RunTool("mdir -i " + disktest::Quote(imageB) + " :: 2>&1");
    EXPECT_NE(out.find("Volume in drive : is NEW DISK"), std::string::npos) << out;
    EXPECT_NE(out.find("No files"), std::string::npos) << out;
  }
}

TEST_F(FormatDisksTest, WhatCannotBeFormattedIsRefused) {
  struct Case {
    const char* Floppies;
    bool EditorOnA;
    const char* Message;
  } cases[] = {
      {"AC", false, "Drive C: is a folder: only disk"},  // C: chosen below
      {"A", true, "Drive A: is open in a disk editor"},
      {"", false, "No floppy drives are listed"},
      {"Q", false, "Drive Q: is not in the drive table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Floppies);
    ConfigRecord.SetDefaults();
    SetFloppies(c.Floppies);
    Start();
    const std::string before = ReadBytes(imageA);
    auto& h = UseHeadless();
    ShellApp app;
    if (c.EditorOnA) h.Command(cmDiskEditor, &pathA);
    h.Command(cmFormatDisks);
    if (std::string(c.Floppies) == "AC") h.Key(kbDown);
    if (*c.Floppies) h.Text("\r");
    h.Check([&] {
      EXPECT_NE(RowWith(h, c.Message), -1) << Shot(h);
      EXPECT_EQ(RowWith(h, "Everything on it will be lost"), -1) << Shot(h);
    });
    h.Key(kbEnter);
    app.Run();
    EXPECT_EQ(ReadBytes(imageA), before);
  }
}

TEST_F(FormatDisksTest, FollowsItsPermissionBit) {
  ConfigRecord.SetRights(4, static_cast<uint16_t>(0xFFFF & ~0x0010));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltU).Check([&] {
    EXPECT_NE(RowWith(h, "Color Selection"), -1) << Shot(h);
    EXPECT_EQ(RowWith(h, "Format Disks"), -1) << Shot(h);
  });
  h.Key(kbEsc).Command(cmFormatDisks).Check([&] {
    EXPECT_EQ(RowWith(h, "Format Disks"), -1) << Shot(h);
  });
  app.Run();
}

// A read-only image: the editor says so and types nothing, Format Disks
// refuses it. As root this runs in a child whom file modes bind.
TEST_F(FormatDisksTest, ReadOnlyImages) {
  ASSERT_EQ(::chmod(imageA.c_str(), 0444), 0);
  Start();
  const std::string before = ReadBytes(imageA);
  std::optional<int> seen = support::WithoutPrivileges([&] {
    int found = 0;
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmDiskEditor, &pathA).Text("FF").Check([&] {
      if (RowWith(h, "Read only") >= 0) found |= 1;
      if (Editor() && !Editor()->View->Modified() && h.Beeps() >= 2) found |= 2;
    });
    h.Key(kbEsc).Command(cmFormatDisks).Text("\r").Check([&] {
      if (RowWith(h, "Drive A: is read-only") >= 0) found |= 4;
    });
    h.Key(kbEnter);
    app.Run();
    return found;
  });
  if (!seen) GTEST_SKIP() << support::NoUnprivilegedChild;
  EXPECT_EQ(*seen, 7);
  EXPECT_EQ(ReadBytes(imageA), before);
}
