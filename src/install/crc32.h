// The standard CRC-32 of ZIP members (reflected polynomial EDB88320h, initial
// value FFFFFFFFh, final complement).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t Crc32Init = 0xFFFFFFFFu;

// Adds data to a running CRC (start with Crc32Init, complement at the end).
uint32_t Crc32Update(uint32_t crc, const uint8_t* data, size_t size);

inline uint32_t Crc32Of(const uint8_t* data, size_t size) {
  return ~Crc32Update(Crc32Init, data, size);
}
