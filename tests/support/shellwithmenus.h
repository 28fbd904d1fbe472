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
    FreshConfig();
    MenuCutBuffer = MenuItem{};
  }
  // The record a test starts from (again for each case of a table: the shell
  // saves what it changed, RecentMenus among it, when it ends).
  static void FreshConfig() {
    ConfigRecord.SetDefaults();
    // No idle reopening unless a test asks for it.
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  }
  void TearDown() override {
    StartDirTest::TearDown();
    SetDosCommandRunner(nullptr);
  }
  // After the test has set ConfigRecord: the start-up, the routines.
  void Start() {
    StartWithConfig();
    PlugInMenus();
  }
  // A start on what the start directory holds (a first start without TAV.CFG).
  void StartAgain() {
    StartFromDisk();
    PlugInMenus();
  }
  static void PlugInMenus() {
    RegisterUserMenuRoutines();
    RegisterDosWindowRoutines();
  }
  std::string Read(const std::string& n) const { return ReadBytes(dir + "/" + n); }
  void Write(const std::string& n, const std::string& bytes) const {
    WriteBytes(dir + "/" + n, bytes);
  }
  bool Exists(const std::string& n) const { return HostExists(dir + "/" + n); }
  static UserMenuWindow* Front() {
    return dynamic_cast<UserMenuWindow*>(PresentWindow(cmUserMenuPresent));
  }
  std::string dir;  // the start directory, drive C:
};
