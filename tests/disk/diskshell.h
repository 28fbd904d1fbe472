// The whole shell on the headless screen with the disk routines plugged in
// as main does it: a start directory of its own as drive C:, copies of the
// 1.44 MB and 360 KB images as drives A: and B:.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include "disk/ui/diskeditor.h"
#include "diskfixture.h"
#include "platform/views/views.h"
#include "services/ui/broadcasts.h"
#include "support/shellstart.h"

class DiskShell : public shelltest::StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    imageA = images.Copy("fat12-1440k");
    imageB = images.Copy("fat12-360k");
    Drives("C=" + dir + ";A=" + imageA + ";B=" + imageB);
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  }
  void TearDown() override {
    StartDirTest::TearDown();
    SetDiskPrintRoutine(nullptr);
  }
  void Drives(const std::string& table) { setenv("TAV_DRIVES", table.c_str(), 1); }
  // After the test has set ConfigRecord: TAV.CFG (no first-start greeting),
  // the start-up, the routines.
  void Start() {
    WriteBytes(dir + "/TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    StartServices();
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
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  disktest::ImageCopies images;
  std::string dir, imageA, imageB;
  std::string pathA = "A:\\", pathB = "B:\\", pathC = "C:\\";
};
