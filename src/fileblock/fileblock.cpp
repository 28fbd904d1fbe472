// The Fileblock's lifecycle and its records: create, open, close, flush, and
// the records of the data file (formats in headers.cpp). The files are
// opened here and handed down; every change goes through the journal layer.
#include "fileblock/fileblock.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fileblock/critical.h"
#include "fileblock/descriptor.h"
#include "fileblock/journal.h"
#include "fileblock/names.h"
#include "fileblock/page.h"

using namespace fb;

namespace {

std::vector<Fileblock> OpenList;
std::uint32_t NextSerial = 1;

bool InOpenList(Fileblock fb) {
  return fb && std::find(OpenList.begin(), OpenList.end(), fb) != OpenList.end();
}

// A descriptor for the files of names, none of them open yet.
FileblockDescriptor* NewDescriptor(const FileNames& names) {
  auto* fb = new FileblockDescriptor;
  fb->DataFile.Path = names.Data;
  fb->IndexFile.Path = names.Index;
  fb->JournalFile.Path = names.Journal;
  fb->Serial = NextSerial++;
  return fb;
}

// The same files reached through another open Fileblock (another name, a
// link) would be written by two caches at once.
bool FilesInUse(const dos::FileId& id) {
  for (Fileblock o : OpenList)
    if (o->DataId == id || (o->KeyCount > 0 && o->IndexId == id)) return true;
  return false;
}

bool NamesDistinct(const FileNames& n, bool withIndex) {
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

// Opens or creates a file of a new Fileblock and makes sure no open
// Fileblock has it; nothing is emptied yet.
bool CreateFile(File& f, dos::FileId& id, bool& created) {
  if (!FileCreate(f, created) || !FileIdentify(f, id)) return false;
  if (FilesInUse(id)) {
    FbFail(FbErrAlreadyOpen);
    return false;
  }
  return true;
}

// The counts of the headers read (or restored): 0 when they hold together.
std::uint16_t CountsFault(Fileblock fb) {
  if (!DataHeaderSane(DataHeaderOf(fb, 0))) return FbErrDataCorrupt;
  fb->RowCount = 0;
  for (int k = 1; k <= fb->KeyCount; ++k) {
    const Area& a = fb->Areas[k];
    if (!IndexHeaderSane(IndexHeaderOf(a)) ||
        static_cast<std::int64_t>(a.Allocated + 1LL) * fb->RowSize > INT32_MAX)
      return FbErrIndexCorrupt;
    fb->RowCount = std::max(fb->RowCount, a.Allocated);
  }
  return 0;
}

}  // namespace

bool fb::OpenInThisProcess(const dos::FileId& id) { return FilesInUse(id); }

void FbInit() {
  OpenList.clear();
  InstallCriticalHandler();
  // The exit step runs however the program ends its main routine.
  static const bool exitStep = std::atexit(FbExit) == 0;
  (void)exitStep;
  FbResetStatus();
}

void FbExit() {
  FbCloseAll();
  RestoreCriticalHandler();
}

bool FbIsOpen(Fileblock Fb) { return InOpenList(Fb); }

void FbCreate(Fileblock& Fb, std::string_view Name, std::int32_t RecLen, int KeyCount,
              const KeyTable& Keys) {
  FbResetStatus();
  const FileNames names = SplitName(Name);
  if (RecLen < MinRecLen || RecLen > MaxRecLen) return FbFail(FbErrRecLen);
  if (KeyCount < 0 || KeyCount > MaxKeys) return FbFail(FbErrKeyCount);
  for (int k = 0; k < KeyCount; ++k)
    if (Keys[k].KeyLen < 1 || Keys[k].KeyLen > MaxKeyLen) return FbFail(FbErrCreateKeyLen);
  if (!NamesDistinct(names, KeyCount > 0)) return FbFail(FbErrInvalidPath);
  if (InOpenList(Fb)) return FbFail(FbErrAlreadyOpen);

  auto* fb = NewDescriptor(names);
  bool dataCreated = false, indexCreated = false;
  auto undo = [&] {
    CloseFiles(fb);
    if (indexCreated) FileDiscard(names.Index);
    if (dataCreated) FileDiscard(names.Data);
    delete fb;
  };
  // Only the holder of the lock may empty the files, and only once both are
  // known to be no other Fileblock's.
  if (!CreateFile(fb->DataFile, fb->DataId, dataCreated) || !FileLock(fb->DataFile)) return undo();
  if (KeyCount > 0) {
    if (!CreateFile(fb->IndexFile, fb->IndexId, indexCreated)) return undo();
    if (fb->IndexId == fb->DataId) {
      FbFail(FbErrAlreadyOpen);
      return undo();
    }
    if (!FileLock(fb->IndexFile)) return undo();
  }
  // Emptied from here on: a failure deletes them.
  dataCreated = true;
  indexCreated = KeyCount > 0;
  if (!FileTruncate(fb->DataFile, 0)) return undo();
  FileDiscard(names.Journal);
  if (KeyCount > 0) {
    if (!FileTruncate(fb->IndexFile, 0)) return undo();
  } else {
    FileDiscard(names.Index);
  }
  fb->KeyCount = KeyCount;
  fb->Areas.resize(KeyCount + 1);
  Area& d = fb->Areas[0];
  d.SlotSize = RecLen;
  d.HeaderModified = true;
  fb->Dirty = true;
  // Slot 0 with every header field 0 but InUse: the true header comes with
  // the first flush or close.
  std::vector<unsigned char> slot0(RecLen, 0);
  slot0[DataInUseAt] = 1;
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
  fb->FreeSlotsKnown = true;
  fb->FreeSlots.assign(1, false);
  fb->NamesUncommitted = true;
  OpenList.push_back(fb);
  Fb = fb;
}

void FbOpen(Fileblock& Fb, std::string_view Name) {
  FbResetStatus();
  const FileNames names = SplitName(Name);
  if (InOpenList(Fb)) return FbFail(FbErrAlreadyOpen);
  auto* fb = NewDescriptor(names);
  auto fail = [&](std::uint16_t code) {
    if (code) FbFail(code);
    CloseFiles(fb);
    delete fb;
  };
  if (!FileOpen(fb->DataFile) || !FileIdentify(fb->DataFile, fb->DataId)) return fail(0);
  if (FilesInUse(fb->DataId)) return fail(FbErrAlreadyOpen);
  if (!FileLock(fb->DataFile)) return fail(0);
  unsigned char h[DataHeaderSize];
  if (!FileRead(fb->DataFile, 0, h, sizeof h)) return fail(0);
  const DataHeader dh = UnpackDataHeader(h);
  if (dh.KeyCount > MaxKeys) return fail(FbErrTooManyKeys);
  fb->KeyCount = dh.KeyCount;
  if (!NamesDistinct(names, fb->KeyCount > 0)) return fail(FbErrInvalidPath);
  fb->Areas.resize(fb->KeyCount + 1);
  TakeDataHeader(fb->Areas[0], dh);
  if (fb->KeyCount > 0) {
    if (!FileOpen(fb->IndexFile)) {
      if (FbErrorCode != FbErrTooManyFiles) FbErrorCode = FbErrIndexCorrupt;
      return fail(0);
    }
    if (!FileIdentify(fb->IndexFile, fb->IndexId) || !FileLock(fb->IndexFile)) return fail(0);
    if (FilesInUse(fb->IndexId) || fb->IndexId == fb->DataId) return fail(FbErrAlreadyOpen);
  }
  for (int k = 1; k <= fb->KeyCount; ++k) {
    Area& a = fb->Areas[k];
    a.KeyOffset = fb->RowSize;
    unsigned char ih[IndexHeaderSize];
    if (!FileRead(fb->IndexFile, a.KeyOffset, ih, sizeof ih)) return fail(0);
    const IndexHeader xh = UnpackIndexHeader(ih);
    TakeIndexHeader(a, xh);
    // The header stores no key length: the page size must stand for one.
    const int keyLen = KeyLenForPageSize(xh.PageSize);
    if (keyLen == 0) return fail(FbErrPageSize);
    a.KeyLen = static_cast<std::uint8_t>(keyLen);
    fb->RowSize += a.SlotSize;
    if (xh.AllowDups > 1) return fail(FbErrIndexCorrupt);
  }
  // Not closed after its last change: the counts may be stale.
  if (dh.InUse == 1) return fail(FbErrIndexCorrupt);
  if (dh.InUse != 0 || dh.RecLen < MinRecLen || dh.RecLen > MaxRecLen)
    return fail(FbErrDataCorrupt);
  // A journalled change cut short may have torn a header; its journal holds
  // the header as it was, so the counts are judged after the replay.
  const std::uint16_t bad = CountsFault(fb);
  if (bad && FileLength(names.Journal) <= 1) return fail(bad);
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
  if (!WriteOut(Fb, false)) return;
  // Records and pages are on disk before the header clears the in-use mark.
  if (!(Fb->KeyCount > 0 ? FileCommitBoth(Fb->IndexFile, Fb->DataFile) : FileCommit(Fb->DataFile)))
    return;
  // A new file's name is durable before the file is called committed.
  if (Fb->NamesUncommitted && !DirCommit(Fb->DataFile.Path)) return;
  if (Fb->NamesUncommitted && Fb->KeyCount > 0 && !DirCommit(Fb->IndexFile.Path)) return;
  Fb->NamesUncommitted = false;
  Area& d = Fb->Areas[0];
  if (d.HeaderModified || KeepsInUseMark(Fb)) {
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
  // A failed change leaves the in-use mark: the close cannot make the files whole.
  const bool changeFailed = fb->ChangeFailed;
  std::int64_t size = 0;
  if (!FileSize(fb->DataFile, size) || (fb->KeyCount > 0 && !FileSize(fb->IndexFile, size))) {
    if (FbErrorCode == FbErrNotReady) return;  // the user may insert the disk and close again
    FbResetStatus();
  }
  bool ok = WriteOut(fb, true);
  unsigned char inUse = 0;
  const bool readOk = FileRead(fb->DataFile, DataInUseAt, &inUse, 1);
  ok = ok && readOk;
  const bool header =
      inUse == 1 || !ok || changeFailed || (fb->JournalMode && fb->Areas[0].HeaderModified);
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
    const bool empty = fb->Journal.End <= 1;
    ok = FileClose(fb->JournalFile) && ok;
    // A journal with records is kept for the next open to replay.
    if (ok && empty) ok = FileDelete(fb->JournalFile.Path);
  }
  DropCache(fb);
  OpenList.erase(std::find(OpenList.begin(), OpenList.end(), fb));
  delete fb;
  Fb = nullptr;
  if (!ok || changeFailed) {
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
  GetRecord(Fb, RecNo, Buffer);
}

void FbAddRecord(Fileblock Fb, std::int32_t& RecNo, const void* Buffer) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  const auto mark = OpBegin(Fb);
  std::int32_t slot = 0;
  if (MarkDirty(Fb) && AllocSlot(Fb, 0, slot) && PutRecord(Fb, slot, Buffer)) RecNo = slot;
  OpEnd(Fb, mark, FbErrSaveAdd);
}

bool FbSlotIsFree(Fileblock Fb, std::int32_t RecNo) {
  if (!ReadFreeSlots(Fb)) return false;
  return RecNo >= 1 && RecNo < static_cast<std::int32_t>(Fb->FreeSlots.size()) &&
         Fb->FreeSlots[RecNo];
}

void FbDeleteRecord(Fileblock Fb, std::int32_t RecNo) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  // A slot outside the allocated range or already free would corrupt the chain.
  if (RecNo <= 0 || RecNo > Fb->Areas[0].Allocated) return FbFail(FbErrDeleteRecordZero);
  if (!ReadFreeSlots(Fb)) return;
  if (Fb->FreeSlots[RecNo]) return FbFail(FbErrDeleteRecordZero);
  const auto mark = OpBegin(Fb);
  if (MarkDirty(Fb)) FreeRecord(Fb, RecNo);
  OpEnd(Fb, mark, FbErrSaveDelete);
}

