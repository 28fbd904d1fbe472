// Slots, headers and the dirty mark shared by records and index pages.
#pragma once
#include <cstdint>

#include "fileblock/fileblock.h"

inline void PutLe32(unsigned char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  p[0] = static_cast<unsigned char>(u);
  p[1] = static_cast<unsigned char>(u >> 8);
  p[2] = static_cast<unsigned char>(u >> 16);
  p[3] = static_cast<unsigned char>(u >> 24);
}
inline std::int32_t GetLe32(const unsigned char* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t GetLe16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline void PutLe16u(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// Byte offset of slot n of an area: data slots are records, index slots pages.
std::int64_t SlotOffset(Fileblock fb, int area, std::int32_t slot);
// Hands out a slot, freed chain first. In journal mode only the first slot of
// a change may come from the chain: one before-image can restore one link.
bool AllocSlot(Fileblock fb, int area, std::int32_t& slot);
bool ReleaseSlot(Fileblock fb, int area, std::int32_t slot);
bool MarkDirty(Fileblock fb);
// Writes out the records held back by FbAddRecord; DropAppends forgets them
// (a rolled-back change).
bool FlushAppends(Fileblock fb);
void DropAppends(Fileblock fb);

// Header images (see the format tables in fileblock.cpp and btree.cpp).
void PackDataHeader(const Fileblock fb, std::uint8_t inUse, unsigned char* out);
void PackIndexHeader(const Area& a, unsigned char* out);
bool WriteDataHeader(Fileblock fb, std::uint8_t inUse);
bool WriteIndexHeader(Fileblock fb, int k);
bool WriteModifiedIndexHeaders(Fileblock fb);
// Range checks of header values read from a file.
bool DataHeaderSane(std::int32_t freeHead, std::int32_t freeCount, std::int32_t allocated, std::int32_t recLen);
bool IndexHeaderSane(const Area& a);
