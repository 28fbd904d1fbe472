// An index page, in memory and as stored (the layout is tabled in page.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

#include "fileblock/sizes.h"

namespace fb {

// The stored sizes: a page starts with Count and Child0, then its entries,
// each RecNo, Child, the key's length byte and KeyLen key bytes.
constexpr std::int32_t PageHeadSize = 6;
constexpr std::size_t PageChild0At = 2;
constexpr std::int32_t EntrySizeFor(int keyLen) { return 9 + keyLen; }
constexpr std::int32_t PageSizeFor(int keyLen) {
  return PageHeadSize + ItemsPerPage * EntrySizeFor(keyLen);
}
static_assert(PageSizeFor(1) == 626 && PageSizeFor(MaxKeyLen) == 2424);
// The key length a stored page size stands for; 0 when it stands for none.
int KeyLenForPageSize(std::int32_t pageSize);

struct PageEntry {
  std::int32_t RecNo = 0;
  std::int32_t Child = 0;
  std::uint8_t Len = 0;
  std::uint8_t Key[MaxKeyLen] = {};
};

// In memory entries are 1-based and one spare slot holds the entry being
// inserted into a full page.
struct Page {
  std::int16_t Count = 0;
  std::int32_t Child0 = 0;
  PageEntry Items[ItemsPerPage + 2];
  std::int32_t ChildAt(int i) const { return i == 0 ? Child0 : Items[i].Child; }
};

// Packs a page into its stored layout; returns the byte count, the part of
// the page that is written.
std::int32_t PackPage(const Page& pg, int keyLen, unsigned char* out);
// Unpacks and checks a stored page: count, key lengths, child links within
// 1..allocated, all or none of the children set. False: not a sound page.
bool UnpackPage(const unsigned char* in, int keyLen, std::int32_t allocated, Page& pg,
                bool requireCount);

}  // namespace fb
