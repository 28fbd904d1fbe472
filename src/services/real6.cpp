// 6-byte real <-> double. Format table in real6.h.
#include "services/real6.h"

#include <cmath>

namespace {

constexpr int Bias = 129;
constexpr int FractionBits = 39;
// The leading 1 of the significand. It is not stored in the six bytes: RealFromBytes puts it back
// and RealToBytes masks it off.
constexpr std::uint64_t Hidden = std::uint64_t{1} << FractionBits;
constexpr std::uint64_t FractionMask = Hidden - 1;

// Expects exponent in 0..255 and fraction below Hidden; higher bits would be lost without notice.
void PutFields(std::uint8_t* bytes, int exponent, std::uint64_t fraction, bool negative) {
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 1; i <= 4; ++i) bytes[i] = static_cast<std::uint8_t>(fraction >> (8 * (i - 1)));
  bytes[5] = static_cast<std::uint8_t>(((fraction >> 32) & 0x7F) | (negative ? 0x80 : 0));
}

}  // namespace

double RealFromBytes(const std::uint8_t* bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 1; i <= 4; ++i) fraction |= std::uint64_t{bytes[i]} << (8 * (i - 1));
  fraction |= std::uint64_t{bytes[5] & 0x7Fu} << 32;
  // The significand is taken as a whole number, hence the extra FractionBits in the power. For 1.0
  // the exponent byte is 129 and the fraction 0: 2^39 * 2^(129 - 129 - 39) = 1.
  double magnitude =
      std::ldexp(static_cast<double>(Hidden | fraction), bytes[0] - Bias - FractionBits);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

bool RealToBytes(double value, std::uint8_t* bytes) {
  if (std::isnan(value)) {
    PutFields(bytes, 0, 0, false);
    return false;
  }
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);
  if (magnitude == 0.0) {
    PutFields(bytes, 0, 0, false);
    return true;
  }
  if (std::isinf(magnitude)) {
    PutFields(bytes, 255, FractionMask, negative);
    return false;
  }
  int e2 = 0;
  double m = std::frexp(magnitude, &e2);  // magnitude = m * 2^e2, 0.5 <= m < 1
  // frexp gives 0.5 <= m < 1 while the format counts from 1 up to 2, hence the -1. For 1.0, m is
  // 0.5 and e2 is 1, so the exponent is 129.
  int exponent = e2 - 1 + Bias;
  if (exponent < 1) {
    // Below the smallest real: round to 0 or to RealMin, whichever is nearer.
    if (magnitude > RealMin / 2) {
      // Exponent 1 with fraction 0 is RealMin itself. A magnitude of exactly half of it goes to 0
      // instead.
      PutFields(bytes, 1, 0, negative);
    } else {
      PutFields(bytes, 0, 0, false);
    }
    return true;
  }
  // The double's 53-bit significand, cut to 40 bits, half to even (in whole
  // numbers, so the result does not depend on the floating-point mode).
  auto wide = static_cast<std::uint64_t>(std::ldexp(m, 53));
  // 53 - 40 = 13 low bits are dropped, so Half is 4096 and rest runs from 0 to 8191.
  constexpr int Drop = 53 - (FractionBits + 1);
  std::uint64_t significand = wide >> Drop;
  std::uint64_t rest = wide & ((std::uint64_t{1} << Drop) - 1);
  constexpr std::uint64_t Half = std::uint64_t{1} << (Drop - 1);
  if (rest > Half || (rest == Half && (significand & 1))) ++significand;
  // Rounding up a significand of 40 one bits carries into a 41st bit. Halving it gives Hidden, and
  // the exponent makes up for it.
  if (significand == (Hidden << 1)) {
    significand = Hidden;
    ++exponent;
  }
  // Tested after the rounding, because the carry above can lift an exponent of 255 to 256.
  if (exponent > 255) {
    PutFields(bytes, 255, FractionMask, negative);
    return false;
  }
  PutFields(bytes, exponent, significand & FractionMask, negative);
  return true;
}

bool IsRealExact(double value) {
  if (!std::isfinite(value)) return false;
  Real6 r{};
  RealToBytes(value, r.data());
  // -0.0 counts as exact: it is stored as 0, and the two compare equal.
  return RealFromBytes(r.data()) == value;
}
