// The whole shell on the headless screen in a start directory of its own
// (drive C), with the calculator and the editors plugged in as main does it.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "calc/ui/calculator.h"
#include "editor/ui/editors.h"
#include "platform/views/views.h"
#include "services/config.h"
#include "services/ui/broadcasts.h"
#include "support/shellstart.h"

class EditorShell : public shelltest::StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    FindStr.clear();
    ReplaceStr.clear();
    EditorFlags = efBackupFiles | efPromptOnReplace;
  }
  void TearDown() override {
    StartDirTest::TearDown();
    EditorDialog = [](int, void*) -> uint16_t { return tv::cmCancel; };
  }
  // After the test has set ConfigRecord: the start-up, the routines.
  void Start() {
    StartWithConfig();
    RegisterCalculatorStream();
    SetCommandRoutine(cmCalculator, [](uint16_t, void*) { OpenCalculator(); });
    InstallEditors();
    auto pathOf = [](void* info) { return *static_cast<const std::string*>(info); };
    SetCommandRoutine(cmTextEditor,
                      [pathOf](uint16_t, void* info) { OpenTextEditor(pathOf(info)); });
    SetCommandRoutine(cmHexEditor, [pathOf](uint16_t, void* info) { OpenHexEditor(pathOf(info)); });
    SetViewerRoutine(RunFileViewer);
    SetSessionEndCheck(EditorsAgreeToEnd);
    AddLogOffRoutine(CloseEditorWindows);
  }
  std::string Read(const std::string& n) const { return ReadBytes(dir + "/" + n); }
  void Write(const std::string& n, const std::string& bytes) const {
    WriteBytes(dir + "/" + n, bytes);
  }
  bool Exists(const std::string& n) const { return HostExists(dir + "/" + n); }
  unsigned Mode(const std::string& n) const {
    struct stat st {};
    ::stat((dir + "/" + n).c_str(), &st);
    return st.st_mode & 07777;
  }
  template <typename W>
  static W* Front() {
    for (tv::TWindow* w : WindowCensus())
      if (auto* e = dynamic_cast<W*>(w)) return e;
    return nullptr;
  }
  static TEditWindow* FrontEditor() { return Front<TEditWindow>(); }
  static THexWindow* FrontHex() { return Front<THexWindow>(); }
  std::string dir;  // the start directory, drive C:
};
