// BcdReal and signed 32-bit integers, for the calculator's hexadecimal mode.
#include "calc/bcdcells.h"
#include "calc/bcdreal.h"

using namespace bcdcells;

void BcdFromLong(std::int32_t n, BcdReal& result) {
  if (n == 0) {
    result = BcdZero();
    return;
  }
  // The magnitude in 64 bits, so that -2147483648 converts exactly.
  std::int64_t wide = n;
  std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
  std::uint8_t reversed[10];
  int count = 0;
  for (; magnitude != 0; magnitude /= 10)
    reversed[count++] = static_cast<std::uint8_t>(magnitude % 10);
  Cells cells = {};
  // The leading digit must land in cell 18, since a nonzero number needs d1 in 1..9: 255 fills
  // cells 18 to 16 with 2, 5, 5 and gets exponent 66, meaning 0.255 * 10^3.
  for (int i = 0; i < count; ++i) cells[18 - i] = reversed[count - 1 - i];
  Pack(cells, n < 0, 63 + count, result);
}

void BcdTrunc(BcdReal x, std::int32_t& result) {
  result = 0;
  if (BcdIsZero(x) || Exponent(x) <= 63) return;
  Cells cells;
  Unpack(x, cells);
  const int integerDigits = Exponent(x) - 63;
  std::int64_t magnitude = 0;
  for (int i = 0; i < integerDigits; ++i) {
    magnitude = magnitude * 10 + (i < BcdDigits ? cells[18 - i] : 0);
    // Testing after each digit keeps magnitude far inside 64 bits, although exponent 127 asks for
    // 64 digits. -2147483648 is refused too, because the sign is applied only afterwards.
    if (magnitude > 2147483647) {
      CalcError = true;
      result = 0;
      return;
    }
  }
  result = static_cast<std::int32_t>(BcdIsNegative(x) ? -magnitude : magnitude);
}
