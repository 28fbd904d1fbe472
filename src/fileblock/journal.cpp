// Journal file <data>.DIA. Byte 0 is a mark (C5h: the records carry check
// bytes); records follow from offset 1, each starting with its type word.
//
// Page record, type 1..62 (the page's Count):
// | offset | size            | meaning                                        |
// |--------|-----------------|------------------------------------------------|
// | 0      | 2               | Count                                          |
// | 2      | 1               | index number k                                 |
// | 3      | 3               | check bytes (other writers: not interpreted)   |
// | 6      | d=Count*(KL+9)  | the entries, packed as on disk                 |
// | 6+d    | 4               | page number                                    |
// | 10+d   | 4               | Child0                                         |
// Header record, type 1000, 34 bytes:
// | 0  | 2  | 1000                                                           |
// | 2  | 2  | area: 0 data file, k index k                                   |
// | 4  | 26 | header image (data: 21-byte header, then at 25..28 a 32-bit    |
// |    |    | check and at 29 a flag that it covers the next record too;     |
// |    |    | index: the 26-byte header, its reserved byte 25 the check)     |
// | 30 | 4  | LinkRestore: -2, or the chain head after a slot was taken      |
// End record, type 2000: the word alone.
//
// A torn record at the end (short, or failing its check) ends the journal as
// its end of file would: everything it protects had not been written yet,
// because the journal is committed before any journalled change is written.
#include "fileblock/journal.h"

#include <cstring>
#include <vector>

#include "fileblock/areas.h"
#include "fileblock/pagestack.h"

