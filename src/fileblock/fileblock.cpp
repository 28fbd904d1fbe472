// Fileblock lifecycle and the data file.
//
// Data file <data>.DB3: slots of RecLen bytes, slot n at n x RecLen; slot 0:
// | offset | size | meaning                                               |
// |--------|------|-------------------------------------------------------|
// | 0      | 4    | FreeHead: first freed slot, -1 if none                |
// | 4      | 4    | FreeCount: slots on the freed chain                   |
// | 8      | 4    | Allocated: highest slot handed out                    |
// | 12     | 4    | RecLen, at least 21                                   |
// | 16     | 4    | KeyCount (only the low byte is read back)             |
// | 20     | 1    | InUse: 1 while unflushed changes exist                |
// | 21     | ...  | not used                                              |
// A freed slot holds the next freed slot in its first 4 bytes.
// Index file <index>.IX, row 0: per index at its KeyOffset the header
// | 0  | 4 | FreeHead | 4 | 4 | FreeCount | 8 | 4 | Allocated | 12 | 4 | PageSize |
// | 16 | 4 | Root     | 20 | 1 | AllowDups | 21 | 1 | reserved | 22 | 4 | EntryCount |
#include "fileblock/fileblock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fileblock/areas.h"
#include "fileblock/critical.h"
#include "fileblock/journal.h"
#include "fileblock/names.h"
#include "fileblock/pagestack.h"

namespace {

std::vector<Fileblock> OpenList;
std::uint32_t NextSerial = 1;
constexpr std::int32_t MaxRecLen = 1 << 20;

bool InOpenList(Fileblock fb) {
  return fb && std::find(OpenList.begin(), OpenList.end(), fb) != OpenList.end();
}

// A descriptor for the files of names, none of them open yet.
FileblockDescriptor* NewDescriptor(const FbFileNames& names) {
  auto* fb = new FileblockDescriptor;
  fb->DataFile.Path = names.Data;
  fb->IndexFile.Path = names.Index;
  fb->JournalFile.Path = names.Journal;
  fb->Serial = NextSerial++;
  return fb;
}

bool Identify(const FbFile& f, dev_t& dev, ino_t& ino) {
  struct stat st {};
  if (::fstat(f.Handle, &st) != 0) return false;
  dev = st.st_dev;
  ino = st.st_ino;
  return true;
}

// The same files reached through another open Fileblock (another name, a
// link) would be written by two caches at once.
bool FilesInUse(dev_t dev, ino_t ino) {
  for (Fileblock o : OpenList) {
    if (o->DataDev == dev && o->DataIno == ino) return true;
    if (o->KeyCount > 0 && o->IndexDev == dev && o->IndexIno == ino) return true;
  }
  return false;
}

bool PathInUse(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && FilesInUse(st.st_dev, st.st_ino);
}

bool NamesDistinct(const FbFileNames& n, bool withIndex) {
  if (n.Data == n.Journal) return false;
  return !withIndex || (n.Index != n.Data && n.Index != n.Journal);
}

void CloseFiles(Fileblock fb) {
  const bool ok = FbOk;
  const auto code = FbErrorCode;
  FileClose(fb->IndexFile);
  FileClose(fb->DataFile);
  FileClose(fb->JournalFile);
  FbOk = ok;
  FbErrorCode = code;
}

bool ReadFreeSlots(Fileblock fb) {
  if (fb->FreeSlotsKnown) return true;
  Area& a = fb->Areas[0];
  std::vector<bool> free(static_cast<std::size_t>(a.Allocated) + 1, false);
  std::int32_t slot = a.FreeHead;
  for (std::int32_t n = 0; slot != -1; ++n) {
    if (n >= a.FreeCount || slot < 1 || slot > a.Allocated || free[slot]) {
      FbFail(FbErrDataCorrupt);
      return false;
    }
    free[slot] = true;
    unsigned char link[4];
    if (!FileRead(fb->DataFile, SlotOffset(fb, 0, slot), link, 4)) return false;
    slot = base::GetLongInt(link);
  }
  fb->FreeSlots = std::move(free);
  fb->FreeSlotsKnown = true;
  return true;
}

}  // namespace

