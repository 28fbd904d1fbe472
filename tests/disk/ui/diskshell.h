// The whole shell on the headless screen with the disk routines plugged in
// as main does it: a start folder of its own as drive C:, copies of the
// 1.44 MB and 360 KB images as drives A: and B:.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "../diskfixture.h"
#include "common/broadcasts.h"
#include "common/config.h"
#include "disk/ui/diskeditor.h"
#include "platform/views/views.h"
#include "shell/dispatch.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startdir.h"

class DiskShell : public disktest::DiskTest {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tav-disk-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = std::filesystem::canonical(name).string();
    std::filesystem::current_path(dir);
    imageA = Copy("fat12-1440k");
    imageB = Copy("fat12-360k");
    Drives("C=" + dir + ";A=" + imageA + ";B=" + imageB);
    disktest::Spit(dir + "/TAV.OVR", BuildOverlayImage({{ovrAboutText, "\x03Test"}, {ovrReleaseText, "T"}}));
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  }
  void TearDown() override {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
    SetDiskPrintRoutine(nullptr);
    DiskTest::TearDown();
  }
  void Drives(const std::string& table) { setenv("TAV_DRIVES", table.c_str(), 1); }
  // After the test has set ConfigRecord: TAV.CFG, the start-up, the routines.
  void Start() {
    disktest::Spit(dir + "/TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    ClearCommandRoutines();
    ClearShellRoutines();
    OvrDone();
    StartDir.clear();
    std::string line;
    ASSERT_TRUE(InitCommonServices(line)) << line;
    RegisterShellRoutines();
    RegisterDiskRoutines();
  }
  // The front disk editor, or nullptr.
  static TDiskEditor* Editor() {
    for (tv::TWindow* w : WindowCensus())
      if (auto* e = dynamic_cast<TDiskEditor*>(w)) return e;
    return nullptr;
  }
  static int RowWith(tv::THeadless& h, const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  static bool Shows(tv::THeadless& h, const std::string& text) { return RowWith(h, text) >= 0; }
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  std::string dir, imageA, imageB;
  std::string pathA = "A:\\", pathB = "B:\\", pathC = "C:\\";
};