namespace {

constexpr unsigned char CheckedMark = 0xC5;
constexpr std::uint16_t HeaderRecord = 1000;
constexpr std::uint16_t EndRecord = 2000;
constexpr int HeaderRecordSize = 34;
static_assert(HeaderRecordSize == 2 + 2 + IndexHeaderSize + 4, "type, area, image, LinkRestore");
static_assert(DataHeaderSize + 5 == IndexHeaderSize, "a data image keeps 5 bytes for the checks");

std::uint32_t Fnv(const unsigned char* p, std::size_t n, std::uint32_t h = 2166136261u) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

std::uint64_t PageKey(int k, std::int32_t page) {
  return static_cast<std::uint64_t>(k) << 32 | static_cast<std::uint32_t>(page);
}

bool Append(Fileblock fb, const unsigned char* p, std::size_t n) {
  if (!FileWrite(fb->JournalFile, fb->JournalEnd, p, static_cast<std::int64_t>(n))) return false;
  fb->JournalEnd += static_cast<std::int64_t>(n);
  fb->JournalUnsynced = true;
  return true;
}

void BuildHeaderRecord(unsigned char* r, int area, const unsigned char* image, std::int32_t linkRestore) {
  base::PutWord(r, HeaderRecord);
  base::PutWord(r + 2, static_cast<std::uint16_t>(area));
  std::memcpy(r + 4, image, IndexHeaderSize);
  base::PutLong(r + 30, linkRestore);
}

void SealHeaderRecord(unsigned char* r, int area, const unsigned char* next) {
  if (area == 0) {
    std::memset(r + 25, 0, 5);
    r[29] = next ? 1 : 0;
    std::uint32_t h = Fnv(r, HeaderRecordSize);
    if (next) h = Fnv(next, HeaderRecordSize, h);
    base::PutLong(r + 25, h);
  } else {
    r[25] = 0;
    r[25] = static_cast<unsigned char>(Fnv(r, HeaderRecordSize) & 0xFF);
  }
}

void CurrentImage(Fileblock fb, int area, unsigned char* image) {
  std::memset(image, 0, IndexHeaderSize);
  if (area == 0) PackDataHeader(fb, 0, image); else PackIndexHeader(fb->Areas[area], image);
}

void ResetGroup(Fileblock fb) {
  for (Area& a : fb->Areas) a.HeaderJournalled = false;
  fb->JournalledPages.clear();
  fb->DataWritten = fb->IndexWritten = false;
}

bool Truncate(Fileblock fb) {
  if (!FileTruncate(fb->JournalFile, 1) || !FileCommit(fb->JournalFile)) return false;
  fb->JournalEnd = 1;
  fb->JournalUnsynced = false;
  return true;
}

bool Commit(Fileblock fb) {
  if (!FlushAppends(fb)) return false;
  if (fb->KeyCount > 0 && (!WriteBackPages(fb) || !WriteModifiedIndexHeaders(fb))) return false;
  Area& d = fb->Areas[0];
  if (d.HeaderModified) {
    if (!WriteDataHeader(fb, 0)) return false;
    d.HeaderModified = false;
  }
  if (fb->IndexWritten && fb->DataWritten) {
    if (!FileCommitBoth(fb->IndexFile, fb->DataFile)) return false;
  } else if ((fb->IndexWritten && !FileCommit(fb->IndexFile)) || (fb->DataWritten && !FileCommit(fb->DataFile))) {
    return false;
  }
  if (fb->JournalEnd > 1 && !Truncate(fb)) return false;
  fb->Dirty = false;
  ResetGroup(fb);
  return true;
}

void Rollback(Fileblock fb, std::uint16_t code) {
  FbResetStatus();
  const bool replayed = Replay(fb);
  ResetGroup(fb);
  FbResetStatus();
  FbFail(replayed ? code : static_cast<std::uint16_t>(FbErrRepair));
}

// Reads exactly n bytes; false at the end of the journal.
bool ReadAt(const FbFile& f, std::int64_t& at, unsigned char* p, std::size_t n) {
  if (!FileRead(f, at, p, static_cast<std::int64_t>(n))) return false;
  at += static_cast<std::int64_t>(n);
  return true;
}

enum class Step { Next, End, Torn, Bad };

Step ReplayPage(Fileblock fb, std::uint16_t count, std::int64_t& at, std::int64_t indexSize, bool checked) {
  unsigned char raw[6 + ItemsPerPage * (MaxKeyLen + 9) + 8];
  base::PutWord(raw, count);
  if (!ReadAt(fb->JournalFile, at, raw + 2, 4)) return Step::Torn;
  const int k = raw[2];
  if (k < 1 || k > fb->KeyCount) return checked ? Step::Torn : Step::Bad;
  const Area& a = fb->Areas[k];
  const std::size_t d = static_cast<std::size_t>(count) * (a.KeyLen + 9);
  if (!ReadAt(fb->JournalFile, at, raw + 6, d + 8)) return Step::Torn;
  if (checked) {
    const std::uint32_t want = static_cast<std::uint32_t>(raw[3] | raw[4] << 8 | raw[5] << 16);
    raw[3] = raw[4] = raw[5] = 0;
    if ((Fnv(raw, 6 + d + 8) & 0xFFFFFF) != want) return Step::Torn;
  }
  const std::int32_t page = base::GetLongInt(raw + 6 + d);
  const std::int32_t child0 = base::GetLongInt(raw + 10 + d);
  const std::int64_t rows = indexSize / fb->RowSize;
  if (page < 1 || page >= rows) return Step::Bad;
  // Rebuild the disk image: Child0 goes back in front of the entries.
  base::PutLong(raw + 2, child0);
  Page pg;
  if (!UnpackPage(raw, a.KeyLen, INT32_MAX, pg, true)) return Step::Bad;
  unsigned char out[PageSizeFor(MaxKeyLen)];
  const std::int32_t n = PackPage(pg, a.KeyLen, out);
  if (!FileWrite(fb->IndexFile, PageOffset(fb, k, page), out, n)) return Step::Bad;
  return Step::Next;
}

Step ReplayHeader(Fileblock fb, std::int64_t& at, bool checked) {
  unsigned char r[HeaderRecordSize * 2];
  base::PutWord(r, HeaderRecord);
  const std::int64_t start = at;
  if (!ReadAt(fb->JournalFile, at, r + 2, HeaderRecordSize - 2)) return Step::Torn;
  const int area = base::GetWord(r + 2);
  if (area > fb->KeyCount) return checked ? Step::Torn : Step::Bad;
  if (checked) {
    unsigned char copy[HeaderRecordSize];
    std::memcpy(copy, r, HeaderRecordSize);
    const unsigned char* next = nullptr;
    if (area == 0 && r[29] == 1) {
      std::int64_t nextAt = start + HeaderRecordSize - 2;
      FbResetStatus();
      if (!FileRead(fb->JournalFile, nextAt, r + HeaderRecordSize, HeaderRecordSize)) return Step::Torn;
      next = r + HeaderRecordSize;
    }
    SealHeaderRecord(copy, area, next);
    if (std::memcmp(copy, r, HeaderRecordSize) != 0) return Step::Torn;
  }
  const unsigned char* im = r + 4;
  const std::int32_t linkRestore = base::GetLongInt(r + 30);
  Area img = fb->Areas[area];
  img.FreeHead = base::GetLongInt(im);
  img.FreeCount = base::GetLongInt(im + 4);
  img.Allocated = base::GetLongInt(im + 8);
  img.SlotSize = base::GetLongInt(im + 12);
  if (area == 0) {
    if (!DataHeaderSane(img.FreeHead, img.FreeCount, img.Allocated, img.SlotSize) ||
        img.SlotSize != fb->Areas[0].SlotSize || im[16] != fb->KeyCount)
      return Step::Bad;
  } else {
    img.Root = base::GetLongInt(im + 16);
    img.AllowDups = im[20] != 0;
    img.EntryCount = base::GetLongInt(im + 22);
    if (img.SlotSize != fb->Areas[area].SlotSize || !IndexHeaderSane(img) ||
        static_cast<std::int64_t>(img.Allocated + 1LL) * fb->RowSize > INT32_MAX)
      return Step::Bad;
  }
  if (linkRestore != -2) {
    // The slot taken from the chain gets its link back.
    // A delete's saved record bytes may be any value; chain links are checked.
    const bool savedBytes = area == 0 && checked && r[29] == 1;
    if (img.FreeHead < 1 ||
        (!savedBytes && linkRestore != -1 && (linkRestore < 1 || linkRestore > img.Allocated)))
      return Step::Bad;
    unsigned char link[4];
    base::PutLong(link, linkRestore);
    if (!FileWrite(area == 0 ? fb->DataFile : fb->IndexFile, SlotOffset(fb, area, img.FreeHead), link, 4))
      return Step::Bad;
  }
  Area& a = fb->Areas[area];
  a.FreeHead = img.FreeHead;
  a.FreeCount = img.FreeCount;
  a.Allocated = img.Allocated;
  if (area == 0) {
    fb->FreeSlotsKnown = false;
    if (!WriteDataHeader(fb, 0)) return Step::Bad;
  } else {
    a.Root = img.Root;
    a.AllowDups = img.AllowDups;
    a.EntryCount = img.EntryCount;
    fb->RowCount = std::max(fb->RowCount, a.Allocated);
    if (!WriteIndexHeader(fb, area)) return Step::Bad;
  }
  a.HeaderModified = false;
  return Step::Next;
}

}  // namespace

