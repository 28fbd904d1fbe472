// Journal file <data>.DIA. Byte 0 is a mark (C5h: the records carry check
// bytes; other writers' journals are read without them); records follow
// from offset 1, each starting with its type word.
//
// Page record, type 1..62 (the page's Count), the page's before-image:
// | offset | size           | meaning                                         |
// |--------|----------------|-------------------------------------------------|
// | 0      | 2              | Count                                           |
// | 2      | 1              | index number k                                  |
// | 3      | 3              | check (other writers: not interpreted)          |
// | 6      | d = Count x    | the entries, laid out as in the index page      |
// |        |   (KeyLen + 9) |                                                 |
// | 6 + d  | 4              | page number                                     |
// | 10 + d | 4              | Child0                                          |
// Header record, type 1000, 34 bytes, an area header's before-image:
// | offset | size           | meaning                                         |
// |--------|----------------|-------------------------------------------------|
// | 0      | 2              | 1000                                            |
// | 2      | 2              | area: 0 data file, k index k                    |
// | 4      | 26             | the header: data file (21 bytes, then 5 for the |
// |        |                | checks) or index (26 bytes)                     |
// | 25     | 4              | data: check (other writers: not interpreted)    |
// | 29     | 1              | data: 1 when the check covers the next record   |
// | 25     | 1              | index: check, in the header's reserved byte     |
// | 30     | 4              | LinkRestore: -2, or the chain head after a slot |
// |        |                | was taken from it                               |
// End record, type 2000: the word alone.
// Record image, type 3000, only in journals marked C5h: the before-image of
// a record slot freed and handed out again in one change:
// | offset | size           | meaning                                         |
// |--------|----------------|-------------------------------------------------|
// | 0      | 2              | 3000                                            |
// | 2      | 4              | slot                                            |
// | 6      | RecLen         | the record                                      |
// | 6 + r  | 4              | check                                           |
//
// The first header record of an area holds the header as the change found
// it. Every further slot the change takes from a chain, and every record it
// frees, adds a pair: a record naming the slot, so that the replay writes
// the slot's first four bytes (its link, or the record's bytes that the link
// overwrote) back from LinkRestore, then the header as the change found it
// again. The first of a pair is checked together with the second: a data
// record says so in byte 29, an index record by its place (an index record
// after its area's first, LinkRestore not -2). A record freed in a change
// and handed out again in it also gets a record image, as a page freed and
// taken again has its page record.
//
// A torn record at the end (short, or failing its check) ends the journal as
// its end of file would: everything it protects had not been written yet,
// because the journal is committed before any journalled change is written.
// An undo journal is never synced: it serves the rollback of a failed
// change, while the in-use mark guards the files against a crash.
#include "fileblock/journal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "fileblock/appends.h"
#include "fileblock/status.h"
#include "platform/base/littleendian.h"