std::int64_t SlotOffset(Fileblock fb, int area, std::int32_t slot) {
  if (area == 0) return static_cast<std::int64_t>(slot) * fb->Areas[0].SlotSize;
  return static_cast<std::int64_t>(slot) * fb->RowSize + fb->Areas[area].KeyOffset;
}

bool DataHeaderSane(std::int32_t freeHead, std::int32_t freeCount, std::int32_t allocated, std::int32_t recLen) {
  if (recLen < MinRecLen || recLen > MaxRecLen || allocated < 0) return false;
  if (static_cast<std::int64_t>(allocated + 1LL) * recLen > INT32_MAX) return false;
  if (freeCount < 0 || freeCount > allocated) return false;
  if (freeHead == -1) return freeCount == 0;
  return freeHead >= 1 && freeHead <= allocated && freeCount > 0;
}

bool IndexHeaderSane(const Area& a) {
  if (a.Allocated < 0 || a.FreeCount < 0 || a.FreeCount > a.Allocated) return false;
  if (a.FreeHead == -1 ? a.FreeCount != 0 : (a.FreeHead < 1 || a.FreeHead > a.Allocated || a.FreeCount == 0))
    return false;
  if (a.Root < 0 || a.Root > a.Allocated || a.EntryCount < 0) return false;
  return (a.Root == 0) == (a.EntryCount == 0);
}

void PackDataHeader(const Fileblock fb, std::uint8_t inUse, unsigned char* out) {
  const Area& a = fb->Areas[0];
  base::PutLong(out, a.FreeHead);
  base::PutLong(out + 4, a.FreeCount);
  base::PutLong(out + 8, a.Allocated);
  base::PutLong(out + 12, a.SlotSize);
  base::PutLong(out + 16, fb->KeyCount);
  out[20] = inUse;
}

void PackIndexHeader(const Area& a, unsigned char* out) {
  base::PutLong(out, a.FreeHead);
  base::PutLong(out + 4, a.FreeCount);
  base::PutLong(out + 8, a.Allocated);
  base::PutLong(out + 12, a.SlotSize);
  base::PutLong(out + 16, a.Root);
  out[20] = a.AllowDups ? 1 : 0;
  out[21] = 0;
  base::PutLong(out + 22, a.EntryCount);
}

bool WriteDataHeader(Fileblock fb, std::uint8_t inUse) {
  unsigned char h[DataHeaderSize];
  PackDataHeader(fb, inUse, h);
  if (!BeforeFileWrite(fb)) return false;
  fb->DataWritten = true;
  return FileWrite(fb->DataFile, 0, h, sizeof h);
}

bool WriteIndexHeader(Fileblock fb, int k) {
  unsigned char h[IndexHeaderSize];
  PackIndexHeader(fb->Areas[k], h);
  if (!BeforeFileWrite(fb)) return false;
  fb->IndexWritten = true;
  if (!FileWrite(fb->IndexFile, fb->Areas[k].KeyOffset, h, sizeof h)) return false;
  fb->Areas[k].HeaderModified = false;
  return true;
}

bool WriteModifiedIndexHeaders(Fileblock fb) {
  bool ok = true;
  for (int k = 1; k <= fb->KeyCount; ++k)
    if (fb->Areas[k].HeaderModified && !WriteIndexHeader(fb, k)) ok = false;
  return ok;
}