bool TakesFromChainAllowed(Fileblock fb, int area) {
  return !fb->JournalMode || !fb->Areas[area].HeaderJournalled;
}

void NoteJournalled(Fileblock fb, int k, std::int32_t page) {
  if (fb->JournalMode) fb->JournalledPages.insert(PageKey(k, page));
}

bool JournalHeader(Fileblock fb, int area, std::int32_t linkRestore) {
  if (!fb->JournalMode || fb->Areas[area].HeaderJournalled) return true;
  unsigned char image[IndexHeaderSize];
  CurrentImage(fb, area, image);
  unsigned char r[HeaderRecordSize];
  BuildHeaderRecord(r, area, image, linkRestore);
  SealHeaderRecord(r, area, nullptr);
  if (!Append(fb, r, sizeof r)) return false;
  if (area == 0) std::memcpy(fb->DataBeforeImage.data(), image, IndexHeaderSize);
  fb->Areas[area].HeaderJournalled = true;
  return true;
}

bool JournalSlotBytes(Fileblock fb, std::int32_t slot, std::int32_t oldFirstBytes) {
  if (!fb->JournalMode) return true;
  if (!JournalHeader(fb, 0, -2)) return false;
  // Replay writes LinkRestore into the slot its image names: a record naming
  // the deleted slot brings back the bytes its link overwrites, and the
  // before-image that follows restores the header. One check covers both.
  unsigned char image[IndexHeaderSize];
  CurrentImage(fb, 0, image);
  base::PutLong(image, slot);
  base::PutLong(image + 4, fb->Areas[0].FreeCount + 1);
  unsigned char pair[HeaderRecordSize * 2];
  BuildHeaderRecord(pair + HeaderRecordSize, 0, fb->DataBeforeImage.data(), -2);
  SealHeaderRecord(pair + HeaderRecordSize, 0, nullptr);
  BuildHeaderRecord(pair, 0, image, oldFirstBytes);
  SealHeaderRecord(pair, 0, pair + HeaderRecordSize);
  return Append(fb, pair, sizeof pair);
}

