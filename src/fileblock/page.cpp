// Index page, at Page x RowSize + KeyOffset of the index file:
// | offset            | size       | meaning                                    |
// |-------------------|------------|--------------------------------------------|
// | 0                 | 2          | Count: entries, 1..62                      |
// | 2                 | 4          | Child0: page of the keys below entry 1     |
// | 6 + i x (KeyLen+9)| KeyLen + 9 | entry i+1:                                 |
// |   + 0             | 4          |   RecNo                                    |
// |   + 4             | 4          |   Child: page of the keys up to entry i+2  |
// |   + 8             | 1          |   key length                               |
// |   + 9             | KeyLen     |   key bytes                                |
// Children are 0 in a leaf. Only 6 + Count x (KeyLen + 9) bytes are written;
// the rest of the page's room is not interpreted. A freed page holds the
// next freed page (-1 at the end) in its first 4 bytes.
#include "fileblock/page.h"

#include <cstring>

#include "platform/base/littleendian.h"

namespace fb {

namespace {

constexpr std::size_t ofsCount = 0, ofsChild0 = 2, ofsEntries = 6;
constexpr std::size_t ofsRecNo = 0, ofsChild = 4, ofsKeyLen = 8, ofsKey = 9;
static_assert(ofsChild0 == ofsCount + 2 && ofsChild0 == PageChild0At);
static_assert(ofsEntries == ofsChild0 + 4 && ofsEntries == static_cast<std::size_t>(PageHeadSize));
static_assert(ofsChild == ofsRecNo + 4);
static_assert(ofsKeyLen == ofsChild + 4);
static_assert(ofsKey == ofsKeyLen + 1 && static_cast<std::size_t>(EntrySizeFor(0)) == ofsKey);

}  // namespace

int KeyLenForPageSize(std::int32_t pageSize) {
  if (pageSize < PageSizeFor(1) || pageSize > PageSizeFor(MaxKeyLen)) return 0;
  const int keyLen = (pageSize - PageHeadSize) / ItemsPerPage - EntrySizeFor(0);
  return PageSizeFor(keyLen) == pageSize ? keyLen : 0;
}

std::int32_t PackPage(const Page& pg, int keyLen, unsigned char* out) {
  base::PutWord(out + ofsCount, static_cast<std::uint16_t>(pg.Count));
  base::PutLong(out + ofsChild0, pg.Child0);
  unsigned char* p = out + ofsEntries;
  for (int i = 1; i <= pg.Count; ++i) {
    const PageEntry& e = pg.Items[i];
    base::PutLong(p + ofsRecNo, e.RecNo);
    base::PutLong(p + ofsChild, e.Child);
    p[ofsKeyLen] = e.Len;
    std::memcpy(p + ofsKey, e.Key, keyLen);
    p += EntrySizeFor(keyLen);
  }
  return static_cast<std::int32_t>(p - out);
}

bool UnpackPage(const unsigned char* in, int keyLen, std::int32_t allocated, Page& pg,
                bool requireCount) {
  const int count = static_cast<std::int16_t>(base::GetWord(in + ofsCount));
  if (count < (requireCount ? 1 : 0) || count > ItemsPerPage) return false;
  pg.Count = static_cast<std::int16_t>(count);
  pg.Child0 = base::GetLongInt(in + ofsChild0);
  auto linkOk = [&](std::int32_t c) { return c >= 0 && c <= allocated; };
  if (!linkOk(pg.Child0)) return false;
  const bool leaf = pg.Child0 == 0;
  const unsigned char* p = in + ofsEntries;
  for (int i = 1; i <= count; ++i) {
    PageEntry& e = pg.Items[i];
    e.RecNo = base::GetLongInt(p + ofsRecNo);
    e.Child = base::GetLongInt(p + ofsChild);
    e.Len = p[ofsKeyLen];
    if (e.Len > keyLen || !linkOk(e.Child) || (e.Child == 0) != leaf) return false;
    std::memcpy(e.Key, p + ofsKey, keyLen);
    p += EntrySizeFor(keyLen);
  }
  return true;
}

}  // namespace fb
