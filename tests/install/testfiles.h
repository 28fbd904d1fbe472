// Helpers of the installer tests: the ZIP fixtures, small ZIP archives built
// member by member, and a drive table read from a settings file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/files.h"

std::string FixturePath(const std::string& name);  // tests/fixtures/zip/name

// The drive table as LoadDriveTable reads it again: from settingsFile only,
// never from the environment or the host's own settings.
struct DriveSettingsFile {
  explicit DriveSettingsFile(const std::string& settingsFile)
      : NoTable("TAV_DRIVES", nullptr), File("TAV_DRIVES_FILE", settingsFile.c_str()) {}
  ScopedEnv NoTable, File;
};

struct TestMember {
  std::string Name;
  std::string Data;  // compressed bytes as stored
  uint16_t Method = 0;
  uint16_t Flags = 0;
  uint32_t Size = 0;  // uncompressed; for stored, Data.size() when 0
  uint32_t Crc = 0;   // computed from Data for stored when 0
  uint16_t VersionNeeded = 10;
  std::string LocalExtra;  // extra field in the local header only
};

// A ZIP archive of these members, with an optional archive comment.
std::string BuildZip(const std::vector<TestMember>& members, const std::string& comment = "");

uint32_t TestCrc32(const std::string& data);
