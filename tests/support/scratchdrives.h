// A scratch folder per test with two drives in it: C: (made current) and D:.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "support/files.h"

class ScratchDrives : public ::testing::Test {
 protected:
  std::string Base;   // the scratch folder, for what a test keeps beside the drives
  std::string Root;   // host folder of C:
  std::string Other;  // host folder of D:

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavdrvXXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    Base = std::filesystem::canonical(tmpl).string();
    Root = Base + "/c";
    Other = Base + "/d";
    std::filesystem::create_directory(Root);
    std::filesystem::create_directory(Other);
    std::string err;
    std::vector<dos::Drive> drives;
    ASSERT_TRUE(dos::ParseDriveTable("C=" + Root + ";D=" + Other, drives, err)) << err;
    dos::SetDriveTable(drives);
    ASSERT_TRUE(dos::SetCurrentDrive('C'));
  }
  void TearDown() override {
    // The DOS layer keeps the host's current directory in here; a test may
    // have taken the owner's rights away somewhere.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    for (auto it = fs::recursive_directory_iterator(Base, ec); !ec && it != fs::end(it);
         it.increment(ec))
      if (it->is_directory(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(Base, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(Base, ec);
  }

  // Files and folders by their path below C:'s folder.
  std::string Read(const std::string& rel) const { return ReadBytes(Root + "/" + rel); }
  void Write(const std::string& rel, const std::string& bytes = "x") const {
    WriteBytes(Root + "/" + rel, bytes);
  }
  bool Exists(const std::string& rel) const { return HostExists(Root + "/" + rel); }
  void MakeDir(const std::string& rel) const {
    std::filesystem::create_directory(Root + "/" + rel);
  }
};