bool JournalPageBefore(PageBuffer* b) {
  Fileblock fb = b->Owner;
  if (!fb->JournalMode) return true;
  const std::uint64_t key = PageKey(b->IndexNo, b->PageNo);
  if (fb->JournalledPages.count(key)) return true;
  const int keyLen = fb->Areas[b->IndexNo].KeyLen;
  unsigned char r[6 + ItemsPerPage * (MaxKeyLen + 9) + 8];
  const std::int32_t n = PackPage(b->Pg, keyLen, r);
  r[2] = b->IndexNo;
  r[3] = r[4] = r[5] = 0;
  base::PutLong(r + n, b->PageNo);
  base::PutLong(r + n + 4, b->Pg.Child0);
  const std::uint32_t h = Fnv(r, static_cast<std::size_t>(n) + 8) & 0xFFFFFF;
  r[3] = static_cast<unsigned char>(h);
  r[4] = static_cast<unsigned char>(h >> 8);
  r[5] = static_cast<unsigned char>(h >> 16);
  if (!Append(fb, r, static_cast<std::size_t>(n) + 8)) return false;
  fb->JournalledPages.insert(key);
  return true;
}

bool BeforeFileWrite(Fileblock fb) {
  if (!fb->JournalMode || !fb->JournalUnsynced) return true;
  if (!FileCommit(fb->JournalFile)) return false;
  fb->JournalUnsynced = false;
  return true;
}

std::int64_t OpBegin(Fileblock fb) {
  if (!fb->JournalMode) return -1;
  if (fb->GroupDepth++ == 0) {
    ResetGroup(fb);
    fb->GroupFailed = false;
  }
  return fb->JournalEnd;
}

void OpEnd(Fileblock fb, std::int64_t mark, std::uint16_t rollbackCode) {
  if (!fb->JournalMode) return;
  --fb->GroupDepth;
  if (fb->GroupFailed) return;
  if (!FbOk) {
    // A refusal before any change (a duplicate key, a missing one) has
    // nothing to roll back and keeps its own number.
    const bool refusal = FbErrorCode == FbErrDuplicate || FbErrorCode == FbErrRemoveMissing ||
                         FbErrorCode == FbErrKeyTooLong || FbErrorCode == FbErrDeleteRecordZero;
    if (refusal && mark >= 0 && fb->JournalEnd == mark) return;
    Rollback(fb, rollbackCode);
  } else if (fb->GroupDepth == 0 && !Commit(fb)) {
    Rollback(fb, rollbackCode);
  }
  if (!FbOk && fb->GroupDepth > 0) {
    fb->GroupFailed = true;
    fb->GroupFailCode = FbErrorCode;
  }
}

