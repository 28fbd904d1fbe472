// Little-endian fields of the stored formats: 16-bit words and 32-bit longs
// taken from and put into byte buffers one byte at a time, so neither the
// host's byte order nor a struct layout ever reaches a file.
#pragma once

#include <cstdint>
#include <string>

namespace base {

inline uint16_t GetWord(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

inline uint32_t GetLong(const void* at) {
  const auto* p = static_cast<const uint8_t*>(at);
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A signed long (two's complement).
inline int32_t GetLongInt(const void* at) { return static_cast<int32_t>(GetLong(at)); }

inline void PutWord(void* at, uint16_t v) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLong(void* at, uint32_t v) {
  auto* p = static_cast<uint8_t*>(at);
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// The same added to the end of a byte string.
inline void AppendWord(std::string& s, uint16_t v) {
  s += static_cast<char>(v);
  s += static_cast<char>(v >> 8);
}

inline void AppendLong(std::string& s, uint32_t v) {
  AppendWord(s, static_cast<uint16_t>(v));
  AppendWord(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace base
