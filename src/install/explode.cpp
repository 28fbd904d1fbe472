// Method 6, implode: LZ77 over a 4K or 8K window with Shannon-Fano coded
// lengths and distance high bits, and optionally coded literals.
//
// Compressed data: the trees (literal tree when flag bit 2 is set, then the
// length tree, then the distance tree), each as a count byte (bytes - 1) and
// bytes of 4-bit bit length - 1 (low) and 4-bit repeat count - 1 (high); then
// per item one bit: 1 = a literal (coded, or 8 raw bits), 0 = a match: the low
// distance bits (7 with the 8K window, else 6), the coded high distance bits,
// the coded length (63 takes 8 more bits), plus the minimum match length
// (3 with a literal tree, else 2).
#include <algorithm>
#include <memory>

#include "install/memberio.h"

namespace {

struct SfEntry {
  uint16_t Code;  // bit pattern as it appears in the stream, first bit lowest
  uint8_t Value;
  uint8_t BitLength;
};
static_assert(sizeof(SfEntry) == 4);

constexpr int FastBits = 10;
constexpr int MaxBitLength = 16;

class SfTree {
 public:
  // Reads and builds a tree of size values; false when the description is not
  // a prefix code of exactly that many values.
  bool Read(zipio::BitInput& in, int size);
  // The next value, -1 when the data ran out, -2 for a pattern of no code.
  int Decode(zipio::BitInput& in) const;

 private:
  SfEntry Entries[256];
  int Size = 0;
  int LongFirst = 0;                  // Entries[LongFirst..Size) are longer than FastBits
  uint16_t Fast[1 << FastBits] = {};  // value << 5 | bit length, 0 = no short code
};

uint16_t Reverse16(uint32_t v) {
  v = ((v >> 1) & 0x5555) | ((v & 0x5555) << 1);
  v = ((v >> 2) & 0x3333) | ((v & 0x3333) << 2);
  v = ((v >> 4) & 0x0F0F) | ((v & 0x0F0F) << 4);
  v = ((v >> 8) & 0x00FF) | ((v & 0x00FF) << 8);
  return uint16_t(v);
}

bool SfTree::Read(zipio::BitInput& in, int size) {
  uint8_t lengths[256];
  int bytes = int(in.Get(8)) + 1;
  int n = 0;
  for (int i = 0; i < bytes; ++i) {
    uint32_t b = in.Get(8);
    int count = int(b >> 4) + 1;
    if (n + count > size) return false;
    std::fill(lengths + n, lengths + n + count, uint8_t((b & 0x0F) + 1));
    n += count;
  }
  if (in.Exhausted || n != size) return false;

  // Stable sort by bit length, then codes from the longest down: each code
  // starts where the previous (longer or equal) one's range ends.
  Size = 0;
  for (int len = 1; len <= MaxBitLength; ++len)
    for (int v = 0; v < size; ++v)
      if (lengths[v] == len) Entries[Size++] = SfEntry{0, uint8_t(v), uint8_t(len)};
  uint32_t code = 0, increment = 0;
  int lastLength = 0;
  for (int i = Size - 1; i >= 0; --i) {
    code += increment;
    if (Entries[i].BitLength != lastLength) {
      lastLength = Entries[i].BitLength;
      increment = 1u << (MaxBitLength - lastLength);
    }
    if (code + increment > 0x10000) return false;  // over-subscribed
    Entries[i].Code = Reverse16(code);
  }

  std::fill(std::begin(Fast), std::end(Fast), 0);
  LongFirst = Size;
  for (int i = 0; i < Size; ++i) {
    const SfEntry& e = Entries[i];
    if (e.BitLength > FastBits) {
      LongFirst = i;
      break;
    }
    for (uint32_t k = e.Code; k < (1u << FastBits); k += 1u << e.BitLength) {
      if (Fast[k] != 0) return false;
      Fast[k] = uint16_t(e.Value << 5 | e.BitLength);
    }
  }
  return true;
}

int SfTree::Decode(zipio::BitInput& in) const {
  bool all = in.Need(MaxBitLength);
  uint32_t bits = in.Peek(MaxBitLength);
  int value = -2, length = 0;
  if (uint16_t f = Fast[bits & ((1u << FastBits) - 1)]) {
    value = f >> 5;
    length = f & 31;
  } else {
    for (int i = LongFirst; i < Size; ++i) {
      const SfEntry& e = Entries[i];
      if ((bits & ((1u << e.BitLength) - 1)) == e.Code) {
        value = e.Value;
        length = e.BitLength;
        break;
      }
    }
  }
  if (length > in.Count || (value < 0 && !all)) {
    in.Exhausted = true;
    return -1;
  }
  if (value >= 0) in.Drop(length);
  return value;
}

}  // namespace

bool Explode(zipio::BitInput& in, zipio::MemberOutput& out, uint16_t flags) {
  const bool literalTree = (flags & 4) != 0;
  const int lowBits = (flags & 2) ? 7 : 6;
  const uint32_t minMatch = literalTree ? 3 : 2;
  auto trees = std::make_unique<SfTree[]>(3);
  SfTree& literals = trees[0];
  SfTree& lengths = trees[1];
  SfTree& distances = trees[2];
  if (literalTree && !literals.Read(in, 256)) return in.Exhausted;
  if (!lengths.Read(in, 64)) return in.Exhausted;
  if (!distances.Read(in, 64)) return in.Exhausted;

  while (!out.Done()) {
    uint32_t isLiteral = in.Get(1);
    if (in.Exhausted) break;
    if (isLiteral) {
      int c = literalTree ? literals.Decode(in) : int(in.Get(8));
      if (c == -2) return false;
      if (in.Exhausted) break;
      out.Put(uint8_t(c));
    } else {
      uint32_t low = in.Get(lowBits);
      int high = distances.Decode(in);
      if (high == -2) return false;
      int length = high < 0 ? -1 : lengths.Decode(in);
      if (length == -2) return false;
      if (length == 63) length += int(in.Get(8));
      if (in.Exhausted) break;
      out.Copy((uint32_t(high) << lowBits | low) + 1, uint32_t(length) + minMatch);
    }
  }
  return true;
}
