// Host files, scratch folders, the environment and outside tools, for every
// test folder (the fixtures beside this file build on them).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

std::string ReadBytes(const std::filesystem::path& path);  // "" when it cannot be read
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// True for anything at the path, a dangling symbolic link too.
bool HostExists(const std::filesystem::path& path);
std::vector<std::string> ListFolder(const std::string& folder);  // sorted names
std::string RunTool(const std::string& command);                 // its standard output
// The same, with the command's exit code (-1 when it did not end normally).
std::string RunTool(const std::string& command, int& exitCode);
bool HaveTool(const char* name);

// A fresh empty folder, removed with everything in it at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& Path() const { return Dir; }
  std::string operator/(const std::string& name) const { return Dir + "/" + name; }

 private:
  std::string Dir;
};

// Sets (or, for nullptr, removes) an environment variable until the end of
// the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string Name, Saved;
  bool WasSet;
};
