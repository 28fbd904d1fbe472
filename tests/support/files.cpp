/*
 * Reads and writes whole host files, runs shell commands, and ties a temporary folder or an
 * environment variable to the lifetime of an object. ScratchDir makes its folder in the
 * constructor and deletes it in the destructor, and ScopedEnv puts the old value back in the same
 * way. The one-argument RunTool forwards to the other and drops the exit code.
 */
#include "support/files.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // The directory iterator gives names in no set order, so they are sorted to compare equal from
  // run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::string RunTool(const std::string& command) {
  int exitCode = 0;
  return RunTool(command, exitCode);
}

std::string RunTool(const std::string& command, int& exitCode) {
  std::string out;
  exitCode = -1;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 65536> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // Reached only after the output is read to its end: pclose waits for the command, which could
  // itself be waiting on a full pipe.
  int status = pclose(p);
  if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  return out;
}

bool HostExists(const std::filesystem::path& path) {
  // symlink_status looks at the link itself, and with ec an error gives false instead of an
  // exception.
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

ScratchDir::ScratchDir() {
  std::string t = std::filesystem::temp_directory_path().string() + "/tavtestXXXXXX";
  // mkdtemp writes the real name over the six X's in t, so Dir is taken from t afterwards.
  if (!mkdtemp(t.data())) throw std::runtime_error("mkdtemp");
  Dir = t;
}

ScratchDir::~ScratchDir() {
  // The DOS layer keeps the host's current directory at the DOS one, which
  // may lie in here; the tools run later need one that exists.
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  // The added slash keeps out a sibling folder whose name merely begins with Dir's.
  if (!ec && (cwd == Dir || cwd.starts_with(Dir + "/")))
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
  std::filesystem::remove_all(Dir, ec);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : Name(name) {
  // The old value is copied before setenv, which may invalidate the pointer. WasSet tells an empty
  // variable from an absent one.
  const char* old = std::getenv(name);
  WasSet = old != nullptr;
  if (old) Saved = old;
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (WasSet)
    setenv(Name.c_str(), Saved.c_str(), 1);
  else
    unsetenv(Name.c_str());
}