bool AllocSlot(Fileblock fb, int area, std::int32_t& slot) {
  Area& a = fb->Areas[area];
  const std::uint16_t corrupt = area == 0 ? FbErrDataCorrupt : FbErrIndexCorrupt;
  if (a.FreeHead != -1 && TakesFromChainAllowed(fb, area)) {
    unsigned char link[4];
    if (a.FreeCount <= 0 || a.FreeHead < 1 || a.FreeHead > a.Allocated) {
      FbFail(corrupt);
      return false;
    }
    if (!FileRead(area == 0 ? fb->DataFile : fb->IndexFile, SlotOffset(fb, area, a.FreeHead), link, 4)) return false;
    const std::int32_t next = base::GetLongInt(link);
    if (next != -1 && (next < 1 || next > a.Allocated || next == a.FreeHead)) {
      FbFail(corrupt);
      return false;
    }
    if (!JournalHeader(fb, area, next)) return false;
    a.HeaderModified = true;
    slot = a.FreeHead;
    a.FreeHead = next;
    --a.FreeCount;
    a.FromFreeList = true;
    if (area == 0 && fb->FreeSlotsKnown) fb->FreeSlots[slot] = false;
    return true;
  }
  const std::int64_t limit = area == 0 ? INT32_MAX / a.SlotSize - 1 : INT32_MAX / fb->RowSize - 1;
  if (a.Allocated >= limit) {
    FbFail(FbErrWrite);
    return false;
  }
  if (!JournalHeader(fb, area, -2)) return false;
  a.HeaderModified = true;
  a.FromFreeList = false;
  slot = ++a.Allocated;
  if (area > 0 && a.Allocated > fb->RowCount) {
    if (!BeforeFileWrite(fb) ||
        !FileFill(fb->IndexFile, static_cast<std::int64_t>(fb->RowCount + 1) * fb->RowSize, fb->RowSize)) {
      --a.Allocated;
      return false;
    }
    fb->IndexWritten = true;
    ++fb->RowCount;
  }
  if (area == 0 && fb->FreeSlotsKnown) fb->FreeSlots.push_back(false);
  return true;
}

bool ReleaseSlot(Fileblock fb, int area, std::int32_t slot) {
  Area& a = fb->Areas[area];
  if (area == 0 && !FlushAppends(fb)) return false;
  if (!JournalHeader(fb, area, -2)) return false;
  a.HeaderModified = true;
  unsigned char link[4];
  base::PutLong(link, a.FreeHead);
  if (!BeforeFileWrite(fb)) return false;
  (area == 0 ? fb->DataWritten : fb->IndexWritten) = true;
  if (!FileWrite(area == 0 ? fb->DataFile : fb->IndexFile, SlotOffset(fb, area, slot), link, 4)) return false;
  a.FreeHead = slot;
  ++a.FreeCount;
  if (area == 0 && fb->FreeSlotsKnown) fb->FreeSlots[slot] = true;
  return true;
}

constexpr std::size_t AppendBufferLimit = 1 << 16;

bool FlushAppends(Fileblock fb) {
  if (fb->AppendBuffer.empty()) return true;
  if (!BeforeFileWrite(fb)) return false;
  fb->DataWritten = true;
  if (!FileWrite(fb->DataFile, SlotOffset(fb, 0, fb->AppendFirst), fb->AppendBuffer.data(),
                 static_cast<std::int64_t>(fb->AppendBuffer.size())))
    return false;
  fb->AppendBuffer.clear();
  return true;
}

void DropAppends(Fileblock fb) { fb->AppendBuffer.clear(); }

bool MarkDirty(Fileblock fb) {
  if (fb->Dirty) return true;
  fb->Dirty = true;
  if (fb->JournalMode) return true;
  // The mark is on disk before the change it announces.
  const unsigned char one = 1;
  return FileWrite(fb->DataFile, 20, &one, 1) && FileCommit(fb->DataFile);
}

void FbInit() {
  OpenList.clear();
  FbInstallCriticalHandler();
  // The exit step runs however the program ends its main routine.
  static const bool exitStep = std::atexit(FbExit) == 0;
  (void)exitStep;
  FbResetStatus();
}

void FbExit() {
  FbCloseAll();
  FbRestoreCriticalHandler();
}

bool FbIsOpen(Fileblock Fb) { return InOpenList(Fb); }

