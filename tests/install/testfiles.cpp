/*
 * Locates the fixture archives and assembles ZIP files in memory. BuildZip makes one pass over the
 * members, appending each local header and its data to one string and the matching directory entry
 * to another. The directory then goes behind the data, followed by the end record that points back
 * to it.
 */
#include "testfiles.h"

#include <string>

std::string FixturePath(const std::string& name) {
  return std::string(TAV_SOURCE_DIR) + "/tests/fixtures/zip/" + name;
}

uint32_t TestCrc32(const std::string& data) {
  // Bitwise, independent of the table-driven code under test.
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    c ^= b;
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

namespace {
void Put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
}  // namespace

std::string BuildZip(const std::vector<TestMember>& members, const std::string& comment) {
  std::string zip, dir;
  const uint16_t time = 12 << 11 | 34 << 5 | 56 / 2, date = (2021 - 1980) << 9 | 3 << 5 | 12;
  for (const TestMember& m : members) {
    // A compressed member without a Size gets 0 in both headers.
    uint32_t size = m.Size ? m.Size : (m.Method == 0 ? uint32_t(m.Data.size()) : 0);
    uint32_t crc = m.Crc ? m.Crc : TestCrc32(m.Data);
    // Taken before the signature is appended: the directory entry must point at the start of this
    // local header.
    uint32_t offset = uint32_t(zip.size());
    zip += "PK\3\4";
    Put16(zip, m.VersionNeeded);
    Put16(zip, m.Flags);
    Put16(zip, m.Method);
    Put16(zip, time);
    Put16(zip, date);
    Put32(zip, crc);
    Put32(zip, uint32_t(m.Data.size()));
    Put32(zip, size);
    Put16(zip, uint16_t(m.Name.size()));
    Put16(zip, uint16_t(m.LocalExtra.size()));
    zip += m.Name + m.LocalExtra + m.Data;

    dir += "PK\1\2";
    Put16(dir, 10);
    Put16(dir, m.VersionNeeded);
    Put16(dir, m.Flags);
    Put16(dir, m.Method);
    Put16(dir, time);
    Put16(dir, date);
    Put32(dir, crc);
    Put32(dir, uint32_t(m.Data.size()));
    Put32(dir, size);
    Put16(dir, uint16_t(m.Name.size()));
    Put16(dir, 0);
    Put16(dir, 0);
    Put16(dir, 0);
    Put16(dir, 0);
    Put32(dir, 0);
    Put32(dir, offset);
    dir += m.Name;
  }
  uint32_t dirOffset = uint32_t(zip.size());
  zip += dir;
  zip += "PK\5\6";
  Put16(zip, 0);
  Put16(zip, 0);
  Put16(zip, uint16_t(members.size()));
  Put16(zip, uint16_t(members.size()));
  Put32(zip, uint32_t(dir.size()));
  Put32(zip, dirOffset);
  Put16(zip, uint16_t(comment.size()));
  zip += comment;
  return zip;
}