namespace fb {

namespace {

constexpr unsigned char CheckedMark = 0xC5;
constexpr std::uint16_t HeaderRecord = 1000;
constexpr std::uint16_t EndRecord = 2000;
constexpr std::uint16_t RecordImage = 3000;

constexpr std::size_t ofsPageCount = 0, ofsPageIndexNo = 2, ofsPageCheck = 3, ofsPageEntries = 6;
constexpr std::size_t PageCheckSize = 3;
static_assert(ofsPageIndexNo == ofsPageCount + 2);
static_assert(ofsPageCheck == ofsPageIndexNo + 1);
static_assert(ofsPageEntries == ofsPageCheck + PageCheckSize);
// Count and the entries lie where the index page has them: the record is
// the page with Child0 moved behind the entries.
static_assert(ofsPageEntries == static_cast<std::size_t>(PageHeadSize));
constexpr std::size_t PageTrailerSize = 8;  // page number, Child0

constexpr std::size_t ofsType = 0, ofsArea = 2, ofsImage = 4, ofsLinkRestore = 30,
                      HeaderRecordSize = 34;
constexpr std::size_t ofsDataCheck = ofsImage + DataHeaderSize, ofsDataCoversNext = 29;
constexpr std::size_t DataChecksSize = IndexHeaderSize - DataHeaderSize;  // the check and the flag
constexpr std::size_t ofsIndexCheck = ofsImage + IndexReservedAt;
static_assert(ofsArea == ofsType + 2);
static_assert(ofsImage == ofsArea + 2);
static_assert(ofsLinkRestore == ofsImage + IndexHeaderSize);
static_assert(HeaderRecordSize == ofsLinkRestore + 4);
static_assert(ofsDataCoversNext == ofsDataCheck + 4 &&
                  ofsDataCoversNext + 1 == ofsImage + IndexHeaderSize,
              "a data image keeps 5 bytes for the checks");

constexpr std::size_t ofsImageSlot = 2, ofsImageRecord = 6, ImageCheckSize = 4;
static_assert(ofsImageSlot == ofsType + 2 && ofsImageRecord == ofsImageSlot + 4);

constexpr std::size_t MaxPageRecord =
    PageHeadSize + ItemsPerPage * EntrySizeFor(MaxKeyLen) + PageTrailerSize;

std::uint32_t Fnv(const unsigned char* p, std::size_t n, std::uint32_t h = 2166136261u) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

std::uint64_t PageKey(int k, std::int32_t page) {
  return static_cast<std::uint64_t>(k) << 32 | static_cast<std::uint32_t>(page);
}

// Before the data or index file is written in a change: the journal is
// synced first, and the file is noted for the commit. The cache's writes
// come here through its hook.
bool BeforeFileWrite(Fileblock fb, bool indexFile) {
  JournalState& j = fb->Journal;
  if (fb->JournalMode && j.Durable && j.Unsynced) {
    if (!FileCommit(fb->JournalFile)) return false;
    j.Unsynced = false;
  }
  (indexFile ? j.IndexWritten : j.DataWritten) = true;
  return true;
}

bool Append(Fileblock fb, const unsigned char* p, std::size_t n) {
  JournalState& j = fb->Journal;
  if (!FileWrite(fb->JournalFile, j.End, p, static_cast<std::int64_t>(n))) return false;
  j.End += static_cast<std::int64_t>(n);
  j.Unsynced = true;
  return true;
}

// The header as it is now: the image of a header record.
void CurrentImage(Fileblock fb, int area, unsigned char* image) {
  std::memset(image, 0, IndexHeaderSize);
  if (area == 0)
    PackDataHeader(DataHeaderOf(fb, 0), image);
  else
    PackIndexHeader(IndexHeaderOf(fb->Areas[area]), image);
}

// A header record's fields; the image stays in the record's bytes.
struct HeaderRecordFields {
  int Area = 0;
  const unsigned char* Image = nullptr;
  std::int32_t LinkRestore = -2;
};

void PackHeaderRecord(unsigned char* r, int area, const unsigned char* image,
                      std::int32_t linkRestore) {
  base::PutWord(r + ofsType, HeaderRecord);
  base::PutWord(r + ofsArea, static_cast<std::uint16_t>(area));
  std::memcpy(r + ofsImage, image, IndexHeaderSize);
  base::PutLong(r + ofsLinkRestore, linkRestore);
}

HeaderRecordFields UnpackHeaderRecord(const unsigned char* r) {
  return {base::GetWord(r + ofsArea), r + ofsImage, base::GetLongInt(r + ofsLinkRestore)};
}

// A page's before-image; returns the record's size.
std::size_t PackPageRecord(const PageBuffer& b, int keyLen, unsigned char* r) {
  const std::size_t n = static_cast<std::size_t>(PackPage(b.Pg, keyLen, r));
  r[ofsPageIndexNo] = b.IndexNo;
  std::memset(r + ofsPageCheck, 0, PageCheckSize);
  base::PutLong(r + n, b.PageNo);
  base::PutLong(r + n + 4, b.Pg.Child0);
  const std::uint32_t h = Fnv(r, n + PageTrailerSize) & 0xFFFFFF;
  r[ofsPageCheck] = static_cast<unsigned char>(h);
  r[ofsPageCheck + 1] = static_cast<unsigned char>(h >> 8);
  r[ofsPageCheck + 2] = static_cast<unsigned char>(h >> 16);
  return n + PageTrailerSize;
}

void SealHeaderRecord(unsigned char* r, int area, const unsigned char* next) {
  if (area == 0) {
    std::memset(r + ofsDataCheck, 0, DataChecksSize);
    r[ofsDataCoversNext] = next ? 1 : 0;
    std::uint32_t h = Fnv(r, HeaderRecordSize);
    if (next) h = Fnv(next, HeaderRecordSize, h);
    base::PutLong(r + ofsDataCheck, h);
  } else {
    r[ofsIndexCheck] = 0;
    std::uint32_t h = Fnv(r, HeaderRecordSize);
    if (next) h = Fnv(next, HeaderRecordSize, h);
    r[ofsIndexCheck] = static_cast<unsigned char>(h & 0xFF);
  }
}

void ResetGroup(Fileblock fb) {
  for (Area& a : fb->Areas) a.HeaderJournalled = false;
  fb->Journal.Pages.clear();
  fb->Journal.FreedFirstBytes.clear();
  fb->Journal.BeforeImages.resize(fb->Areas.size());
  fb->Journal.DataWritten = fb->Journal.IndexWritten = false;
}

bool Truncate(Fileblock fb) {
  if (!FileTruncate(fb->JournalFile, 1) || (fb->Journal.Durable && !FileCommit(fb->JournalFile)))
    return false;
  fb->Journal.End = 1;
  fb->Journal.Unsynced = false;
  return true;
}

// The header of an area with its chain head set to slot: the replay of a
// record holding it writes LinkRestore into that slot.
void NamedImage(Fileblock fb, int area, std::int32_t slot, std::int32_t freeCount,
                unsigned char* image) {
  std::memset(image, 0, IndexHeaderSize);
  if (area == 0) {
    DataHeader h = DataHeaderOf(fb, 0);
    h.FreeHead = slot;
    h.FreeCount = freeCount;
    PackDataHeader(h, image);
  } else {
    IndexHeader h = IndexHeaderOf(fb->Areas[area]);
    h.FreeHead = slot;
    h.FreeCount = freeCount;
    PackIndexHeader(h, image);
  }
}

// A pair of header records: the first names the slot, so that the replay
// writes bytes back into its first four, the second puts the header back as
// the change found it. One check covers both.
bool AppendSlotBytes(Fileblock fb, int area, std::int32_t slot, std::int32_t bytes,
                     std::int32_t freeCount) {
  unsigned char image[IndexHeaderSize];
  NamedImage(fb, area, slot, freeCount, image);
  unsigned char pair[HeaderRecordSize * 2];
  PackHeaderRecord(pair + HeaderRecordSize, area, fb->Journal.BeforeImages[area].data(), -2);
  SealHeaderRecord(pair + HeaderRecordSize, area, nullptr);
  PackHeaderRecord(pair, area, image, bytes);
  SealHeaderRecord(pair, area, pair + HeaderRecordSize);
  return Append(fb, pair, sizeof pair);
}

// The whole record of a slot as the change found it: its bytes on disk, the
// first four (a link now) as they were.
bool AppendRecordImage(Fileblock fb, std::int32_t slot, std::int32_t firstBytes) {
  const std::size_t recLen = static_cast<std::size_t>(fb->Areas[0].SlotSize);
  std::vector<unsigned char> r(ofsImageRecord + recLen + ImageCheckSize);
  base::PutWord(r.data() + ofsType, RecordImage);
  base::PutLong(r.data() + ofsImageSlot, slot);
  if (!FileRead(fb->DataFile, SlotOffset(fb, 0, slot), r.data() + ofsImageRecord,
                static_cast<std::int64_t>(recLen)))
    return false;
  base::PutLong(r.data() + ofsImageRecord, firstBytes);
  base::PutLong(r.data() + ofsImageRecord + recLen, Fnv(r.data(), ofsImageRecord + recLen));
  return Append(fb, r.data(), r.size());
}

// The in-use byte a replay writes: an undo journal's rollback leaves the
// files changed since their last flush, and the mark says so.
std::uint8_t InUseAfterReplay(Fileblock fb) { return fb->Journal.Durable ? 0 : 1; }

bool Commit(Fileblock fb) {
  if (!fb->Journal.Durable) {
    // Written, not synced: the next change's before-images are taken
    // against the files, and the in-use mark stays until the flush.
    if (!WriteOut(fb, false) || !WriteDataHeader(fb, 1)) return false;
    fb->Areas[0].HeaderModified = false;
    if (fb->Journal.End > 1 && !Truncate(fb)) return false;
    ResetGroup(fb);
    return true;
  }
  if (!WriteOut(fb, false)) return false;
  Area& d = fb->Areas[0];
  if (d.HeaderModified) {
    if (!WriteDataHeader(fb, 0)) return false;
    d.HeaderModified = false;
  }
  const JournalState& j = fb->Journal;
  if (j.IndexWritten && j.DataWritten) {
    if (!FileCommitBoth(fb->IndexFile, fb->DataFile)) return false;
  } else if ((j.IndexWritten && !FileCommit(fb->IndexFile)) ||
             (j.DataWritten && !FileCommit(fb->DataFile))) {
    return false;
  }
  if (j.End > 1 && !Truncate(fb)) return false;
  fb->Dirty = false;
  ResetGroup(fb);
  return true;
}

// Reads exactly n bytes; false at the end of the journal.
bool ReadAt(const File& f, std::int64_t& at, unsigned char* p, std::size_t n) {
  if (!FileRead(f, at, p, static_cast<std::int64_t>(n))) return false;
  at += static_cast<std::int64_t>(n);
  return true;
}

enum class Step { Next, End, Torn, Bad };

Step ReplayPage(Fileblock fb, std::uint16_t count, std::int64_t& at, std::int64_t indexSize,
                bool checked) {
  unsigned char raw[MaxPageRecord];
  base::PutWord(raw + ofsPageCount, count);
  if (!ReadAt(fb->JournalFile, at, raw + ofsPageIndexNo, ofsPageEntries - ofsPageIndexNo))
    return Step::Torn;
  const int k = raw[ofsPageIndexNo];
  if (k < 1 || k > fb->KeyCount) return checked ? Step::Torn : Step::Bad;
  const Area& a = fb->Areas[k];
  const std::size_t d = static_cast<std::size_t>(count) * EntrySizeFor(a.KeyLen);
  if (!ReadAt(fb->JournalFile, at, raw + ofsPageEntries, d + PageTrailerSize)) return Step::Torn;
  if (checked) {
    const unsigned char* c = raw + ofsPageCheck;
    const std::uint32_t want = static_cast<std::uint32_t>(c[0] | c[1] << 8 | c[2] << 16);
    std::memset(raw + ofsPageCheck, 0, PageCheckSize);
    if ((Fnv(raw, ofsPageEntries + d + PageTrailerSize) & 0xFFFFFF) != want) return Step::Torn;
  }
  const std::int32_t page = base::GetLongInt(raw + ofsPageEntries + d);
  const std::int32_t child0 = base::GetLongInt(raw + ofsPageEntries + d + 4);
  const std::int64_t rows = indexSize / fb->RowSize;
  if (page < 1 || page >= rows) return Step::Bad;
  // The page as stored: Child0 back in front of the entries.
  Page pg;
  base::PutLong(raw + PageChild0At, child0);
  if (!UnpackPage(raw, a.KeyLen, INT32_MAX, pg, true)) return Step::Bad;
  unsigned char out[PageSizeFor(MaxKeyLen)];
  const std::int32_t n = PackPage(pg, a.KeyLen, out);
  if (!FileWrite(fb->IndexFile, SlotOffset(fb, k, page), out, n)) return Step::Bad;
  return Step::Next;
}

Step ReplayRecordImage(Fileblock fb, std::int64_t& at, std::int64_t dataSize) {
  const std::size_t recLen = static_cast<std::size_t>(fb->Areas[0].SlotSize);
  std::vector<unsigned char> r(ofsImageRecord + recLen + ImageCheckSize);
  base::PutWord(r.data() + ofsType, RecordImage);
  if (!ReadAt(fb->JournalFile, at, r.data() + ofsImageSlot, r.size() - ofsImageSlot))
    return Step::Torn;
  const std::size_t checked = ofsImageRecord + recLen;
  if (Fnv(r.data(), checked) != base::GetLong(r.data() + checked)) return Step::Torn;
  const std::int32_t slot = base::GetLongInt(r.data() + ofsImageSlot);
  if (slot < 1 || (slot + 1LL) * static_cast<std::int64_t>(recLen) > dataSize) return Step::Bad;
  if (!FileWrite(fb->DataFile, SlotOffset(fb, 0, slot), r.data() + ofsImageRecord,
                 static_cast<std::int64_t>(recLen)))
    return Step::Bad;
  return Step::Next;
}

Step ReplayHeader(Fileblock fb, std::int64_t& at, bool checked, std::vector<bool>& seen) {
  unsigned char r[HeaderRecordSize * 2];
  base::PutWord(r + ofsType, HeaderRecord);
  const std::int64_t start = at;
  if (!ReadAt(fb->JournalFile, at, r + ofsArea, HeaderRecordSize - ofsArea)) return Step::Torn;
  const HeaderRecordFields rec = UnpackHeaderRecord(r);
  const int area = rec.Area;
  if (area > fb->KeyCount) return checked ? Step::Torn : Step::Bad;
  if (checked) {
    const bool pair = area == 0 ? r[ofsDataCoversNext] == 1 : seen[area] && rec.LinkRestore != -2;
    unsigned char copy[HeaderRecordSize];
    std::memcpy(copy, r, HeaderRecordSize);
    const unsigned char* next = nullptr;
    if (pair) {
      std::int64_t nextAt = start + HeaderRecordSize - ofsArea;
      FbResetStatus();
      if (!FileRead(fb->JournalFile, nextAt, r + HeaderRecordSize, HeaderRecordSize))
        return Step::Torn;
      next = r + HeaderRecordSize;
    }
    SealHeaderRecord(copy, area, next);
    if (std::memcmp(copy, r, HeaderRecordSize) != 0) return Step::Torn;
  }
  seen[area] = true;
  const unsigned char* im = rec.Image;
  const std::int32_t linkRestore = rec.LinkRestore;
  Area img = fb->Areas[area];
  if (area == 0) {
    const DataHeader h = UnpackDataHeader(im);
    if (!DataHeaderSane(h) || h.RecLen != img.SlotSize || h.KeyCount != fb->KeyCount)
      return Step::Bad;
    TakeDataHeader(img, h);
  } else {
    const IndexHeader h = UnpackIndexHeader(im);
    if (h.PageSize != img.SlotSize || !IndexHeaderSane(h) ||
        static_cast<std::int64_t>(h.Allocated + 1LL) * fb->RowSize > INT32_MAX)
      return Step::Bad;
    TakeIndexHeader(img, h);
  }
  if (linkRestore != -2) {
    // The slot taken from the chain gets its link back. A delete's saved
    // record bytes may be any value; chain links are checked.
    const bool savedBytes = area == 0 && checked && r[ofsDataCoversNext] == 1;
    if (img.FreeHead < 1 ||
        (!savedBytes && linkRestore != -1 && (linkRestore < 1 || linkRestore > img.Allocated)))
      return Step::Bad;
    unsigned char link[4];
    base::PutLong(link, linkRestore);
    if (!FileWrite(area == 0 ? fb->DataFile : fb->IndexFile, SlotOffset(fb, area, img.FreeHead),
                   link, 4))
      return Step::Bad;
  }
  Area& a = fb->Areas[area];
  a = img;
  if (area == 0) {
    fb->FreeSlotsKnown = false;
    if (!WriteDataHeader(fb, InUseAfterReplay(fb))) return Step::Bad;
  } else {
    fb->RowCount = std::max(fb->RowCount, a.Allocated);
    if (!WriteIndexHeader(fb, area)) return Step::Bad;
  }
  a.HeaderModified = false;
  return Step::Next;
}

// A rollback in the run of the change also gives back the slots and rows
// the change added at the ends of the files.
bool CutBack(Fileblock fb) {
  const JournalState& j = fb->Journal;
  const std::int64_t data = (j.AllocatedBefore + 1LL) * fb->Areas[0].SlotSize;
  std::int64_t size = 0;
  if (!FileSize(fb->DataFile, size) || (size > data && !FileTruncate(fb->DataFile, data)))
    return false;
  if (fb->KeyCount > 0 && fb->RowCount > j.RowCountBefore) {
    if (!FileTruncate(fb->IndexFile, (j.RowCountBefore + 1LL) * fb->RowSize)) return false;
    fb->RowCount = j.RowCountBefore;
  }
  return true;
}

// The replay at open knows the data file's extent from the header it
// restored: slots past it hold records of the change it took back, which a
// repair (reading slots up to the file's end) would otherwise bring back.
bool CutDataToHeader(Fileblock fb) {
  const std::int64_t data = (fb->Areas[0].Allocated + 1LL) * fb->Areas[0].SlotSize;
  std::int64_t size = 0;
  return FileSize(fb->DataFile, size) && (size <= data || FileTruncate(fb->DataFile, data));
}

// Restores the headers and pages of the journal's before-images, then cuts
// it back to one byte; a rollback cuts the files back to the extents the
// change found, the replay at open the data file to its restored header.
bool Replay(Fileblock fb, bool rollback) {
  DropCache(fb);
  for (int k = 1; k <= fb->KeyCount; ++k) {
    fb->Areas[k].PositionValid = false;
    fb->Areas[k].Depth = 0;
  }
  const bool journalMode = fb->JournalMode;
  fb->JournalMode = false;  // the restoring writes are not journalled themselves
  unsigned char mark = 0;
  std::int64_t at = 0;
  const bool checked = FileRead(fb->JournalFile, at, &mark, 1) && mark == CheckedMark;
  FbResetStatus();
  at = 1;
  std::int64_t indexSize = 0, dataSize = 0;
  if (!FileSize(fb->DataFile, dataSize) ||
      (fb->KeyCount > 0 && !FileSize(fb->IndexFile, indexSize))) {
    fb->JournalMode = journalMode;
    return false;
  }
  std::vector<bool> seen(fb->Areas.size(), false);
  Step step = Step::Next;
  while (step == Step::Next) {
    unsigned char w[2];
    if (!ReadAt(fb->JournalFile, at, w, 2)) {
      step = Step::Torn;
      break;
    }
    const std::uint16_t type = base::GetWord(w);
    if (type >= 1 && type <= ItemsPerPage && fb->KeyCount > 0)
      step = ReplayPage(fb, type, at, indexSize, checked);
    else if (type == HeaderRecord)
      step = ReplayHeader(fb, at, checked, seen);
    else if (type == EndRecord)
      step = Step::End;
    else if (type == RecordImage && checked)
      step = ReplayRecordImage(fb, at, dataSize);
    else
      step = checked ? Step::Torn : Step::Bad;
  }
  FbResetStatus();
  bool ok = step != Step::Bad;
  // Both ways out commit what was restored before the journal is cut; an
  // undo journal's rollback leaves that to the flush.
  const bool durable = fb->Journal.Durable;
  if (ok && rollback)
    ok = CutBack(fb);
  else if (ok && seen[0])
    ok = CutDataToHeader(fb);
  if (ok) ok = WriteDataHeader(fb, InUseAfterReplay(fb)) && (!durable || FileCommit(fb->DataFile));
  if (ok && durable && fb->KeyCount > 0) ok = FileCommit(fb->IndexFile);
  fb->JournalMode = journalMode;
  if (ok) ok = Truncate(fb);
  fb->Areas[0].HeaderModified = false;
  fb->FreeSlotsKnown = false;
  if (!ok) {
    // Nothing will replay an undo journal: the files keep their in-use mark.
    if (!durable) fb->ChangeFailed = true;
    FbResetStatus();
    FbFail(FbErrRepair);
  }
  return ok;
}

void Rollback(Fileblock fb, std::uint16_t code) {
  FbResetStatus();
  const bool replayed = Replay(fb, true);
  ResetGroup(fb);
  FbResetStatus();
  FbFail(replayed ? code : static_cast<std::uint16_t>(FbErrRepair));
}

}  // namespace

bool MarkDirty(Fileblock fb) {
  if (fb->Dirty) return true;
  if (KeepsInUseMark(fb)) {
    // The mark is on disk before the change it announces.
    const unsigned char one = 1;
    if (!FileWrite(fb->DataFile, DataInUseAt, &one, 1) || !FileCommit(fb->DataFile)) return false;
  }
  fb->Dirty = true;
  return true;
}

bool WriteChange(Fileblock fb, bool indexFile, std::int64_t offset, const void* p,
                 std::int64_t count) {
  return BeforeFileWrite(fb, indexFile) &&
         FileWrite(indexFile ? fb->IndexFile : fb->DataFile, offset, p, count);
}

bool FillChange(Fileblock fb, std::int64_t offset, std::int64_t count) {
  return BeforeFileWrite(fb, true) && FileFill(fb->IndexFile, offset, count);
}

bool WriteDataHeader(Fileblock fb, std::uint8_t inUse) {
  unsigned char h[DataHeaderSize];
  PackDataHeader(DataHeaderOf(fb, fb->ChangeFailed ? 1 : inUse), h);
  return WriteChange(fb, false, 0, h, sizeof h);
}

bool WriteIndexHeader(Fileblock fb, int k) {
  unsigned char h[IndexHeaderSize];
  PackIndexHeader(IndexHeaderOf(fb->Areas[k]), h);
  if (!WriteChange(fb, true, fb->Areas[k].KeyOffset, h, sizeof h)) return false;
  fb->Areas[k].HeaderModified = false;
  return true;
}

bool WriteModifiedIndexHeaders(Fileblock fb) {
  bool ok = true;
  for (int k = 1; k <= fb->KeyCount; ++k)
    if (fb->Areas[k].HeaderModified && !WriteIndexHeader(fb, k)) ok = false;
  return ok;
}

bool WriteOut(Fileblock fb, bool release) {
  bool ok = FlushAppends(fb);
  if (fb->KeyCount > 0) {
    ok = (release ? ReleasePages(fb, true) : WriteBackPages(fb)) && ok;
    ok = ok && WriteModifiedIndexHeaders(fb);
  }
  return ok;
}

void DropCache(Fileblock fb) {
  ReleasePages(fb, false);
  DropAppends(fb);
}

void NoteNewPage(Fileblock fb, int k, std::int32_t page) {
  if (fb->JournalMode) fb->Journal.Pages.insert(PageKey(k, page));
}

bool JournalHeader(Fileblock fb, int area, std::int32_t linkRestore) {
  if (!fb->JournalMode || fb->Areas[area].HeaderJournalled) return true;
  unsigned char image[IndexHeaderSize];
  CurrentImage(fb, area, image);
  unsigned char r[HeaderRecordSize];
  PackHeaderRecord(r, area, image, linkRestore);
  SealHeaderRecord(r, area, nullptr);
  if (!Append(fb, r, sizeof r)) return false;
  std::memcpy(fb->Journal.BeforeImages[area].data(), image, IndexHeaderSize);
  fb->Areas[area].HeaderJournalled = true;
  return true;
}

bool JournalTake(Fileblock fb, int area, std::int32_t slot, std::int32_t next) {
  if (!fb->JournalMode) return true;
  JournalState& j = fb->Journal;
  if (!fb->Areas[area].HeaderJournalled) {
    // The first header record names this slot and restores its link.
    if (!JournalHeader(fb, area, next)) return false;
  } else if (!j.Pages.count(PageKey(area, slot))) {
    if (!AppendSlotBytes(fb, area, slot, next, fb->Areas[area].FreeCount)) return false;
  } else if (auto freed = j.FreedFirstBytes.find(slot);
             area == 0 && freed != j.FreedFirstBytes.end()) {
    // A record freed in this change and now overwritten: its pair gives
    // back the four bytes its link took, the image the rest.
    if (!AppendRecordImage(fb, slot, freed->second)) return false;
    j.FreedFirstBytes.erase(freed);
  }
  j.Pages.insert(PageKey(area, slot));
  return true;
}

bool JournalFree(Fileblock fb, std::int32_t slot, std::int32_t oldFirstBytes) {
  if (!fb->JournalMode) return true;
  if (!JournalHeader(fb, 0, -2)) return false;
  JournalState& j = fb->Journal;
  // A slot handed out in this change needs nothing back: a new one lies
  // beyond the restored header's slots, one from the chain gets its link.
  if (slot > UnpackDataHeader(j.BeforeImages[0].data()).Allocated ||
      !j.Pages.insert(PageKey(0, slot)).second)
    return true;
  j.FreedFirstBytes[slot] = oldFirstBytes;
  return AppendSlotBytes(fb, 0, slot, oldFirstBytes, fb->Areas[0].FreeCount + 1);
}

bool ModifyPage(PageBuffer* b) {
  Fileblock fb = b->Owner;
  if (fb->JournalMode) {
    const std::uint64_t key = PageKey(b->IndexNo, b->PageNo);
    if (!fb->Journal.Pages.count(key)) {
      unsigned char r[MaxPageRecord];
      if (!Append(fb, r, PackPageRecord(*b, fb->Areas[b->IndexNo].KeyLen, r))) return false;
      fb->Journal.Pages.insert(key);
    }
  }
  b->Modified = true;
  return true;
}

std::int64_t OpBegin(Fileblock fb) {
  if (!fb->JournalMode) return -1;
  JournalState& j = fb->Journal;
  if (j.GroupDepth++ == 0) {
    ResetGroup(fb);
    j.AllocatedBefore = fb->Areas[0].Allocated;
    j.RowCountBefore = fb->RowCount;
    j.GroupFailed = false;
  }
  return j.End;
}

void OpEnd(Fileblock fb, std::int64_t mark, std::uint16_t rollbackCode) {
  // A refusal before any change (a duplicate key, a missing one) has
  // nothing to roll back and keeps its own number.
  const bool refusal =
      !FbOk && (FbErrorCode == FbErrDuplicate || FbErrorCode == FbErrRemoveMissing ||
                FbErrorCode == FbErrKeyTooLong || FbErrorCode == FbErrDeleteRecordZero);
  if (!fb->JournalMode) {
    if (!FbOk && !refusal) fb->ChangeFailed = true;
    return;
  }
  JournalState& j = fb->Journal;
  --j.GroupDepth;
  if (j.GroupFailed) return;
  if (!FbOk) {
    if (refusal && mark >= 0 && j.End == mark) return;
    Rollback(fb, rollbackCode);
  } else if (j.GroupDepth == 0 && !Commit(fb)) {
    Rollback(fb, rollbackCode);
  }
  if (!FbOk && j.GroupDepth > 0) {
    j.GroupFailed = true;
    j.GroupFailCode = FbErrorCode;
  }
}

bool JournalCheck(Fileblock fb) {
  if (!FileOpen(fb->JournalFile)) {
    if (FbErrorCode == FbErrFileNotFound) {
      FbResetStatus();
      return true;
    }
    return false;
  }
  const bool replayed = Replay(fb, false);
  const bool closed = FileClose(fb->JournalFile);
  if (!replayed) {
    FbResetStatus();
    FbFail(FbErrRepair);
    return false;
  }
  if (!closed) return false;
  return FileDelete(fb->JournalFile.Path);
}

bool StartJournal(Fileblock fb, bool durable) {
  File& journal = fb->JournalFile;
  const unsigned char mark = CheckedMark;
  bool created = false;
  if (!FileCreate(journal, created) || !FileTruncate(journal, 0) ||
      !FileWrite(journal, 0, &mark, 1) ||
      (durable && (!FileCommit(journal) || !DirCommit(journal.Path)))) {
    FileClose(journal);
    return false;
  }
  // From here on the cache's writes wait for the journal.
  SetWriteHook(BeforeFileWrite);
  fb->JournalMode = true;
  fb->Journal = {};
  fb->Journal.Durable = durable;
  ResetGroup(fb);
  return true;
}

bool KeepsInUseMark(Fileblock fb) { return !fb->JournalMode || !fb->Journal.Durable; }

void StopJournal(Fileblock fb) {
  fb->JournalMode = false;
  fb->Journal = {};
  if (FileClose(fb->JournalFile)) FileDelete(fb->JournalFile.Path);
}

void EndGroup(Fileblock fb, bool commit) {
  JournalState& j = fb->Journal;
  if (!fb->JournalMode || j.GroupDepth <= 0) return;
  if (j.GroupFailed) {
    // Already rolled back when the failing operation ended.
    if (--j.GroupDepth == 0) j.GroupFailed = false;
    if (commit) FbFail(j.GroupFailCode);
    return;
  }
  if (!commit && j.GroupDepth == 1) {
    --j.GroupDepth;
    if (!Replay(fb, true)) FbFail(FbErrRepair);
    ResetGroup(fb);
    return;
  }
  OpEnd(fb, -1, FbErrSaveAdd);
}

}  // namespace fb
