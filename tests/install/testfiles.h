// Helpers of the installer tests: scratch folders, whole files, small ZIP
// archives built member by member, and runs of outside tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string FixturePath(const std::string& name);  // tests/fixtures/zip/name
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<std::string> ListFolder(const std::string& folder);  // sorted names
std::string RunTool(const std::string& command);  // its standard output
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

// The drive table as LoadDriveTable reads it again: from settingsFile only,
// never from the environment or the host's own settings.
struct DriveSettingsFile {
  explicit DriveSettingsFile(const std::string& settingsFile)
      : NoTable("TAV_DRIVES", nullptr), File("TAV_DRIVES_FILE", settingsFile.c_str()) {}
  ScopedEnv NoTable, File;
};

struct TestMember {
  std::string Name;
  std::string Data;        // compressed bytes as stored
  uint16_t Method = 0;
  uint16_t Flags = 0;
  uint32_t Size = 0;        // uncompressed; for stored, Data.size() when 0
  uint32_t Crc = 0;         // computed from Data for stored when 0
  uint16_t VersionNeeded = 10;
  std::string LocalExtra;   // extra field in the local header only
};

// A ZIP archive of these members, with an optional archive comment.
std::string BuildZip(const std::vector<TestMember>& members, const std::string& comment = "");

uint32_t TestCrc32(const std::string& data);