void FbCreate(Fileblock& Fb, std::string_view Name, std::int32_t RecLen, int KeyCount, const KeyTable& Keys) {
  FbResetStatus();
  const FbFileNames names = FbSplitName(Name);
  if (RecLen < MinRecLen || RecLen > MaxRecLen) return FbFail(FbErrRecLen);
  if (KeyCount < 0 || KeyCount > MaxKeys) return FbFail(FbErrKeyCount);
  for (int k = 0; k < KeyCount; ++k)
    if (Keys[k].KeyLen < 1 || Keys[k].KeyLen > MaxKeyLen) return FbFail(FbErrCreateKeyLen);
  if (!NamesDistinct(names, KeyCount > 0)) return FbFail(FbErrInvalidPath);
  if (InOpenList(Fb) || PathInUse(names.Data) || (KeyCount > 0 && PathInUse(names.Index)))
    return FbFail(FbErrAlreadyOpen);

  auto* fb = NewDescriptor(names);
  bool dataCreated = false, indexCreated = false;
  auto undo = [&] {
    CloseFiles(fb);
    const bool ok = FbOk;
    const auto code = FbErrorCode;
    if (indexCreated) ::unlink(names.Index.c_str());
    if (dataCreated) ::unlink(names.Data.c_str());
    FbOk = ok;
    FbErrorCode = code;
    delete fb;
  };
  struct stat st {};
  const bool dataExisted = ::stat(names.Data.c_str(), &st) == 0;
  if (!FileCreate(fb->DataFile)) return undo();
  dataCreated = !dataExisted;
  // Only the holder of the lock may empty the files.
  if (!FileLock(fb->DataFile)) return undo();
  dataCreated = true;
  if (!FileTruncate(fb->DataFile, 0)) return undo();
  ::unlink(names.Journal.c_str());
  if (KeyCount > 0) {
    if (!FileCreate(fb->IndexFile)) return undo();
    indexCreated = true;
    if (!FileLock(fb->IndexFile)) return undo();
    if (!FileTruncate(fb->IndexFile, 0)) return undo();
  } else {
    ::unlink(names.Index.c_str());
  }
  fb->KeyCount = KeyCount;
  fb->Areas.resize(KeyCount + 1);
  Area& d = fb->Areas[0];
  d.SlotSize = RecLen;
  d.HeaderModified = true;
  fb->Dirty = true;
  std::vector<unsigned char> slot0(RecLen, 0);
  slot0[20] = 1;
  if (!FileWrite(fb->DataFile, 0, slot0.data(), RecLen)) return undo();
  for (int k = 1; k <= KeyCount; ++k) {
    Area& a = fb->Areas[k];
    a.KeyLen = Keys[k - 1].KeyLen;
    a.AllowDups = Keys[k - 1].AllowDups;
    a.SlotSize = PageSizeFor(a.KeyLen);
    a.KeyOffset = fb->RowSize;
    fb->RowSize += a.SlotSize;
    a.HeaderModified = true;
  }
  if (KeyCount > 0 && !FileFill(fb->IndexFile, 0, fb->RowSize)) return undo();
  if (!Identify(fb->DataFile, fb->DataDev, fb->DataIno) ||
      (KeyCount > 0 && !Identify(fb->IndexFile, fb->IndexDev, fb->IndexIno))) {
    FbFail(FbErrDos);
    return undo();
  }
  fb->FreeSlotsKnown = true;
  fb->FreeSlots.assign(1, false);
  fb->NamesUncommitted = true;
  OpenList.push_back(fb);
  Fb = fb;
}

// The counts of the headers read (or restored): 0 when they hold together.
static std::uint16_t CountsFault(Fileblock fb) {
  const Area& d = fb->Areas[0];
  if (!DataHeaderSane(d.FreeHead, d.FreeCount, d.Allocated, d.SlotSize)) return FbErrDataCorrupt;
  fb->RowCount = 0;
  for (int k = 1; k <= fb->KeyCount; ++k) {
    const Area& a = fb->Areas[k];
    if (!IndexHeaderSane(a) || static_cast<std::int64_t>(a.Allocated + 1LL) * fb->RowSize > INT32_MAX)
      return FbErrIndexCorrupt;
    fb->RowCount = std::max(fb->RowCount, a.Allocated);
  }
  return 0;
}

