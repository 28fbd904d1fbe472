// The whole shell on the headless screen with a start folder of its own
// (mapped as drive C and made current), the user menus and the DOS window
// plugged into its dispatch as main does it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "exec/ui/doswindow.h"
#include "platform/views/views.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"
#include "services/ui/hintline.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startup.h"
#include "usermenu/usermenu.h"
#include "usermenu/usermenuwindow.h"

class ShellWithMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tav-umenu-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = std::filesystem::canonical(name).string();
    std::filesystem::current_path(dir);
    setenv("TAV_DRIVES", ("C=" + dir).c_str(), 1);
    Write("TAV.OVR", BuildOverlayImage({{ovrAboutText, "\x03Test"}, {ovrReleaseText, "T"}}));
    ConfigRecord.SetDefaults();
    // No idle reopening unless a test asks for it, and a TAV.CFG so that the
    // first-start greeting stays away.
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    MenuCutBuffer = MenuItem{};
  }
  void TearDown() override {
    // The commands may have left the process anywhere below the folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
    SetDosCommandRunner(nullptr);
  }
  // After the test has set ConfigRecord: TAV.CFG, the start-up, the routines.
  void Start() {
    Write("TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    ClearCommandRoutines();
    ClearShellRoutines();
    OvrDone();
    StartDir.clear();
    std::string line;
    ASSERT_TRUE(InitCommonServices(line)) << line;
    RegisterShellRoutines();
    RegisterUserMenuRoutines();
    RegisterDosWindowRoutines();
  }
  std::string Read(const std::string& n) const {
    std::ifstream in(dir + "/" + n, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& n, const std::string& bytes) const {
    std::ofstream(dir + "/" + n, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& n) const { return std::filesystem::exists(dir + "/" + n); }
  static UserMenuWindow* Front() {
    return dynamic_cast<UserMenuWindow*>(PresentWindow(cmUserMenuPresent));
  }
  // The screen as text, for failure messages.
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  // The row of the screen that shows the text, or -1.
  static int RowWith(tv::THeadless& h, const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  std::string dir;
};