void FbBeginChange(Fileblock Fb) {
  FbResetStatus();
  if (!FbIsOpen(Fb)) return FbFail(FbErrNotOpen);
  OpBegin(Fb);
}

void FbEndChange(Fileblock Fb, bool Commit) {
  FbResetStatus();
  if (!FbIsOpen(Fb)) return FbFail(FbErrNotOpen);
  if (!Fb->JournalMode || Fb->GroupDepth <= 0) return;
  if (Fb->GroupFailed) {
    // Already rolled back when the failing operation ended.
    if (--Fb->GroupDepth == 0) Fb->GroupFailed = false;
    if (Commit) FbFail(Fb->GroupFailCode);
    return;
  }
  if (!Commit && Fb->GroupDepth == 1) {
    --Fb->GroupDepth;
    if (!Replay(Fb)) FbFail(FbErrRepair);
    ResetGroup(Fb);
    return;
  }
  OpEnd(Fb, -1, FbErrSaveAdd);
}

bool Replay(Fileblock fb) {
  ReleasePages(fb, false);
  DropAppends(fb);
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
  std::int64_t indexSize = 0;
  if (fb->KeyCount > 0 && !FileSize(fb->IndexFile, indexSize)) {
    fb->JournalMode = journalMode;
    return false;
  }
  Step step = Step::Next;
  while (step == Step::Next) {
    unsigned char w[2];
    if (!ReadAt(fb->JournalFile, at, w, 2)) {
      step = Step::Torn;
      break;
    }
    const std::uint16_t type = base::GetWord(w);
    if (type >= 1 && type <= ItemsPerPage && fb->KeyCount > 0) step = ReplayPage(fb, type, at, indexSize, checked);
    else if (type == HeaderRecord) step = ReplayHeader(fb, at, checked);
    else if (type == EndRecord) step = Step::End;
    else step = checked ? Step::Torn : Step::Bad;
  }
  FbResetStatus();
  bool ok = step != Step::Bad;
  // Both ways out commit what was restored before the journal is cut.
  if (ok) ok = WriteDataHeader(fb, 0) && FileCommit(fb->DataFile);
  if (ok && fb->KeyCount > 0) ok = FileCommit(fb->IndexFile);
  fb->JournalMode = journalMode;
  if (ok) ok = Truncate(fb);
  fb->Areas[0].HeaderModified = false;
  fb->FreeSlotsKnown = false;
  if (!ok) {
    FbResetStatus();
    FbFail(FbErrRepair);
  }
  return ok;
}

bool JournalCheck(Fileblock fb) {
  if (!FileOpen(fb->JournalFile)) {
    if (FbErrorCode == FbErrFileNotFound) {
      FbResetStatus();
      return true;
    }
    return false;
  }
  const bool replayed = Replay(fb);
  const bool closed = FileClose(fb->JournalFile);
  if (!replayed) {
    FbResetStatus();
    FbFail(FbErrRepair);
    return false;
  }
  if (!closed) return false;
  return FileDelete(fb->JournalFile.Path);
}

void FbSetJournalMode(Fileblock Fb, bool On) {
  FbResetStatus();
  if (!FbIsOpen(Fb)) return FbFail(FbErrNotOpen);
  if (On == Fb->JournalMode) return;
  FbFlush(Fb);
  if (!FbOk) return;
  if (On) {
    const unsigned char mark = CheckedMark;
    if (!FileCreate(Fb->JournalFile) || !FileTruncate(Fb->JournalFile, 0) ||
        !FileWrite(Fb->JournalFile, 0, &mark, 1) || !FileCommit(Fb->JournalFile) ||
        !DirCommit(Fb->JournalFile.Path)) {
      FileClose(Fb->JournalFile);
      return;
    }
    Fb->JournalMode = true;
    Fb->JournalEnd = 1;
    Fb->JournalUnsynced = false;
    Fb->GroupDepth = 0;
    ResetGroup(Fb);
  } else {
    Fb->JournalMode = false;
    if (FileClose(Fb->JournalFile)) FileDelete(Fb->JournalFile.Path);
  }
}
