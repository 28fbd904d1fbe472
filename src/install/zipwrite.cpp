// WriteZipArchive: local headers with the data, the central directory and
// the end record, in the layout extract.cpp reads (version 1.0 members, no
// extra fields, no data descriptors).
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "install/crc32.h"
#include "install/zipwrite.h"
#include "platform/stream/littleendian.h"

namespace {

constexpr uint16_t VersionNeeded = 10;
constexpr uint16_t VersionMadeBy = 3 << 8 | 10;  // Unix, 1.0: the mode travels in the attributes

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
      tv::AppendWord(s, 0);  // flags
      tv::AppendWord(s, method);
      tv::AppendWord(s, stamp & 0xFFFF);
      tv::AppendWord(s, stamp >> 16);
      tv::AppendLong(s, crc);
      tv::AppendLong(s, uint32_t(packed.size()));
      tv::AppendLong(s, uint32_t(m.Data.size()));
      tv::AppendWord(s, uint16_t(m.Name.size()));
      tv::AppendWord(s, 0);  // extra field
    };
    zip += "PK\3\4";
    tv::AppendWord(zip, VersionNeeded);
    common(zip);
    zip += m.Name;
    zip += packed;

    directory += "PK\1\2";
    tv::AppendWord(directory, VersionMadeBy);
    tv::AppendWord(directory, VersionNeeded);
    common(directory);
    tv::AppendWord(directory, 0);  // comment
    tv::AppendWord(directory, 0);  // disk
    tv::AppendWord(directory, 0);  // internal attributes
    tv::AppendLong(directory, (m.UnixMode | 0100000u) << 16);
    tv::AppendLong(directory, offset);
    directory += m.Name;
  }
  uint32_t directoryOffset = uint32_t(zip.size());
  zip += directory;
  zip += "PK\5\6";
  tv::AppendWord(zip, 0);
  tv::AppendWord(zip, 0);
  tv::AppendWord(zip, uint16_t(members.size()));
  tv::AppendWord(zip, uint16_t(members.size()));
  tv::AppendLong(zip, uint32_t(directory.size()));
  tv::AppendLong(zip, directoryOffset);
  tv::AppendWord(zip, 0);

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
