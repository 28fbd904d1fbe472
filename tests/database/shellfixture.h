// The whole shell on the headless screen in a start directory of its own,
// with the databases plugged into its dispatch as main does it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/ui/dbroutines.h"
#include "database/ui/dbwindow.h"
#include "fileblock/fileblock.h"
#include "fileblock/filelayer.h"
#include "platform/views/views.h"
#include "services/ui/broadcasts.h"
#include "support/shellstart.h"

class ShellWithDatabases : public shelltest::StartDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // After the test has set ConfigRecord: TAV.CFG, the start-up, the routines.
  void Start();
  std::string Read(const std::string& n) const { return ReadBytes(dir + "/" + n); }
  void Write(const std::string& n, const std::string& bytes) const {
    WriteBytes(dir + "/" + n, bytes);
  }
  bool Exists(const std::string& n) const { return HostExists(dir + "/" + n); }
  // A database's files gone, for a case that starts afresh.
  void RemoveDatabase(const std::string& name) const {
    for (const char* ext : {".DB3", ".IX", ".DIA"}) std::filesystem::remove(dir + "/" + name + ext);
  }
  // The built tavdb run in the start folder: what it printed.
  std::string Tavdb(const std::string& args) const {
    return RunTool("cd '" + dir + "' && '" TAV_BINARY_DIR "/tavdb' " + args + " 2>&1");
  }

  // The database windows on the desktop, front first.
  static std::vector<DatabaseWindow*> Windows();
  static DatabaseWindow* Front();
  static bool OnScreen(tv::THeadless& h, const std::string& text) { return RowWith(h, text) >= 0; }
  std::string dir;  // the start directory, drive C:
};