void FbOpen(Fileblock& Fb, std::string_view Name) {
  FbResetStatus();
  const FbFileNames names = FbSplitName(Name);
  if (InOpenList(Fb)) return FbFail(FbErrAlreadyOpen);
  auto* fb = NewDescriptor(names);
  auto fail = [&](std::uint16_t code) {
    if (code) FbFail(code);
    CloseFiles(fb);
    delete fb;
  };
  if (!FileOpen(fb->DataFile)) return fail(0);
  if (!Identify(fb->DataFile, fb->DataDev, fb->DataIno)) return fail(FbErrDos);
  if (FilesInUse(fb->DataDev, fb->DataIno)) return fail(FbErrAlreadyOpen);
  if (!FileLock(fb->DataFile)) return fail(0);
  unsigned char h[DataHeaderSize];
  if (!FileRead(fb->DataFile, 0, h, sizeof h)) return fail(0);
  // Counts are compared unsigned: a key count byte of 80h or more is bad.
  const unsigned keyCount = h[16];
  if (keyCount > MaxKeys) return fail(FbErrTooManyKeys);
  fb->KeyCount = static_cast<int>(keyCount);
  if (!NamesDistinct(names, fb->KeyCount > 0)) return fail(FbErrInvalidPath);
  fb->Areas.resize(fb->KeyCount + 1);
  Area& d = fb->Areas[0];
  d.FreeHead = base::GetLongInt(h);
  d.FreeCount = base::GetLongInt(h + 4);
  d.Allocated = base::GetLongInt(h + 8);
  d.SlotSize = base::GetLongInt(h + 12);
  const std::uint8_t inUse = h[20];
  if (fb->KeyCount > 0) {
    if (!FileOpen(fb->IndexFile)) {
      if (FbErrorCode != FbErrTooManyFiles) FbErrorCode = FbErrIndexCorrupt;
      return fail(0);
    }
    if (!Identify(fb->IndexFile, fb->IndexDev, fb->IndexIno)) return fail(FbErrDos);
    if (!FileLock(fb->IndexFile)) return fail(0);
    if (FilesInUse(fb->IndexDev, fb->IndexIno) || (fb->IndexDev == fb->DataDev && fb->IndexIno == fb->DataIno))
      return fail(FbErrAlreadyOpen);
  }
  for (int k = 1; k <= fb->KeyCount; ++k) {
    Area& a = fb->Areas[k];
    a.KeyOffset = fb->RowSize;
    unsigned char ih[IndexHeaderSize];
    if (!FileRead(fb->IndexFile, a.KeyOffset, ih, sizeof ih)) return fail(0);
    a.FreeHead = base::GetLongInt(ih);
    a.FreeCount = base::GetLongInt(ih + 4);
    a.Allocated = base::GetLongInt(ih + 8);
    a.SlotSize = base::GetLongInt(ih + 12);
    a.Root = base::GetLongInt(ih + 16);
    a.AllowDups = ih[20] != 0;
    a.EntryCount = base::GetLongInt(ih + 22);
    if (a.SlotSize < PageSizeFor(1) || a.SlotSize > PageSizeFor(MaxKeyLen)) return fail(FbErrPageSize);
    const std::int32_t keyLen = (a.SlotSize - 6) / ItemsPerPage - 9;
    if (a.SlotSize != PageSizeFor(keyLen)) return fail(FbErrPageSize);
    a.KeyLen = static_cast<std::uint8_t>(keyLen);
    fb->RowSize += a.SlotSize;
    if (ih[20] > 1) return fail(FbErrIndexCorrupt);
  }
  // Not closed after its last change: the counts may be stale.
  if (inUse == 1) return fail(FbErrIndexCorrupt);
  if (inUse != 0 || d.SlotSize < MinRecLen || d.SlotSize > MaxRecLen) return fail(FbErrDataCorrupt);
  // A journalled change cut short may have torn a header; its journal holds
  // the header as it was, so the counts are judged after the replay.
  std::uint16_t bad = CountsFault(fb);
  struct stat js {};
  const bool journalled = ::stat(names.Journal.c_str(), &js) == 0 && js.st_size > 1;
  if (bad && !journalled) return fail(bad);
  fb->Dirty = false;
  OpenList.push_back(fb);
  Fb = fb;
  const bool replayed = JournalCheck(fb);
  const std::uint16_t code = !replayed ? FbErrorCode : bad ? CountsFault(fb) : 0;
  if (code) {
    Fileblock tmp = fb;
    FbClose(tmp);
    FbResetStatus();
    FbFail(code);
    Fb = nullptr;
  }
}

