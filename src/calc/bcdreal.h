// BcdReal: the calculator's decimal number, 18 significant digits, so that
// decimal fractions typed by the user are held exactly and every result is
// rounded in decimal.
//
// Ten bytes:
//   offset  size  meaning
//   0       1     bit 7 sign (1 = negative); bits 0-6 exponent e, 1..127;
//                 a byte 0 of 0 is the value zero (no sign, digits ignored)
//   1       9     18 packed decimal digits, least significant pair first:
//                 byte 1 bits 0-3 the lowest digit, byte 9 bits 4-7 the top
// Value = (-1)^sign * 0.d1 d2 ... d18 * 10^(e - 63); d1 is 1..9 when not zero.
//
// Overflow (exponent of 128 or more, a zero divisor, an integer out of range)
// sets CalcError and leaves an undefined result; nothing here clears it.
// Underflow gives zero silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct BcdReal {
  std::uint8_t Bytes[10];
};
static_assert(sizeof(BcdReal) == 10);
static_assert(offsetof(BcdReal, Bytes) == 0);

inline constexpr int BcdDigits = 18;

extern bool CalcError;

// The constant zero: ten zero bytes.
BcdReal BcdZero();
bool BcdIsZero(const BcdReal& x);
bool BcdIsNegative(const BcdReal& x);  // false for every zero

void BcdAdd(BcdReal a, BcdReal b, BcdReal& result);
void BcdSub(BcdReal a, BcdReal b, BcdReal& result);
void BcdMul(BcdReal a, BcdReal b, BcdReal& result);
// Callers test b for zero first; a zero b sets CalcError.
void BcdDiv(BcdReal a, BcdReal b, BcdReal& result);
bool BcdEqual(BcdReal a, BcdReal b);

// Reads a number from text. Returns 0 on success, otherwise the 1-based index
// of the first character that could not be used (result is then zero).
std::uint16_t BcdVal(const std::string& text, BcdReal& result);

// Fixed-point text of x with `decimals` places (rounded half up), right
// aligned in `width` columns (never cut to it), at most 255 characters.
void BcdStrFixed(BcdReal x, int width, int decimals, std::string& text);

void BcdFromLong(std::int32_t n, BcdReal& result);
// The integer part, truncated toward zero; |x| above 2147483647 sets CalcError.
void BcdTrunc(BcdReal x, std::int32_t& result);
