// The record manager: a Fileblock is one database, a data file of fixed-length
// records (DB3), a B-tree index file (IX) with up to 100 indexes and an
// optional journal (DIA), named by DOS paths. Callers test FbOk after every
// call and show FbErrorText(FbErrorCode).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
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

// Repair and condense: the records in use are read from the data file alone
// (whatever the index, the headers or an "in use" mark left by a crash say)
// and written to a new set of files in slot order, their keys built anew;
// the new set takes the old one's names only when it is complete, until
// then the old files stay as they were. A leftover journal is replayed when
// it can be, else discarded; the new set has none. Condensing renumbers the
// records that followed a freed slot.
struct RepairShape {
  // 0: the data file's; else the record length the files must have.
  std::int32_t RecLen = 0;
  // -1: the key table of the index file's headers; else this one (whose
  // lengths and duplicates the files must have where their headers are sound).
  int KeyCount = -1;
  KeyTable Keys{};
  // Whether a slot holds a record in use, given whether the freed chain (as
  // far as it is sound) holds it; without it the chain alone tells.
  std::function<bool(std::string_view record, bool freed, const KeyTable& keys)> IsLive;
  // The key of index k (1-based) of a record of the new set, given its key
  // table.
  std::function<std::string(std::string_view record, int k, const KeyTable& keys)> KeyOf;
  // An upgrade: each record carried into another layout, the new set's.
  std::function<std::string(std::string_view record)> Convert;
  std::int32_t NewRecLen = 0;
  int NewKeyCount = 0;
  KeyTable NewKeys{};
};
struct RepairResult {
  std::int32_t Records = 0;       // records kept
  std::int32_t SlotsDropped = 0;  // freed or torn slots left out
  bool Renumbered = false;        // a record has a new number
  bool JournalReplayed = false, JournalDiscarded = false;
  std::string Problem;  // what stopped the repair, beside FbErrorCode
};
void FbRepair(std::string_view Name, const RepairShape& Shape, RepairResult& Result);

// The page cache shared by all Fileblocks. The buffer count is a setting;
// fewer than MaxHeight buffers fail with 10000.
constexpr int PagestackDefaultBuffers = 8;
int PagestackInit(int Buffers = PagestackDefaultBuffers);
std::int32_t PagestackMinMemory();
void PagestackRelease();
