// Method 1, shrink: LZW with codes of 9 to 13 bits and 8192 table entries.
// Code 256 is followed by 1 (widen the code by one bit) or 2 (partial clear:
// every entry that is no other entry's prefix becomes free). New entries take
// the lowest free code above 256; while the table is full none are added.
// The entry a code makes (the previous string and this one's first byte) may
// already be part of this very string: always when the code is the new entry
// itself, and after a partial clear also deeper in its prefixes (an entry
// made right after the clear stands on a freed code that is given again now).
// Its first byte is then the previous string's, so it is made before the
// string is spelled.
#include <memory>

#include "install/memberio.h"

namespace {

constexpr uint16_t TableSize = 8192;
constexpr uint16_t FirstFree = 257;
constexpr uint16_t Free = 0xFFFF;  // prefix of an unused entry
constexpr int MaxCodeSize = 13;

struct ShrinkTables {
  uint16_t Prefix[TableSize + 1];
  uint8_t Suffix[TableSize + 1];
  uint8_t Stack[TableSize + 1];  // a string, last byte first; flags during a clear
};

void PartialClear(ShrinkTables& t) {
  uint8_t* isPrefix = t.Stack;
  std::memset(isPrefix, 0, TableSize);
  for (uint32_t c = FirstFree; c < TableSize; ++c)
    if (t.Prefix[c] != Free && t.Prefix[c] >= FirstFree) isPrefix[t.Prefix[c]] = 1;
  for (uint32_t c = FirstFree; c < TableSize; ++c)
    if (t.Prefix[c] != Free && !isPrefix[c]) t.Prefix[c] = Free;
}

uint16_t NextFree(const ShrinkTables& t, uint32_t from) {
  while (from < TableSize && t.Prefix[from] != Free) ++from;
  return uint16_t(from);
}

}  // namespace

bool Unshrink(zipio::BitInput& in, zipio::MemberOutput& out) {
  auto t = std::make_unique<ShrinkTables>();
  for (auto& p : t->Prefix) p = Free;
  int codeSize = 9;
  uint32_t freeCode = FirstFree;

  if (out.Done()) return true;
  uint32_t prev = in.Get(codeSize);
  if (in.Exhausted) return true;
  if (prev >= 256) return false;
  out.Put(uint8_t(prev));
  uint8_t prevFirst = uint8_t(prev);

  while (!out.Done()) {
    uint32_t code = in.Get(codeSize);
    if (in.Exhausted) break;
    if (code == 256) {
      uint32_t sub = in.Get(codeSize);
      if (in.Exhausted) break;
      if (sub == 1 && codeSize < MaxCodeSize) {
        ++codeSize;
      } else if (sub == 2) {
        PartialClear(*t);
        freeCode = NextFree(*t, FirstFree);
      } else {
        return false;
      }
      continue;
    }
    bool made = false;
    auto makeEntry = [&](uint8_t suffix) {
      t->Prefix[freeCode] = uint16_t(prev);
      t->Suffix[freeCode] = suffix;
      freeCode = NextFree(*t, freeCode + 1);
      made = true;
    };
    // Spell the string: walk the prefixes back to its first byte.
    uint32_t depth = 0;
    uint32_t c = code;
    while (c >= FirstFree) {
      if (t->Prefix[c] == Free) {
        // Only the entry this code makes can be missing.
        if (made || c != freeCode) return false;
        makeEntry(prevFirst);
      }
      if (depth == TableSize) return false;  // a loop
      t->Stack[depth++] = t->Suffix[c];
      c = t->Prefix[c];
    }
    if (c == 256) return false;
    if (!made && freeCode < TableSize) makeEntry(uint8_t(c));
    prevFirst = uint8_t(c);
    out.Put(uint8_t(c));
    while (depth > 0 && !out.Done()) out.Put(t->Stack[--depth]);
    prev = code;
  }
  return true;
}
