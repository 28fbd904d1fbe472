#pragma once
// The 6-byte binary real in which records store dates, times and numbers.
//
// | byte | meaning                                                         |
// |------|-----------------------------------------------------------------|
// | 0    | exponent, bias 129; 0 means the value 0 (other bytes ignored)   |
// | 1..4 | fraction bits 0..31 (least significant first)                   |
// | 5    | bits 0..6: fraction bits 32..38; bit 7: sign (1 = negative)     |
//
// value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129)
// A 40-bit significand, so every real converts to a double exactly.
#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr std::size_t RealSize = 6;
using Real6 = std::array<std::uint8_t, RealSize>;
static_assert(sizeof(Real6) == 6, "a stored real occupies 6 bytes");

// Largest magnitude a real holds: (2 - 2^-39) * 2^126.
inline constexpr double RealMax = 0x1.fffffffffep+126;
// Smallest non-zero magnitude: 2^-128 (there are no denormals).
inline constexpr double RealMin = 0x1p-128;

// The exact value of the real at bytes[0..5].
double RealFromBytes(const std::uint8_t* bytes);
// Writes the real nearest to value (ties to even). Values too small for a real
// become 0. NaN and magnitudes beyond RealMax cannot be stored: the bytes get
// 0 (NaN) or the largest real of that sign, and the result is false.
bool RealToBytes(double value, std::uint8_t* bytes);

inline double DecodeReal(const Real6& r) { return RealFromBytes(r.data()); }
inline Real6 EncodeReal(double value) {
  Real6 r{};
  RealToBytes(value, r.data());
  return r;
}
// The value a double becomes once stored as a real and read back.
inline double RoundToReal(double value) { return DecodeReal(EncodeReal(value)); }
// True when value is stored without change.
bool IsRealExact(double value);
