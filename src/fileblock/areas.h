// Slots, headers and the dirty mark shared by records and index pages.
#pragma once
#include <cstdint>

#include "fileblock/fileblock.h"
#include "platform/base/littleendian.h"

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