void FbFlush(Fileblock Fb) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  if (!Fb->Dirty) return;
  if (Fb->KeyCount > 0 && (!WriteBackPages(Fb) || !WriteModifiedIndexHeaders(Fb))) return;
  if (!FlushAppends(Fb)) return;
  // Records and pages are on disk before the header clears the in-use mark.
  if (!(Fb->KeyCount > 0 ? FileCommitBoth(Fb->IndexFile, Fb->DataFile) : FileCommit(Fb->DataFile))) return;
  // A new file's name is durable before the file is called committed.
  if (Fb->NamesUncommitted && !DirCommit(Fb->DataFile.Path)) return;
  if (Fb->NamesUncommitted && Fb->KeyCount > 0 && !DirCommit(Fb->IndexFile.Path)) return;
  Fb->NamesUncommitted = false;
  Area& d = Fb->Areas[0];
  if (d.HeaderModified || !Fb->JournalMode) {
    d.HeaderModified = false;
    if (!WriteDataHeader(Fb, 0) || !FileCommit(Fb->DataFile)) {
      d.HeaderModified = true;
      return;
    }
  }
  Fb->Dirty = false;
}

void FbClose(Fileblock& Fb) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  Fileblock fb = Fb;
  std::int64_t size = 0;
  if (!FileSize(fb->DataFile, size) || (fb->KeyCount > 0 && !FileSize(fb->IndexFile, size))) {
    if (FbErrorCode == FbErrNotReady) return;  // the user may insert the disk and close again
    FbResetStatus();
  }
  bool ok = FlushAppends(fb);
  if (fb->KeyCount > 0) {
    ok = ReleasePages(fb, true) && ok;
    ok = ok && WriteModifiedIndexHeaders(fb);
  }
  unsigned char inUse = 0;
  const bool readOk = FileRead(fb->DataFile, 20, &inUse, 1);
  ok = ok && readOk;
  const bool header = inUse == 1 || !ok || (fb->JournalMode && fb->Areas[0].HeaderModified);
  if (ok && (fb->Dirty || header))
    ok = fb->KeyCount > 0 ? FileCommitBoth(fb->IndexFile, fb->DataFile) : FileCommit(fb->DataFile);
  if (fb->KeyCount > 0) ok = FileClose(fb->IndexFile) && ok;
  if (header) {
    if (ok && fb->NamesUncommitted) ok = DirCommit(fb->DataFile.Path);
    const bool headerOk = WriteDataHeader(fb, ok ? 0 : 1);
    ok = ok && headerOk && FileCommit(fb->DataFile);
  }
  ok = FileClose(fb->DataFile) && ok;
  if (fb->JournalMode) {
    const bool empty = fb->JournalEnd <= 1;
    ok = FileClose(fb->JournalFile) && ok;
    // A journal with records is kept for the next open to replay.
    if (ok && empty) ok = FileDelete(fb->JournalFile.Path);
  }
  ReleasePages(fb, false);
  OpenList.erase(std::find(OpenList.begin(), OpenList.end(), fb));
  delete fb;
  Fb = nullptr;
  if (!ok) {
    FbOk = false;
    FbErrorCode = FbErrNotClosed;
  }
}

void FbCloseAll() {
  FbResetStatus();
  std::uint16_t first = 0;
  auto all = OpenList;
  for (Fileblock fb : all) {
    FbClose(fb);
    if (!FbOk && !first) first = FbErrorCode;
  }
  FbOk = first == 0;
  FbErrorCode = first;
}

