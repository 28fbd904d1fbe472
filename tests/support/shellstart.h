// A start directory of its own for each test: a temporary folder mapped as
// drive C and made current, with TAV.OVR in it, and the shell's globals set
// back to a fresh start. The whole-program tests on the headless screen start here.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/screen/headless.h"
#include "platform/views/window.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/dispatch.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startup.h"
#include "support/files.h"

namespace shelltest {

inline std::string SmallOverlay() {
  return BuildOverlayImage({{ovrAboutText, "\x03Test shell"}, {ovrReleaseText, "Test 1"}});
}

// A window with unsaved work whose user answers Cancel: it refuses the
// program's end and its own close while Refuse is set.
class RefusingWindow : public tv::TWindow {
 public:
  RefusingWindow() : TWindow(tv::TRect(0, 0, 20, 6), "Refusing", tv::wnNoNumber) {}
  bool Valid(uint16_t command) override {
    if (Refuse && (command == tv::cmQuit || command == tv::cmClose)) return false;
    return TWindow::Valid(command);
  }
  bool Refuse = true;
};

class StartDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tav-shell-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = std::filesystem::canonical(name);
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    setenv("TAV_DRIVES", ("C=" + dir_.string()).c_str(), 1);
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    WriteBytes(dir_ / "TAV.OVR", SmallOverlay());
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
    OvrDone();
    StartDir.clear();
    HomeDir.clear();
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd_);
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
  }
  // TAV.CFG from ConfigRecord (so that the first-start greeting stays
  // away), the shell's globals afresh, then the common services' start-up.
  void StartWithConfig() {
    WriteBytes(dir_ / "TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    StartFromDisk();
  }
  // A new start of the program on what the start directory holds: the
  // record back at its defaults and the shell's globals afresh, then the
  // common services' start-up (which reads TAV.CFG when there is one).
  void StartFromDisk() {
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
    OvrDone();
    StartDir.clear();
    StartServices();
  }
  // The common services' start-up, which every whole-program test goes through.
  void StartServices() {
    std::string line;
    ASSERT_TRUE(InitCommonServices(line)) << line;
    RegisterShellRoutines();
  }
  // The screen as text, for failure messages.
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  // The first row of the screen that shows the text, or -1.
  static int RowWith(tv::THeadless& h, const std::string& text) {
    for (int y = 0; y < tv::Screen().Rows(); ++y)
      if (h.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }

  std::filesystem::path dir_;
  std::filesystem::path oldCwd_;
  std::string oldPath_;
};

}  // namespace shelltest
