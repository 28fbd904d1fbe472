// The DOS command window in the whole shell on the headless screen.
#include <cstring>
#include <memory>
#include <vector>

#include "exec/rundos.h"
#include "platform/dos/drives.h"
#include "services/paths.h"
#include "services/strings.h"
#include "support/shellwithmenus.h"

using namespace tv;

namespace {
struct CommandRun {
  std::string command;
  bool pause;
  bool operator==(const CommandRun&) const = default;
};
std::vector<CommandRun> Runs;
void Record(const std::string& command, bool pause) {
  Runs.push_back({command, pause});
  // What a command may do: change the directory.
  if (command.rfind("cd ", 0) == 0) dos::ChDir(command.substr(3));
}

DosWindow* TheDosWindow() { return dynamic_cast<DosWindow*>(PresentWindow(cmDosWindowPresent)); }
}  // namespace

class DosWindowTest : public ShellWithMenus {
 protected:
  void SetUp() override {
    ShellWithMenus::SetUp();
    Runs.clear();
    SetDosCommandRunner(Record);
    std::filesystem::create_directories(dir + "/WORK/DEEPER");
  }
};

// OK (Enter) runs the line with a pause and keeps it; Shell (F2) starts the
// interactive shell without one; OK on an empty or blank line runs nothing.
TEST_F(DosWindowTest, RunsCommandsThroughTheCommandLayer) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltD).Check([&] {
    EXPECT_NE(RowWith(h, "Dos Shell"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Dos Command"), -1) << Shot(h);
  });
  h.Text("echo hi\r").Check([&] {
    ASSERT_NE(TheDosWindow(), nullptr);
    EXPECT_EQ(TheDosWindow()->Input->Data, "echo hi");
  });
  h.Key(kbF2).Key(kbCtrlY).Key(kbEnter).Text("   \r");
  app.Run();
  EXPECT_EQ(Runs, (std::vector<CommandRun>{{"echo hi", true}, {"", false}}));
}

// One window at a time; the directory line follows what the commands do and
// goes back to StartDir (all drives reset) when the window is left.
TEST_F(DosWindowTest, OneWindowAndTheDirectoryLine) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltD).Check([&] {
    ASSERT_NE(TheDosWindow(), nullptr);
    EXPECT_EQ(TheDosWindow()->DirPath, "C:\\");
    EXPECT_EQ(TheDosWindow()->DirectoryLine(), PadRight("C:\\", 30));
  });
  h.Text("cd C:\\WORK\\DEEPER\r").Check([&] {
    EXPECT_EQ(dos::CurrentDir(), "C:\\WORK\\DEEPER");
    EXPECT_NE(RowWith(h, "C:\\WORK\\DEEPER"), -1) << Shot(h);
  });
  h.Key(kbAltD).Check([&] { EXPECT_EQ(WindowCensus().size(), 1u); });
  h.Command(cmMenuManager).Check([&] {
    // Another window in front: the DOS window is no longer active.
    EXPECT_EQ(dos::CurrentDir(), "C:\\");
  });
  app.Run();
}

// A directory that no longer exists: all drives are reset and the window
// shows StartDir.
TEST_F(DosWindowTest, MissingDirectoryShowsStartDir) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltD).Text("cd C:\\WORK\r").Key(kbAltD).Check([&] {
    DosWindow* w = TheDosWindow();
    ASSERT_NE(w, nullptr);
    std::filesystem::remove_all(dir + "/WORK");
    w->SyncDir = true;
    w->DirPath = "C:\\WORK";
    EXPECT_EQ(w->DirectoryLine(), PadRight("C:\\", 30));
    EXPECT_EQ(dos::CurrentDir(), "C:\\");
  });
  app.Run();
}

// The right to DOS commands is checked when a command runs, not only when
// the menu item is built; a rebuilt menu without the right closes the window.
TEST_F(DosWindowTest, RightCheckedWhenRunning) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltD).Check([&] { ConfigRecord.SetRights(1, ConfigRecord.Rights(1) & ~0x0004); });
  h.Text("rm -rf x\r").Check([&] {
    EXPECT_NE(RowWith(h, "DOS commands are not allowed"), -1) << Shot(h);
  });
  h.Key(kbEnter).Command(cmRebuildMenu).Idle(1).Check([&] {
    EXPECT_EQ(TheDosWindow(), nullptr) << Shot(h);
  });
  app.Run();
  EXPECT_TRUE(Runs.empty());
}

// A failed swap: the message, swap mode off, and TAV.CFG saved with it.
TEST_F(DosWindowTest, FailedSwapSwitchesSwapModeOffAndSaves) {
  ConfigRecord.SetOptions(ConfigRecord.Options() | optSwapMode);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  bool shown = false;
  h.Check([&] { SwapFailedSaveConfig(); });
  h.Check([&] { shown = RowWith(h, "Unable to perform memory") != -1; });
  h.Key(kbEnter).Idle(1);
  app.Run();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(ConfigRecord.Option(optSwapMode));
  std::string saved = Read("TAV.CFG");
  ASSERT_EQ(saved.size(), ConfigSize);
  EXPECT_EQ(uint8_t(saved[1]) & 0x02, 0) << "option 0200h cleared in the file";
}

