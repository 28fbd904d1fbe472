// The installer's application on the headless screen: its dialogs as the user
// sees them, driven by keys.
#include <gtest/gtest.h>

#include <filesystem>

#include "install/installapp.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/screen/headless.h"
#include "testfiles.h"

namespace {

using Lines = std::vector<std::string>;

class InstallScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Root / "c");
    std::filesystem::create_directories(Root / "a");
    std::vector<dos::Drive> table{{'C', Root / "c", "", dos::DriveKind::Folder},
                                  {'A', Root / "a", "", dos::DriveKind::Folder}};
    dos::SetDriveTable(table);
    ASSERT_TRUE(dos::SetCurrentDrive('A'));
    SavedPath = dos::GetEnv("PATH");
    dos::SetEnv("PATH", "");
    WriteBytes(Root / "a/TAV.PG1", BuildZip({{"TAV", "shell"}, {"TAV.OVR", "overlay"}}));
    WriteBytes(Root / "a/TAV.PG2", BuildZip({{"TAV.HLP", "help"}}));
    WriteBytes(Root / "c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  }
  void TearDown() override { dos::SetEnv("PATH", SavedPath); }

  // The rows of the screen that contain text, trimmed at the right.
  static std::string Screen(tv::THeadless& h) { return h.Screen(); }

  ScratchDir Root;
  std::string SavedPath;
};

bool Shows(tv::THeadless& h, const std::string& text) {
  return h.Screen().find(text) != std::string::npos;
}

TEST_F(InstallScreen, PathDialogAsShown) {
  auto& h = tv::UseHeadless();
  TInstallApp app;
  h.Check([&] {
    EXPECT_NE(h.Row(0).find(InstallTitle), std::string::npos) << h.Screen();
    EXPECT_TRUE(Shows(h, "Select Installation Path")) << h.Screen();
    // 75 by 17, centred below the title bar: columns 2..76, rows 4..20.
    EXPECT_EQ(h.Text(4, 6, 70),
              "Follow the instructions to install the program.  Installation WILL NOT");
    EXPECT_NE(h.Text(6, 14, 19).find("Installation Path"), std::string::npos) << h.Text(0, 14, 80);
    EXPECT_EQ(h.Text(8, 15, 9), "C:\\TAVORA");
    EXPECT_NE(h.Text(22, 18, 10).find("Ok"), std::string::npos);
    EXPECT_NE(h.Text(46, 18, 10).find("Cancel"), std::string::npos);
  });
  h.Key(tv::kbEsc).Check([&] {
    EXPECT_TRUE(Shows(h, "Cancel Installation?")) << h.Screen();
    EXPECT_TRUE(Shows(h, "Confirm"));
  });
  h.Key(tv::kbEnter);  // Yes, the first button
  app.Run();
  EXPECT_TRUE(app.Ran);
  EXPECT_EQ(app.Outcome.ExitCode, 0);
  EXPECT_TRUE(ListFolder(Root / "c").size() == 1);
}

}  // namespace
