// The databases' files on a scratch drive C: (made current), the record
// manager started, and the typing of field texts into records.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/kinds.h"
#include "fileblock/fileblock.h"
#include "fileblock/filelayer.h"
#include "services/config.h"
#include "support/files.h"
#include "support/scratchdrives.h"

class DatabaseDir : public ScratchDrives {
 protected:
  void SetUp() override {
    ScratchDrives::SetUp();
    std::filesystem::current_path(Root);
    ConfigRecord.SetDefaults();
    FbInit();
    PagestackInit();
    LockWaitPauseMs = 1;
    LockWaitRounds = 30;
  }
  void TearDown() override {
    FbCloseAll();
    PagestackRelease();
    fb::Faults = nullptr;
    ConfigRecord.SetDefaults();
    ScratchDrives::TearDown();
  }
  // The built tavdb run in C:'s folder: what it printed (stdout and stderr).
  std::string Tavdb(const std::string& args) const {
    return RunTool("cd '" + Root + "' && '" TAV_BINARY_DIR "/tavdb' " + args + " 2>&1");
  }
  static constexpr const char* StartDir = "C:\\";
};

// Puts a typed text into a field of a record as the form would store it.
void Put(const Database& db, std::vector<std::uint8_t>& record, const std::string& label,
         const std::string& text);
std::string Text(const Database& db, const std::vector<std::uint8_t>& record,
                 const std::string& label);