std::int32_t FbRecordsInUse(Fileblock Fb) {
  return Fb->Areas[0].Allocated - Fb->Areas[0].FreeCount;
}
std::int32_t FbRecordSlots(Fileblock Fb) { return Fb->Areas[0].Allocated + 1; }

std::int32_t FbRecLen(Fileblock Fb) { return Fb->Areas[0].SlotSize; }

KeyTable FbKeyTable(Fileblock Fb, int& KeyCount) {
  KeyTable keys{};
  KeyCount = Fb->KeyCount;
  for (int k = 1; k <= Fb->KeyCount; ++k)
    keys[static_cast<std::size_t>(k - 1)] = {Fb->Areas[static_cast<std::size_t>(k)].KeyLen,
                                             Fb->Areas[static_cast<std::size_t>(k)].AllowDups};
  return keys;
}

namespace {

void SetJournal(Fileblock Fb, bool On, bool durable) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  if (On == Fb->JournalMode && (!On || durable == Fb->Journal.Durable)) return;
  FbFlush(Fb);
  if (!FbOk) return;
  if (Fb->JournalMode) StopJournal(Fb);
  if (On) StartJournal(Fb, durable);
}

}  // namespace

void FbSetJournalMode(Fileblock Fb, bool On) { SetJournal(Fb, On, true); }
void FbSetUndoJournal(Fileblock Fb, bool On) { SetJournal(Fb, On, false); }

void FbBeginChange(Fileblock Fb) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  OpBegin(Fb);
}

void FbEndChange(Fileblock Fb, bool Commit) {
  FbResetStatus();
  if (!InOpenList(Fb)) return FbFail(FbErrNotOpen);
  EndGroup(Fb, Commit);
}

void FbLock(Fileblock) { FbResetStatus(); }
void FbUnlock(Fileblock) { FbResetStatus(); }
