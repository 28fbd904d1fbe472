// A fresh host folder mapped as drive C: for tests that write files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/dos/drives.h"

// Gives each test a new temporary folder, mapped as drive C: and made current. Read, Write and
// Exists take names relative to that folder and use the host's file functions directly, not the
// DOS layer, so a test can check from outside what the code under test did.
class DriveC : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavum-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    host = std::filesystem::canonical(tmpl).string();
    std::vector<dos::Drive> table;
    std::string error;
    ASSERT_TRUE(dos::ParseDriveTable("C=" + host, table, error)) << error;
    dos::SetDriveTable(table);
    dos::SetCurrentDrive('C');
  }
  void TearDown() override {
    // Leaves the folder before it is deleted, so that the process keeps a current directory that
    // exists.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::error_code ec;
    // A test may have taken rights away from the folder, and without them remove_all could not
    // empty it.
    std::filesystem::permissions(host, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(host, ec);
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(host + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(host + "/" + name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(host + "/" + name);
  }
  std::string host;
};
