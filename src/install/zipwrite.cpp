// WriteZipArchive: local headers with the data, the central directory and
// the end record, in the layout extract.cpp reads (version 1.0 members, no
// extra fields, no data descriptors).
#include "install/zipwrite.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "install/crc32.h"
#include "platform/base/dostime.h"
#include "platform/base/littleendian.h"

namespace {

constexpr uint16_t VersionNeeded = 10;
constexpr uint16_t VersionMadeBy = 3 << 8 | 10;  // Unix, 1.0: the mode travels in the attributes

}  // namespace

// Builds the whole archive in memory: zip takes each local header with its data while directory
// collects the matching central entries. The disk is touched only after the last member, so a
// refused member leaves an existing file at path as it was.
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
    // A tie counts as no gain. An empty member is thus always stored, since no packed size is
    // below 0.
    if (packed.size() >= m.Data.size()) {
      packed = m.Data;
      method = 0;
    }
    uint32_t crc = Crc32Of(reinterpret_cast<const uint8_t*>(m.Data.data()), m.Data.size());
    uint32_t stamp = base::PackDosTime(m.ModTime);
    // Taken before this member's header is appended, as the central entry must point at its first
    // byte.
    uint32_t offset = uint32_t(zip.size());
    auto common = [&](std::string& s) {
      base::AppendWord(s, 0);  // flags
      base::AppendWord(s, method);
      base::AppendWord(s, stamp & 0xFFFF);
      base::AppendWord(s, stamp >> 16);
      base::AppendLong(s, crc);
      base::AppendLong(s, uint32_t(packed.size()));
      base::AppendLong(s, uint32_t(m.Data.size()));
      base::AppendWord(s, uint16_t(m.Name.size()));
      base::AppendWord(s, 0);  // extra field
    };
    zip += "PK\3\4";
    base::AppendWord(zip, VersionNeeded);
    common(zip);
    zip += m.Name;
    zip += packed;

    directory += "PK\1\2";
    base::AppendWord(directory, VersionMadeBy);
    base::AppendWord(directory, VersionNeeded);
    common(directory);
    base::AppendWord(directory, 0);  // comment
    base::AppendWord(directory, 0);  // disk
    base::AppendWord(directory, 0);  // internal attributes
    // The high word holds the Unix mode with the regular-file bit: 0644 becomes 0100644, which is
    // 0x81A4, and the field 0x81A40000.
    base::AppendLong(directory, (m.UnixMode | 0100000u) << 16);
    base::AppendLong(directory, offset);
    directory += m.Name;
  }
  // Must be read before the directory is appended; afterwards the size would lie past its start.
  uint32_t directoryOffset = uint32_t(zip.size());
  zip += directory;
  zip += "PK\5\6";
  base::AppendWord(zip, 0);
  base::AppendWord(zip, 0);
  base::AppendWord(zip, uint16_t(members.size()));
  base::AppendWord(zip, uint16_t(members.size()));
  base::AppendLong(zip, uint32_t(directory.size()));
  base::AppendLong(zip, directoryOffset);
  base::AppendWord(zip, 0);

  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(zip.data(), 1, zip.size(), f) == zip.size();
  // Closes the file even after a short write, because ok is tested last; a failed close counts
  // too, since buffered bytes may reach the disk only then.
  ok = f && std::fclose(f) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    error = "cannot write " + path;
  }
  return ok;
}
