// Small helpers of the file manager's tests: trees from paths, and the
// scratch drives by number.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "filemgr/dircollection.h"
#include "support/files.h"
#include "support/scratchdrives.h"

// A node named name below the node of parentPath.
inline TDirNode Node(const TDirCollection& t, const std::string& parentPath,
                     const std::string& name) {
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

// The scratch drives C: and D:, reached by number (0 for C:, 1 for D:).
class TempDrives : public ScratchDrives {
 protected:
  const std::string& Host(std::size_t n = 0) const { return n == 0 ? Root : Other; }
  std::string At(const std::string& rel, std::size_t n = 0) const { return Host(n) + "/" + rel; }
  void Write(const std::string& rel, const std::string& bytes, std::size_t n = 0) const {
    std::filesystem::create_directories(std::filesystem::path(At(rel, n)).parent_path());
    WriteBytes(At(rel, n), bytes);
  }
  std::string Read(const std::string& rel, std::size_t n = 0) const {
    return ReadBytes(At(rel, n));
  }
  bool Exists(const std::string& rel, std::size_t n = 0) const { return HostExists(At(rel, n)); }
  void MakeDirs(const std::string& rel, std::size_t n = 0) const {
    std::filesystem::create_directories(At(rel, n));
  }
};
