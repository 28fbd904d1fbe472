// Small helpers of the file manager's tests: trees from paths, and host
// folders mapped as drives.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "filemgr/dircollection.h"
#include "platform/dos/drives.h"

// A node named name below the node of parentPath.
inline TDirNode Node(const TDirCollection& t, const std::string& parentPath, const std::string& name) {
  TDirNode n;
  n.Parent = t.IndexOf(parentPath);
  n.Name.Set(name);
  return n;
}

// A tree holding these paths and every directory above them; marks on the
// first root.
inline TDirCollection TreeOf(std::initializer_list<std::string> paths) {
  TDirCollection t;
  for (const std::string& path : paths) {
    std::string sofar;
    std::size_t at = 0;
    while (at <= path.size()) {
      std::size_t next = path.find('\\', at);
      if (next == std::string::npos) next = path.size();
      std::string name = path.substr(at, next - at);
      std::string parent = sofar;
      sofar = sofar.empty() ? name : sofar + "\\" + name;
      if (t.IndexOf(sofar) < 0) {
        TDirNode n = parent.empty() ? TDirNode{} : Node(t, parent, name);
        n.Name.Set(name);
        t.Insert(n);
      }
      at = next + 1;
    }
  }
  t.Home = t.Origin = t.Target = t.Count() > 0 ? 0 : -1;
  return t;
}

// Host folders mapped as drives (C first), removed afterwards.
class TempDrives : public ::testing::Test {
 protected:
  void MapDrives(const std::string& letters) {
    std::string table;
    for (char letter : letters) {
      std::string tmpl = (std::filesystem::temp_directory_path() / "tavfm-XXXXXX").string();
      ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
      std::string host = std::filesystem::canonical(tmpl).string();
      hosts_.push_back(host);
      table += std::string(1, letter) + "=" + host + ";";
    }
    std::vector<dos::Drive> drives;
    std::string error;
    ASSERT_TRUE(dos::ParseDriveTable(table, drives, error)) << error;
    dos::SetDriveTable(drives);
    dos::SetCurrentDrive(letters[0]);
  }
  void SetUp() override { MapDrives("C"); }
  void TearDown() override {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    for (const std::string& h : hosts_) {
      std::error_code ec;
      for (auto& e : std::filesystem::recursive_directory_iterator(h, ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
      std::filesystem::remove_all(h, ec);
    }
    hosts_.clear();
  }
  // The host folder of drive C (or of the n-th drive mapped).
  const std::string& Host(std::size_t n = 0) const { return hosts_[n]; }
  std::string At(const std::string& rel, std::size_t n = 0) const { return Host(n) + "/" + rel; }
  void Write(const std::string& rel, const std::string& bytes, std::size_t n = 0) const {
    std::filesystem::create_directories(std::filesystem::path(At(rel, n)).parent_path());
    std::ofstream(At(rel, n), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& rel, std::size_t n = 0) const {
    std::ifstream in(At(rel, n), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& rel, std::size_t n = 0) const {
    return std::filesystem::exists(At(rel, n));
  }
  void MakeDirs(const std::string& rel, std::size_t n = 0) const {
    std::filesystem::create_directories(At(rel, n));
  }

 private:
  std::vector<std::string> hosts_;
};

// The standard output of a shell command line.
inline std::string ShellOutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

inline std::vector<std::string> SplitLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return lines;
}