void FbReadRecord(Fileblock Fb, std::int32_t RecNo, void* Buffer) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  // Slot 0 is the header and nothing lies beyond the highest slot handed out.
  if (RecNo < 1 || RecNo > Fb->Areas[0].Allocated) return FbFail(FbErrRead);
  if (!FlushAppends(Fb)) return;
  FileRead(Fb->DataFile, SlotOffset(Fb, 0, RecNo), Buffer, Fb->Areas[0].SlotSize);
}

void FbAddRecord(Fileblock Fb, std::int32_t& RecNo, const void* Buffer) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  const auto mark = OpBegin(Fb);
  std::int32_t slot = 0;
  if (MarkDirty(Fb) && AllocSlot(Fb, 0, slot)) {
    Area& d = Fb->Areas[0];
    const std::size_t held = Fb->AppendBuffer.size() / static_cast<std::size_t>(d.SlotSize);
    if (slot == 0) {
      FbFail(FbErrWriteRecordZero);
    } else if (!d.FromFreeList && (held == 0 || slot == Fb->AppendFirst + static_cast<std::int32_t>(held))) {
      if (held == 0) Fb->AppendFirst = slot;
      const auto* p = static_cast<const unsigned char*>(Buffer);
      Fb->AppendBuffer.insert(Fb->AppendBuffer.end(), p, p + d.SlotSize);
      RecNo = slot;
      if (Fb->AppendBuffer.size() >= AppendBufferLimit) FlushAppends(Fb);
    } else if (FlushAppends(Fb) && BeforeFileWrite(Fb) && (Fb->DataWritten = true) &&
               FileWrite(Fb->DataFile, SlotOffset(Fb, 0, slot), Buffer, d.SlotSize)) {
      RecNo = slot;
    } else if (d.FromFreeList) {
      // Put the slot back on the chain, its link rewritten, rather than lose it.
      const bool ok = FbOk;
      const auto code = FbErrorCode;
      unsigned char link[4];
      base::PutLong(link, d.FreeHead);
      if (FileWrite(Fb->DataFile, SlotOffset(Fb, 0, slot), link, 4)) {
        d.FreeHead = slot;
        ++d.FreeCount;
        if (Fb->FreeSlotsKnown) Fb->FreeSlots[slot] = true;
      }
      FbOk = ok;
      FbErrorCode = code;
    } else {
      --d.Allocated;
      if (Fb->FreeSlotsKnown) Fb->FreeSlots.pop_back();
    }
  }
  OpEnd(Fb, mark, FbErrSaveAdd);
}

bool FbSlotIsFree(Fileblock Fb, std::int32_t RecNo) {
  if (!ReadFreeSlots(Fb)) return false;
  return RecNo >= 1 && RecNo < static_cast<std::int32_t>(Fb->FreeSlots.size()) && Fb->FreeSlots[RecNo];
}

void FbDeleteRecord(Fileblock Fb, std::int32_t RecNo) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  // A slot outside the allocated range or already free would corrupt the chain.
  if (RecNo <= 0 || RecNo > Fb->Areas[0].Allocated) return FbFail(FbErrDeleteRecordZero);
  if (!ReadFreeSlots(Fb)) return;
  if (Fb->FreeSlots[RecNo]) return FbFail(FbErrDeleteRecordZero);
  const auto mark = OpBegin(Fb);
  if (MarkDirty(Fb) && FlushAppends(Fb)) {
    unsigned char first[4];
    if (!Fb->JournalMode || (FileRead(Fb->DataFile, SlotOffset(Fb, 0, RecNo), first, 4) &&
                             JournalSlotBytes(Fb, RecNo, base::GetLongInt(first))))
      ReleaseSlot(Fb, 0, RecNo);
  }
  OpEnd(Fb, mark, FbErrSaveDelete);
}

std::int32_t FbRecordsInUse(Fileblock Fb) { return Fb->Areas[0].Allocated - Fb->Areas[0].FreeCount; }
std::int32_t FbRecordSlots(Fileblock Fb) { return Fb->Areas[0].Allocated + 1; }

void FbLock(Fileblock) { FbResetStatus(); }
void FbUnlock(Fileblock) { FbResetStatus(); }
