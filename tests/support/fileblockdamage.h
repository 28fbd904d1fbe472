// The ways a Fileblock's files get damaged, each with what the record
// manager makes of it: the open's error, or the error of a walk over index 1
// when the open succeeds. Index 1 is the first of the index file's row 0 and
// its pages are rows of rowSize bytes; the files hold enough keys for a root
// with two or three leaves. The tests of the record manager hold it to the
// errors; those of the repair take each damage back out.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "fileblock/status.h"

struct FileblockDamage {
  const char* Name;
  bool Index;  // which file: the index file, or the data file
  std::function<void(std::vector<unsigned char>&)> Damage;
  std::uint16_t OpenError;
  std::uint16_t WalkError;  // when the open succeeds
};

inline std::vector<FileblockDamage> FileblockDamageTable(int keyLen, int rowSize) {
  using Bytes = std::vector<unsigned char>;
  auto at32 = [](const Bytes& b, std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  auto set32 = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
  // The byte offset of index 1's root page.
  auto root = [=](const Bytes& ix) { return static_cast<std::size_t>(at32(ix, 16)) * rowSize; };
  return {
      {"KeyCount80h", false, [](Bytes& b) { b[16] = 0x80; }, FbErrTooManyKeys, 0},
      {"KeyCount101", false, [](Bytes& b) { b[16] = 101; }, FbErrTooManyKeys, 0},
      {"InUse", false, [](Bytes& b) { b[20] = 1; }, FbErrIndexCorrupt, 0},
      {"InUseNotABoolean", false, [](Bytes& b) { b[20] = 2; }, FbErrDataCorrupt, 0},
      {"RecLenTooSmall", false, [=](Bytes& b) { set32(b, 12, 20); }, FbErrDataCorrupt, 0},
      {"FreeHeadOutside", false, [=](Bytes& b) { set32(b, 0, 999); }, FbErrDataCorrupt, 0},
      {"FreeCountNegative", false, [=](Bytes& b) { set32(b, 4, -1); }, FbErrDataCorrupt, 0},
      {"AllocatedHuge", false, [=](Bytes& b) { set32(b, 8, 0x7FFFFFFF); }, FbErrDataCorrupt, 0},
      {"ShortHeader", false, [](Bytes& b) { b.resize(10); }, FbErrRead, 0},
      {"PageSizeOdd", true, [=](Bytes& b) { set32(b, 12, at32(b, 12) + 1); }, FbErrPageSize, 0},
      {"PageSizeZero", true, [=](Bytes& b) { set32(b, 12, 0); }, FbErrPageSize, 0},
      {"PageSizeMostNegative", true, [=](Bytes& b) { set32(b, 12, INT32_MIN); }, FbErrPageSize, 0},
      {"RootOutside", true, [=](Bytes& b) { set32(b, 16, 999); }, FbErrIndexCorrupt, 0},
      {"EntriesWithoutRoot", true, [=](Bytes& b) { set32(b, 22, 0); }, FbErrIndexCorrupt, 0},
      {"IndexHeaderCut", true, [](Bytes& b) { b.resize(20); }, FbErrRead, 0},
      {"RootCountZero", true,
       [=](Bytes& b) {
         b[root(b)] = 0;
         b[root(b) + 1] = 0;
       },
       0, FbErrIndexCorrupt},
      {"RootCount63", true, [=](Bytes& b) { b[root(b)] = 63; }, 0, FbErrIndexCorrupt},
      {"RootCountNegative", true, [=](Bytes& b) { b[root(b) + 1] = 0x80; }, 0, FbErrIndexCorrupt},
      {"KeyLengthByte", true,
       [=](Bytes& b) { b[root(b) + 6 + 8] = static_cast<unsigned char>(keyLen + 1); }, 0,
       FbErrIndexCorrupt},
      {"ChildIsItself", true,
       [=](Bytes& b) { set32(b, root(b) + 2, static_cast<std::int32_t>(root(b) / rowSize)); }, 0,
       FbErrIndexCorrupt},
      {"ChildOutside", true, [=](Bytes& b) { set32(b, root(b) + 2, 4000); }, 0, FbErrIndexCorrupt},
      {"LeafAndInnerMixed", true, [=](Bytes& b) { set32(b, root(b) + 6 + 4, 0); }, 0,
       FbErrIndexCorrupt},
      {"PagesCut", true, [=](Bytes& b) { b.resize(static_cast<std::size_t>(rowSize) + 100); }, 0,
       FbErrRead},
  };
}
