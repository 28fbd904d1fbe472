// A start directory of its own (a temporary folder mapped as drive C), the
// record manager started, and small forms for the tests.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/config.h"
#include "database/database.h"
#include "database/kinds.h"
#include "fileblock/fileblock.h"
#include "platform/dos/drives.h"

class DatabaseDir : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavdb-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    host = std::filesystem::canonical(tmpl).string();
    std::vector<dos::Drive> table;
    std::string error;
    ASSERT_TRUE(dos::ParseDriveTable("C=" + host, table, error)) << error;
    dos::SetDriveTable(table);
    dos::SetCurrentDrive('C');
    std::filesystem::current_path(host);
    ConfigRecord.SetDefaults();
    FbInit();
    PagestackInit();
    LockWaitPauseMs = 1;
  }
  void TearDown() override {
    FbCloseAll();
    PagestackRelease();
    FbFaults = nullptr;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ec;
    std::filesystem::remove_all(host, ec);
    ConfigRecord.SetDefaults();
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(host + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(host + "/" + name); }
  // Runs the built tavdb in the folder; its standard output.
  std::string Tavdb(const std::string& args, int* rc = nullptr) const;
  std::string host;
  static constexpr const char* StartDir = "C:\\";
};

// Puts a typed text into a field of a record as the form would store it.
void Put(const Database& db, std::vector<std::uint8_t>& record, const std::string& label,
         const std::string& text);
std::string Text(const Database& db, const std::vector<std::uint8_t>& record, const std::string& label);
