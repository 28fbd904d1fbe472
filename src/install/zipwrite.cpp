// WriteZipArchive: local headers with the data, the central directory and
// the end record, in the layout extract.cpp reads (version 1.0 members, no
// extra fields, no data descriptors).
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "install/crc32.h"
#include "install/zipwrite.h"

namespace {

constexpr uint16_t VersionNeeded = 10;
constexpr uint16_t VersionMadeBy = 3 << 8 | 10;  // Unix, 1.0: the mode travels in the attributes

void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// DOS date (high word) and time (low word) of a local time.
uint32_t DosStamp(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  if (tm.tm_year < 80) return (0u << 9 | 1u << 5 | 1u) << 16;
  uint32_t date = uint32_t(tm.tm_year - 80) << 9 | uint32_t(tm.tm_mon + 1) << 5 | uint32_t(tm.tm_mday);
  uint32_t time = uint32_t(tm.tm_hour) << 11 | uint32_t(tm.tm_min) << 5 | uint32_t(tm.tm_sec / 2);
  return date << 16 | time;
}

}  // namespace

bool WriteZipArchive(const std::string& path, const std::vector<ZipInput>& members,
                     std::string& error) {
  std::string zip, directory;
  for (const ZipInput& m : members) {
    if (m.Data.size() > 0xFFFFFFFFu || m.Name.size() > 0xFFFF) {
      error = m.Name + " is too large for the archive";
      return false;
    }
    std::string packed = ShrinkBytes(m.Data);
    uint16_t method = 1;
    if (packed.size() >= m.Data.size()) {
      packed = m.Data;
      method = 0;
    }
    uint32_t crc = Crc32Of(reinterpret_cast<const uint8_t*>(m.Data.data()), m.Data.size());
    uint32_t stamp = DosStamp(m.ModTime);
    uint32_t offset = uint32_t(zip.size());
    auto common = [&](std::string& s) {
      Put16(s, 0);  // flags
      Put16(s, method);
      Put16(s, stamp & 0xFFFF);
      Put16(s, stamp >> 16);
      Put32(s, crc);
      Put32(s, uint32_t(packed.size()));
      Put32(s, uint32_t(m.Data.size()));
      Put16(s, uint16_t(m.Name.size()));
      Put16(s, 0);  // extra field
    };
    zip += "PK\3\4";
    Put16(zip, VersionNeeded);
    common(zip);
    zip += m.Name;
    zip += packed;

    directory += "PK\1\2";
    Put16(directory, VersionMadeBy);
    Put16(directory, VersionNeeded);
    common(directory);
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, (m.UnixMode | 0100000u) << 16);
    Put32(directory, offset);
    directory += m.Name;
  }
  uint32_t directoryOffset = uint32_t(zip.size());
  zip += directory;
  zip += "PK\5\6";
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, uint16_t(members.size()));
  Put16(zip, uint16_t(members.size()));
  Put32(zip, uint32_t(directory.size()));
  Put32(zip, directoryOffset);
  Put16(zip, 0);

  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
  ok = f && std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
  }
  return ok;
}
