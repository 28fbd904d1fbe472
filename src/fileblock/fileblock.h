// The record manager: a Fileblock is one database, a data file of fixed-length
// records (DB3), a B-tree index file (IX) with up to 100 indexes and an
// optional journal (DIA), named by DOS paths. Callers test FbOk after every
// call and show FbErrorText(FbErrorCode).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fileblock/errortext.h"
#include "fileblock/sizes.h"
#include "fileblock/status.h"

struct FileblockDescriptor;
using Fileblock = FileblockDescriptor*;

struct KeyDef {
  std::uint8_t KeyLen = 0;
  bool AllowDups = false;
};
using KeyTable = std::array<KeyDef, fb::MaxKeys>;

// Data file and its lifecycle. FbInit installs the critical-error handler;
// FbExit (also run at program exit) closes every Fileblock still open, then
// puts the handler from before back.
void FbInit();
void FbExit();
void FbCreate(Fileblock& Fb, std::string_view Name, std::int32_t RecLen, int KeyCount,
              const KeyTable& Keys);
void FbOpen(Fileblock& Fb, std::string_view Name);
void FbClose(Fileblock& Fb);
void FbCloseAll();
void FbFlush(Fileblock Fb);
void FbReadRecord(Fileblock Fb, std::int32_t RecNo, void* Buffer);
void FbAddRecord(Fileblock Fb, std::int32_t& RecNo, const void* Buffer);
void FbDeleteRecord(Fileblock Fb, std::int32_t RecNo);
std::int32_t FbRecordsInUse(Fileblock Fb);
std::int32_t FbRecordSlots(Fileblock Fb);
bool FbIsOpen(Fileblock Fb);
// The shape the files were made with: RecLen, and the key table (KeyLen,
// AllowDups of indexes 1..KeyCount) given to FbCreate.
std::int32_t FbRecLen(Fileblock Fb);
KeyTable FbKeyTable(Fileblock Fb, int& KeyCount);
// Whether slot RecNo (1..Allocated) is on the freed-slot chain.
bool FbSlotIsFree(Fileblock Fb, std::int32_t RecNo);

// Journal mode: every change is journalled and on disk when it returns.
void FbSetJournalMode(Fileblock Fb, bool On);
// An undo journal: changes are journalled as in journal mode, but nothing
// is synced, so a failed change (or a group ended with FbEndChange(Fb,
// false)) is rolled back at once while a crash leaves InUse set, as without
// a journal. For bulk changes that must be all or nothing and reach the
// disk at the flush.
void FbSetUndoJournal(Fileblock Fb, bool On);
// Groups operations into one journalled change: committed together by
// FbEndChange(Fb, true), rolled back together by FbEndChange(Fb, false) or
// when one of them fails. Without a journal they do nothing; a failed
// change then leaves InUse set until the files are repaired.
void FbBeginChange(Fileblock Fb);
void FbEndChange(Fileblock Fb, bool Commit);

// Lock hooks: single user; they only reset the status.
void FbLock(Fileblock Fb);
void FbUnlock(Fileblock Fb);

// Indexes.
std::int32_t FbKeysInIndex(Fileblock Fb, int KeyNo);
void FbInsertKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key);
void FbRemoveKey(Fileblock Fb, int KeyNo, std::int32_t RecNo, std::string_view Key);
void FbFindKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string_view Key);
void FbSearchKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key);
void FbNextKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key);
void FbPrevKey(Fileblock Fb, int KeyNo, std::int32_t& RecNo, std::string& Key);
void FbResetKey(Fileblock Fb, int KeyNo);

// The page cache shared by all Fileblocks. The buffer count is a setting;
// fewer than MaxHeight buffers fail with 10000.
constexpr int PagestackDefaultBuffers = 8;
int PagestackInit(int Buffers = PagestackDefaultBuffers);
std::int32_t PagestackMinMemory();
void PagestackRelease();
