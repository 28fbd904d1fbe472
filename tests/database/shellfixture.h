// The whole shell on the headless screen with a start folder of its own
// (mapped as drive C and made current), the databases plugged into its
// dispatch as main does it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/config.h"
#include "database/ui/dbroutines.h"
#include "database/ui/dbwindow.h"
#include "fileblock/fileblock.h"
#include "platform/views/views.h"
#include "shell/dispatch.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/shellroutines.h"
#include "shell/startdir.h"

class ShellWithDatabases : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // After the test has set ConfigRecord: TAV.CFG, the start-up, the routines.
  void Start();
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir + "/" + name); }
  // The built tavdb run in the start folder: its output (and exit code).
  std::string Tavdb(const std::string& args, int* rc = nullptr) const;

  // The database windows on the desktop, front first.
  static std::vector<DatabaseWindow*> Windows();
  static DatabaseWindow* Front();
  static std::string Shot(tv::THeadless& h) { return "\n" + h.Screen(); }
  static int RowWith(tv::THeadless& h, const std::string& text);
  static bool OnScreen(tv::THeadless& h, const std::string& text) { return RowWith(h, text) >= 0; }
  // Types text into the focused field (replacing it) and moves on with Tab.
  static void Type(tv::THeadless& h, const std::string& text);
  std::string dir;
};
