// Data file <data>.DB3: slots of RecLen bytes, slot n at n x RecLen. Slot 0
// is the header:
// | offset | size | meaning                                        |
// |--------|------|------------------------------------------------|
// | 0      | 4    | FreeHead: first freed slot, -1 if none         |
// | 4      | 4    | FreeCount: slots on the freed chain            |
// | 8      | 4    | Allocated: highest slot handed out             |
// | 12     | 4    | RecLen, at least 21                            |
// | 16     | 4    | KeyCount (only the low byte is read back)      |
// | 20     | 1    | InUse: 1 while unflushed changes exist         |
// | 21     | ...  | not used                                       |
// A freed slot holds the next freed slot (-1 at the end) in its first 4
// bytes.
//
// Index file <index>.IX, row 0: the header of index k at its KeyOffset,
// the rest of its area zero:
// | offset | size | meaning                                        |
// |--------|------|------------------------------------------------|
// | 0      | 4    | FreeHead: first freed page, -1 if none         |
// | 4      | 4    | FreeCount: pages on the freed chain            |
// | 8      | 4    | Allocated: highest page handed out             |
// | 12     | 4    | PageSize; the key length follows from it       |
// | 16     | 4    | Root: the root page, 0 for an empty index      |
// | 20     | 1    | AllowDups: 1 when equal keys are allowed       |
// | 21     | 1    | reserved, written 0                            |
// | 22     | 4    | EntryCount: entries in the index               |
#include "fileblock/headers.h"

#include "platform/base/littleendian.h"

namespace fb {

namespace {

constexpr std::size_t ofsDataFreeHead = 0, ofsDataFreeCount = 4, ofsDataAllocated = 8,
                      ofsDataRecLen = 12, ofsDataKeyCount = 16, ofsDataInUse = 20;
static_assert(ofsDataFreeCount == ofsDataFreeHead + 4);
static_assert(ofsDataAllocated == ofsDataFreeCount + 4);
static_assert(ofsDataRecLen == ofsDataAllocated + 4);
static_assert(ofsDataKeyCount == ofsDataRecLen + 4);
static_assert(ofsDataInUse == ofsDataKeyCount + 4 && ofsDataInUse == DataInUseAt);
static_assert(DataHeaderSize == ofsDataInUse + 1);

constexpr std::size_t ofsIndexFreeHead = 0, ofsIndexFreeCount = 4, ofsIndexAllocated = 8,
                      ofsIndexPageSize = 12, ofsIndexRoot = 16, ofsIndexAllowDups = 20,
                      ofsIndexReserved = 21, ofsIndexEntryCount = 22;
static_assert(ofsIndexFreeCount == ofsIndexFreeHead + 4);
static_assert(ofsIndexAllocated == ofsIndexFreeCount + 4);
static_assert(ofsIndexPageSize == ofsIndexAllocated + 4);
static_assert(ofsIndexRoot == ofsIndexPageSize + 4);
static_assert(ofsIndexAllowDups == ofsIndexRoot + 4);
static_assert(ofsIndexReserved == ofsIndexAllowDups + 1 && ofsIndexReserved == IndexReservedAt);
static_assert(ofsIndexEntryCount == ofsIndexReserved + 1);
static_assert(IndexHeaderSize == ofsIndexEntryCount + 4);

// Counts of a freed chain that hold together with the slots handed out.
bool ChainSane(std::int32_t freeHead, std::int32_t freeCount, std::int32_t allocated) {
  if (allocated < 0 || freeCount < 0 || freeCount > allocated) return false;
  if (freeHead == -1) return freeCount == 0;
  return freeHead >= 1 && freeHead <= allocated && freeCount > 0;
}

}  // namespace

void PackDataHeader(const DataHeader& h, unsigned char* out) {
  base::PutLong(out + ofsDataFreeHead, h.FreeHead);
  base::PutLong(out + ofsDataFreeCount, h.FreeCount);
  base::PutLong(out + ofsDataAllocated, h.Allocated);
  base::PutLong(out + ofsDataRecLen, h.RecLen);
  base::PutLong(out + ofsDataKeyCount, h.KeyCount);
  out[ofsDataInUse] = h.InUse;
}

DataHeader UnpackDataHeader(const unsigned char* in) {
  DataHeader h;
  h.FreeHead = base::GetLongInt(in + ofsDataFreeHead);
  h.FreeCount = base::GetLongInt(in + ofsDataFreeCount);
  h.Allocated = base::GetLongInt(in + ofsDataAllocated);
  h.RecLen = base::GetLongInt(in + ofsDataRecLen);
  h.KeyCount = in[ofsDataKeyCount];
  h.InUse = in[ofsDataInUse];
  return h;
}

void PackIndexHeader(const IndexHeader& h, unsigned char* out) {
  base::PutLong(out + ofsIndexFreeHead, h.FreeHead);
  base::PutLong(out + ofsIndexFreeCount, h.FreeCount);
  base::PutLong(out + ofsIndexAllocated, h.Allocated);
  base::PutLong(out + ofsIndexPageSize, h.PageSize);
  base::PutLong(out + ofsIndexRoot, h.Root);
  out[ofsIndexAllowDups] = h.AllowDups;
  out[ofsIndexReserved] = 0;
  base::PutLong(out + ofsIndexEntryCount, h.EntryCount);
}

IndexHeader UnpackIndexHeader(const unsigned char* in) {
  IndexHeader h;
  h.FreeHead = base::GetLongInt(in + ofsIndexFreeHead);
  h.FreeCount = base::GetLongInt(in + ofsIndexFreeCount);
  h.Allocated = base::GetLongInt(in + ofsIndexAllocated);
  h.PageSize = base::GetLongInt(in + ofsIndexPageSize);
  h.Root = base::GetLongInt(in + ofsIndexRoot);
  h.AllowDups = in[ofsIndexAllowDups];
  h.EntryCount = base::GetLongInt(in + ofsIndexEntryCount);
  return h;
}

bool DataHeaderSane(const DataHeader& h) {
  if (h.RecLen < MinRecLen || h.RecLen > MaxRecLen || h.Allocated < 0) return false;
  if (static_cast<std::int64_t>(h.Allocated + 1LL) * h.RecLen > INT32_MAX) return false;
  return ChainSane(h.FreeHead, h.FreeCount, h.Allocated);
}

bool IndexHeaderSane(const IndexHeader& h) {
  if (!ChainSane(h.FreeHead, h.FreeCount, h.Allocated)) return false;
  if (h.Root < 0 || h.Root > h.Allocated || h.EntryCount < 0) return false;
  return (h.Root == 0) == (h.EntryCount == 0);
}

}  // namespace fb
