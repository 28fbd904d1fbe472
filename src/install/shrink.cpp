// The shrink encoder of the distribution archives.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "install/zipwrite.h"

namespace {

constexpr uint32_t TableSize = 8192;
constexpr uint32_t FirstFree = 257;
constexpr int MaxCodeSize = 13;
constexpr uint16_t Free = 0xFFFF;

// Codes are put least significant bit first.
class BitOutput {
 public:
  void Put(uint32_t value, int bits) {
    Buffer |= uint64_t(value) << Count;
    Count += bits;
    while (Count >= 8) {
      Bytes += char(Buffer & 0xFF);
      Buffer >>= 8;
      Count -= 8;
    }
  }
  std::string Finish() {
    if (Count > 0) Bytes += char(Buffer & 0xFF);
    Count = 0;
    Buffer = 0;
    return std::move(Bytes);
  }

 private:
  std::string Bytes;
  uint64_t Buffer = 0;
  int Count = 0;
};

}  // namespace

std::string ShrinkBytes(const std::string& data) {
  if (data.empty()) return "";
  BitOutput out;
  int codeSize = 9;
  auto emit = [&](uint32_t code) {
    while (code >= (1u << codeSize) && codeSize < MaxCodeSize) {
      out.Put(256, codeSize);
      out.Put(1, codeSize);
      ++codeSize;
    }
    out.Put(code, codeSize);
  };
  // The same table as the reader keeps, so that a partial clear frees the
  // same entries on both sides.
  std::vector<uint16_t> prefix(TableSize, Free);
  std::vector<uint8_t> suffix(TableSize), isPrefix(TableSize);
  std::unordered_map<uint32_t, uint16_t> table;  // prefix << 8 | byte -> code
  table.reserve(TableSize * 2);
  uint32_t freeCode = FirstFree;
  auto nextFree = [&](uint32_t from) {
    while (from < TableSize && prefix[from] != Free) ++from;
    return from;
  };
  auto markPrefixes = [&] {
    std::fill(isPrefix.begin(), isPrefix.end(), 0);
    for (uint32_t c = FirstFree; c < TableSize; ++c)
      if (prefix[c] != Free && prefix[c] >= FirstFree) isPrefix[prefix[c]] = 1;
  };
  auto add = [&](uint32_t code, uint32_t byte) {
    prefix[freeCode] = uint16_t(code);
    suffix[freeCode] = uint8_t(byte);
    table.emplace(code << 8 | byte, uint16_t(freeCode));
    freeCode = nextFree(freeCode + 1);
  };

  uint32_t current = static_cast<unsigned char>(data[0]);
  for (size_t i = 1; i < data.size(); ++i) {
    uint32_t byte = static_cast<unsigned char>(data[i]);
    auto found = table.find(current << 8 | byte);
    if (found != table.end()) {
      current = found->second;
      continue;
    }
    // The table is full: a partial clear comes now (readers expect it here
    // rather than codes sent on with a full table). It frees every entry
    // that is no other's prefix, exactly as the reader does on 256,2, and
    // the entry for the code sent and the next byte takes the lowest free
    // code, as the reader adds it on the next code.
    bool clear = freeCode >= TableSize;
    if (clear) markPrefixes();
    uint32_t sent = current, next = byte;
    if (clear && current >= FirstFree && !isPrefix[current]) {
      // The string is an entry the clear frees, so the next entry would be
      // made on a freed code, which readers (this installer's and unzip)
      // do not follow alike: its prefix goes instead, which the clear
      // keeps, and its last byte starts the next string; this byte is
      // taken again after it.
      sent = prefix[current];
      next = suffix[current];
      --i;
    }
    emit(sent);
    if (clear) {
      out.Put(256, codeSize);
      out.Put(2, codeSize);
      for (uint32_t c = FirstFree; c < TableSize; ++c) {
        if (prefix[c] != Free && !isPrefix[c]) {
          table.erase(uint32_t(prefix[c]) << 8 | suffix[c]);
          prefix[c] = Free;
        }
      }
      freeCode = nextFree(FirstFree);
    }
    if (freeCode < TableSize) add(sent, next);
    current = next;
  }
  emit(current);
  return out.Finish();
}
