// The working form of a BcdReal: one decimal digit per cell. Cell 0 is the
// guard digit below the lowest stored digit, cells 1..18 the stored digits
// from the least significant up, cell 19 the carry above the top digit.
// Private to the calculator engine.
#pragma once

#include "calc/bcdreal.h"

namespace bcdcells {

inline constexpr int CellCount = 20;
using Cells = std::uint8_t[CellCount];

inline int Exponent(const BcdReal& x) { return x.Bytes[0] & 0x7F; }

inline void Unpack(const BcdReal& x, Cells cells) {
  cells[0] = 0;
  for (int i = 0; i < 9; ++i) {
    cells[1 + 2 * i] = x.Bytes[1 + i] & 0x0F;
    cells[2 + 2 * i] = x.Bytes[1 + i] >> 4;
  }
  cells[19] = 0;
}

// Packs cells 1..18 with the sign and an exponent the caller has checked.
inline void Pack(const Cells cells, bool negative, int exponent, BcdReal& x) {
  x.Bytes[0] = static_cast<std::uint8_t>((negative ? 0x80 : 0) | exponent);
  for (int i = 0; i < 9; ++i)
    x.Bytes[1 + i] = static_cast<std::uint8_t>(cells[1 + 2 * i] | (cells[2 + 2 * i] << 4));
}

}  // namespace bcdcells

namespace bcdcells {

// The 18 digits as one integer (below 10^18), and back.
inline std::uint64_t Mantissa(const BcdReal& x) {
  std::uint64_t m = 0;
  for (int i = 9; i >= 1; --i) m = m * 100 + (x.Bytes[i] >> 4) * 10 + (x.Bytes[i] & 0x0F);
  return m;
}

inline void PackMantissa(std::uint64_t m, bool negative, int exponent, BcdReal& x) {
  x.Bytes[0] = static_cast<std::uint8_t>((negative ? 0x80 : 0) | exponent);
  for (int i = 1; i <= 9; ++i, m /= 100) {
    unsigned pair = static_cast<unsigned>(m % 100);
    x.Bytes[i] = static_cast<std::uint8_t>(((pair / 10) << 4) | (pair % 10));
  }
}

}  // namespace bcdcells
