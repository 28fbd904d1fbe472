/*
 * Advances a CRC-32 eight bytes per step with tables computed at compile time, then takes the last
 * 0 to 7 bytes singly. The raw register goes in and out, so data may be fed in pieces of any size.
 */
#include "install/crc32.h"

#include <array>

#include "platform/base/littleendian.h"

namespace {

// Eight tables, so that the main loop takes eight bytes per step.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  // Table k gives the effect of a byte followed by k zero bytes, so the first of eight bytes uses
  // table 7.
  for (uint32_t i = 0; i < 256; ++i)
    for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  return t;
}

constexpr CrcTables Tables = MakeTables();

}  // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* p, size_t n) {
  while (n >= 8) {
    uint32_t lo = crc ^ base::GetLong(p);
    uint32_t hi = base::GetLong(p + 4);
    crc = Tables[7][lo & 0xFF] ^ Tables[6][(lo >> 8) & 0xFF] ^ Tables[5][(lo >> 16) & 0xFF] ^
          Tables[4][lo >> 24] ^ Tables[3][hi & 0xFF] ^ Tables[2][(hi >> 8) & 0xFF] ^
          Tables[1][(hi >> 16) & 0xFF] ^ Tables[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) crc = Tables[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc;
}