// The stored window: origin, directory and command; a floppy directory is
// stored as StartDir; loading takes the directory over anew.
TEST_F(DosWindowTest, StoredForm) {
  Start();
  RegisterDosWindowType();
  auto& h = UseHeadless();
  ShellApp app;
  struct Case {
    const char *dirPath, *stored;
  } cases[] = {{"A:\\", "C:\\"}, {"b:\\DATA", "C:\\"}, {"C:\\WORK", "C:\\WORK"}};
  h.Key(kbAltD).Text("dir /w").Check([&] {
    DosWindow* w = TheDosWindow();
    ASSERT_NE(w, nullptr);
    for (const Case& c : cases) {
      w->DirPath = c.dirPath;
      StoredDosWindow stored = StoredDosWindow::From(*w);
      tv::TMemoryStream s;
      s.Put(&stored);
      std::string expected = std::string("\xd8\xd6", 2);
      expected += char(w->Origin.x), expected += '\0', expected += char(w->Origin.y),
          expected += '\0';
      expected += char(std::strlen(c.stored)), expected += c.stored;
      expected += char(6), expected += "dir /w";
      EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), expected) << c.dirPath;
      s.Seek(0);
      std::unique_ptr<tv::TStreamable> back(s.Get());
      auto* got = dynamic_cast<StoredDosWindow*>(back.get());
      ASSERT_NE(got, nullptr);
      std::unique_ptr<DosWindow> restored(got->Restore());
      EXPECT_EQ(restored->Input->Data, "dir /w");
      EXPECT_EQ(restored->DirPath, c.stored);
      EXPECT_TRUE(restored->SyncDir);
      EXPECT_EQ(restored->Origin, w->Origin);
    }
    std::vector<uint8_t> tooLong = {0xd8, 0xd6, 0, 0, 0, 0, 90};
    tooLong.resize(tooLong.size() + 90, 'x');
    tooLong.push_back(0);
    tv::TMemoryStream bad(tooLong);
    EXPECT_EQ(bad.Get(), nullptr);
    EXPECT_FALSE(bad.Ok());
  });
  app.Run();
}

namespace {
// Stands in for the file manager: answers the origin question with its folder.
class OriginWindow : public TWindow {
 public:
  explicit OriginWindow(std::string origin)
      : TWindow(TRect(0, 0, 20, 6), "Origin", wnNoNumber), origin_(std::move(origin)) {}
  void HandleEvent(TEvent& event) override {
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmOriginDir)
      *static_cast<std::string*>(event.message.infoPtr) = origin_;
  }

 private:
  std::string origin_;
};
}  // namespace

// Opened while the file manager shows a folder on D:, the window makes it
// current; leaving the window puts every hard drive back to its root and
// StartDir current again.
TEST_F(DosWindowTest, FollowsTheFileManagersOriginAndResetsDrives) {
  std::filesystem::create_directories(dir + "/DDRIVE/DATA");
  setenv("TAV_DRIVES", ("C=" + dir + ";D=" + dir + "/DDRIVE").c_str(), 1);
  ConfigRecord.SetStr(cfg::ofsDriveList, cfg::roomDriveList, "ABCD");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Check([&] { Application->InsertWindow(new OriginWindow("D:\\DATA")); });
  h.Key(kbAltD).Check([&] {
    ASSERT_NE(TheDosWindow(), nullptr);
    EXPECT_EQ(TheDosWindow()->DirPath, "D:\\DATA");
    EXPECT_EQ(dos::CurrentDir(), "D:\\DATA");
    EXPECT_NE(RowWith(h, "D:\\DATA"), -1) << Shot(h);
  });
  h.Key(kbAltF6).Check([&] {  // the next window comes to the front
    EXPECT_EQ(dos::CurrentDrive(), 'C');
    EXPECT_EQ(dos::CurrentDir(), "C:\\");
    EXPECT_EQ(dos::CurrentDir('D'), "D:\\");
  });
  app.Run();
}

// The command layer as the window wires it: the swap file goes to StartDir
// unless SwapDir names a folder; after a failed swap no more swapping.
TEST_F(DosWindowTest, CommandLayerHooks) {
  ConfigRecord.SetOptions(ConfigRecord.Options() | optSwapMode);
  Start();
  EXPECT_EQ(SwapFilePath(), "C:\\TAV.SWP");
  EXPECT_TRUE(DosCommandLayer.SwapMode());
  ConfigRecord.SetStr(cfg::ofsSwapDir, cfg::roomSwapDir, "C:\\WORK");
  EXPECT_EQ(SwapFilePath(), "C:\\WORK\\TAV.SWP");
  ConfigRecord.SetOptions(ConfigRecord.Options() & ~optSwapMode);
  EXPECT_FALSE(DosCommandLayer.SwapMode());
}
