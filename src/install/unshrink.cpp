// Method 1, shrink: LZW with codes of 9 to 13 bits and 8192 table entries.
// Code 256 is followed by 1 (the codes widen by one bit, up to 13) or 2 (a
// partial clear: every entry that no entry names as its prefix becomes free).
// New entries take the lowest free code above 256; while the table is full
// none are made.
//
// Entries are kept by code, as the packers of the method keep them. The entry
// a code makes after a partial clear that freed the previous code stands on
// that freed code and means whatever the code holds when it is spelled: that
// may be the entry being made right now, deeper in this very string (its
// first byte is then the previous string's, so it is made before spelling).
//
// Refused: anything but 1 or 2 after 256, codes wider than 13 bits, a code on
// a free entry other than the one being made now, a string that loops, and a
// partial clear after which readers of the method keep different entries.
// unzip's clear looks only at the codes up to the highest one made since the
// clear before, and takes an entry's free prefix back into use: so a clear
// that finds a leaf above that code, or an entry that stands on a free code,
// is refused.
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

// False, leaving the tables half cleared, where readers part ways (above).
bool PartialClear(ShrinkTables& t, uint32_t highestMade) {
  uint8_t* isPrefix = t.Stack;
  std::memset(isPrefix, 0, TableSize);
  for (uint32_t c = FirstFree; c < TableSize; ++c) {
    const uint16_t p = t.Prefix[c];
    if (p == Free || p < FirstFree) continue;
    if (t.Prefix[p] == Free) return false;  // stands on a free code
    isPrefix[p] = 1;
  }
  for (uint32_t c = FirstFree; c < TableSize; ++c) {
    if (t.Prefix[c] == Free || isPrefix[c]) continue;
    if (c > highestMade) return false;  // a leaf that unzip keeps
    t.Prefix[c] = Free;
  }
  return true;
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
  uint32_t highestMade = FirstFree - 1;  // since the last partial clear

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
        if (!PartialClear(*t, highestMade)) return false;
        freeCode = NextFree(*t, FirstFree);
        highestMade = FirstFree - 1;
      } else {
        return false;
      }
      continue;
    }
    bool made = false;
    auto makeEntry = [&](uint8_t suffix) {
      t->Prefix[freeCode] = uint16_t(prev);
      t->Suffix[freeCode] = suffix;
      highestMade = freeCode;  // codes are made in rising order between clears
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
