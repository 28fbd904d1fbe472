// The whole shell on the headless screen with a start folder of its own
// (drive C, made current) and the editors plugged in as tav plugs them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "calc/calculator.h"
#include "common/broadcasts.h"
#include "common/config.h"
#include "editor/ui/editors.h"
#include "platform/views/views.h"
#include "shell/dispatch.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startdir.h"

class EditorShell : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/tav-editor-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = std::filesystem::canonical(name).string();
    std::filesystem::current_path(dir);
    setenv("TAV_DRIVES", ("C=" + dir).c_str(), 1);
    Write("TAV.OVR", BuildOverlayImage({{ovrAboutText, "\x03Test"}, {ovrReleaseText, "T"}}));
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    FindStr.clear();
    ReplaceStr.clear();
    EditorFlags = efBackupFiles | efPromptOnReplace;
  }
  void TearDown() override {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ConfigRecord.SetDefaults();
    ClearCommandRoutines();
    ClearShellRoutines();
    EditorDialog = [](int, void*) -> uint16_t { return tv::cmCancel; };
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
    RegisterCalculatorStream();
    SetCommandRoutine(52000, [](uint16_t, void*) { OpenCalculator(); });
    InstallEditors();
    auto pathOf = [](void* info) { return *static_cast<const std::string*>(info); };
    SetCommandRoutine(58000, [pathOf](uint16_t, void* info) { OpenTextEditor(pathOf(info)); });
    SetCommandRoutine(62000, [pathOf](uint16_t, void* info) { OpenHexEditor(pathOf(info)); });
    SetViewerRoutine(RunFileViewer);
    SetSessionEndCheck(EditorsAgreeToEnd);
    AddLogOffRoutine(CloseEditorWindows);
  }
  std::string Read(const std::string& n) const {
    std::ifstream in(dir + "/" + n, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& n, const std::string& bytes) const {
    std::ofstream(dir + "/" + n, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& n) const { return std::filesystem::exists(dir + "/" + n); }
  unsigned Mode(const std::string& n) const {
    struct stat st {};
    ::stat((dir + "/" + n).c_str(), &st);
    return st.st_mode & 07777;
  }
  static TEditWindow* FrontEditor() {
    for (tv::TWindow* w : WindowCensus())
      if (auto* e = dynamic_cast<TEditWindow*>(w)) return e;
    return nullptr;
  }
  static THexWindow* FrontHex() {
    for (tv::TWindow* w : WindowCensus())
      if (auto* e = dynamic_cast<THexWindow*>(w)) return e;
    return nullptr;
  }
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  static int RowWith(tv::THeadless& h, const std::string& text) {
    for (int y = 0; y < 25; ++y)
      if (h.Row(y).find(text) != std::string::npos) return y;
    return -1;
  }
  std::string dir;
};
