// The whole shell on the headless screen in a start directory of its own,
// with the user menus and the DOS window plugged into its dispatch as main
// does it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "exec/ui/doswindow.h"
#include "platform/views/views.h"
#include "services/config.h"
#include "services/ui/broadcasts.h"
#include "services/ui/hintline.h"
#include "support/shellstart.h"
#include "usermenu/usermenu.h"
#include "usermenu/usermenuwindow.h"

class ShellWithMenus : public shelltest::StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    // No idle reopening unless a test asks for it.
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    MenuCutBuffer = MenuItem{};
  }
  void TearDown() override {
    StartDirTest::TearDown();
    SetDosCommandRunner(nullptr);
  }
  // After the test has set ConfigRecord: the start-up, the routines.
  void Start() {
    StartWithConfig();
    RegisterUserMenuRoutines();
    RegisterDosWindowRoutines();
  }
  std::string Read(const std::string& n) const { return ReadBytes(dir + "/" + n); }
  void Write(const std::string& n, const std::string& bytes) const { WriteBytes(dir + "/" + n, bytes); }
  bool Exists(const std::string& n) const { return HostExists(dir + "/" + n); }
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
  std::string dir;  // the start directory, drive C:
};
