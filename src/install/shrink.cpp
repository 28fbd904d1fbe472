// The shrink encoder of the distribution archives. It keeps the very table the
// reader builds (an entry is a prefix code and a last byte; new entries take
// the lowest free code; a partial clear frees every entry that is no other's
// prefix) and writes only what every reader of the method takes alike:
//  - the code that makes the last free entry is followed at once by the
//    partial clear (unzip refuses any other code while no entry is free);
//  - the code before a clear is one the clear keeps, a byte or another
//    entry's prefix, since the entry the reader makes next stands on it.
//    Readers part ways over an entry made on a freed code: unzip makes it
//    its own prefix when it is the lowest free code, takes the freed code
//    back into use at the next clear, and, once the top code outlives a
//    clear, skips the leaves above the highest code made since the clear
//    before;
//  - the codes widen (256,1) just before the first code that needs it.
#include <algorithm>
#include <memory>

#include "install/zipwrite.h"

namespace {

constexpr uint32_t TableSize = 8192;
constexpr uint32_t FirstFree = 257;
constexpr int MaxCodeSize = 13;
constexpr uint16_t Free = 0xFFFF;     // prefix of an unused entry
constexpr uint32_t HashSize = 16384;  // a power of two, never more than half full
constexpr uint16_t NoEntry = 0;       // an empty hash slot (entries are 257 and up)

// Codes are put least significant bit first.
class BitOutput {
 public:
  void Code(uint32_t code) {
    while (code >> CodeSize != 0 && CodeSize < MaxCodeSize) {
      Put(256);
      Put(1);
      ++CodeSize;
    }
    Put(code);
  }
  void PartialClear() {
    Put(256);
    Put(2);
  }
  std::string Finish() {
    if (Count > 0) Bytes += char(Buffer & 0xFF);
    return std::move(Bytes);
  }

 private:
  void Put(uint32_t value) {
    Buffer |= uint64_t(value) << Count;
    for (Count += CodeSize; Count >= 8; Count -= 8, Buffer >>= 8) Bytes += char(Buffer & 0xFF);
  }

  std::string Bytes;
  uint64_t Buffer = 0;
  int Count = 0;
  int CodeSize = 9;
};

// The reader's table, with a hash from (prefix, byte) to the entry.
class ShrinkTable {
 public:
  ShrinkTable() {
    std::fill(std::begin(Prefix), std::end(Prefix), Free);
    std::fill(std::begin(Slots), std::end(Slots), NoEntry);
  }

  // The entry for the string `prefix` followed by byte, or Free.
  uint16_t Find(uint32_t prefix, uint8_t byte) const {
    for (uint32_t h = Hash(prefix, byte);; h = (h + 1) & (HashSize - 1)) {
      const uint16_t c = Slots[h];
      if (c == NoEntry) return Free;
      if (Prefix[c] == prefix && Suffix[c] == byte) return c;
    }
  }
  bool Full() const { return NextCode >= TableSize; }
  void Add(uint32_t prefix, uint8_t byte) {
    Prefix[NextCode] = uint16_t(prefix);
    Suffix[NextCode] = byte;
    Insert(uint16_t(NextCode));
    NextCode = NextFreeFrom(NextCode + 1);
  }
  // Whether the partial clear to come keeps code: a byte, or another's prefix.
  bool Kept(uint32_t code) const { return code < FirstFree || IsPrefix[code]; }
  // Marks the prefixes for Kept and the clear; the table must not change between.
  void MarkPrefixes() {
    std::fill(std::begin(IsPrefix), std::end(IsPrefix), 0);
    for (uint32_t c = FirstFree; c < TableSize; ++c)
      if (Prefix[c] != Free && Prefix[c] >= FirstFree) IsPrefix[Prefix[c]] = 1;
  }
  void PartialClear() {
    std::fill(std::begin(Slots), std::end(Slots), NoEntry);
    for (uint32_t c = FirstFree; c < TableSize; ++c) {
      if (Prefix[c] == Free) continue;
      if (IsPrefix[c])
        Insert(uint16_t(c));
      else
        Prefix[c] = Free;
    }
    NextCode = NextFreeFrom(FirstFree);
  }
  uint16_t PrefixOf(uint32_t code) const { return Prefix[code]; }
  uint8_t SuffixOf(uint32_t code) const { return Suffix[code]; }

 private:
  static uint32_t Hash(uint32_t prefix, uint8_t byte) {
    return ((prefix << 8 | byte) * 2654435761u) >> 18;  // the top 14 bits
  }
  void Insert(uint16_t code) {
    uint32_t h = Hash(Prefix[code], Suffix[code]);
    while (Slots[h] != NoEntry) h = (h + 1) & (HashSize - 1);
    Slots[h] = code;
  }
  uint32_t NextFreeFrom(uint32_t code) const {
    while (code < TableSize && Prefix[code] != Free) ++code;
    return code;
  }

  uint16_t Prefix[TableSize];
  uint8_t Suffix[TableSize];
  uint8_t IsPrefix[TableSize];
  uint16_t Slots[HashSize];
  uint32_t NextCode = FirstFree;
};
static_assert(HashSize >= 2 * TableSize && (HashSize & (HashSize - 1)) == 0);

}  // namespace

std::string ShrinkBytes(const std::string& data) {
  if (data.empty()) return "";
  BitOutput out;
  auto table = std::make_unique<ShrinkTable>();
  uint32_t current = static_cast<unsigned char>(data[0]);
  for (size_t i = 1; i < data.size(); ++i) {
    const uint8_t byte = static_cast<unsigned char>(data[i]);
    const uint16_t found = table->Find(current, byte);
    if (found != Free) {
      current = found;
      continue;
    }
    if (!table->Full()) {
      out.Code(current);
      table->Add(current, byte);
      current = byte;
      continue;
    }
    // The table is full, and the reader fills it on the code sent now: the
    // partial clear follows that code.
    table->MarkPrefixes();
    uint32_t sent = current;
    uint8_t next = byte;
    if (!table->Kept(current)) {
      // The string is a leaf the clear frees: its prefix goes instead, and
      // its last byte begins the next string, before this byte again.
      sent = table->PrefixOf(current);
      next = table->SuffixOf(current);
      --i;
    }
    out.Code(sent);
    out.PartialClear();
    table->PartialClear();
    if (!table->Full()) table->Add(sent, next);
    current = next;
  }
  out.Code(current);
  return out.Finish();
}
