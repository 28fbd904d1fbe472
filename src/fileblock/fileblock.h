// The record manager: a Fileblock is one database, a data file of fixed-length
// records (DB3), a B-tree index file (IX) with up to 100 indexes and an
// optional journal (DIA). Callers test FbOk after every call.
#pragma once
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fileblock/errortext.h"
#include "fileblock/filelayer.h"
#include "fileblock/status.h"

constexpr int MaxHeight = 8;
constexpr int ItemsPerPage = 62;
constexpr int MinFill = 31;
constexpr int MaxKeyLen = 30;
constexpr int MaxKeys = 100;
constexpr int MinRecLen = 21;
constexpr int DataHeaderSize = 21;
constexpr int IndexHeaderSize = 26;
constexpr std::size_t FbMaxPathLen = 64;

constexpr std::int32_t PageSizeFor(int keyLen) { return 6 + ItemsPerPage * (keyLen + 9); }
static_assert(PageSizeFor(1) == 626 && PageSizeFor(30) == 2424);

struct PathEntry {
  std::int32_t Page = 0;
  std::uint8_t Item = 0;
};

// One per data file (entry 0) and per index.
struct Area {
  std::int32_t EntryCount = 0;
  std::int32_t FreeHead = -1;
  std::int32_t FreeCount = 0;
  std::int32_t Allocated = 0;
  std::int32_t SlotSize = 0;
  std::int32_t Root = 0;
  bool AllowDups = false;
  bool HeaderModified = false;
  bool FromFreeList = false;
  bool PositionValid = false;
  std::uint8_t KeyLen = 0;
  std::int32_t KeyOffset = 0;
  PathEntry Path[MaxHeight + 1];
  std::uint8_t Depth = 0;
  bool HeaderJournalled = false;  // a before-image is in this change's journal
};

struct FileblockDescriptor {
  FbFile DataFile, IndexFile, JournalFile;
  int KeyCount = 0;
  std::int32_t RowSize = 0;
  std::int32_t RowCount = 0;
  std::vector<Area> Areas;  // [0] the data file, [k] index k
  bool Dirty = false;
  bool JournalMode = false;
  // Identity of the files, so that a second handle on them is refused.
  dev_t DataDev = 0, IndexDev = 0;
  ino_t DataIno = 0, IndexIno = 0;
  std::uint32_t Serial = 0;  // tells the Pagestack's owners apart
  // Journal of the change under way.
  std::int64_t JournalEnd = 1;
  bool JournalUnsynced = false;
  std::unordered_set<std::uint64_t> JournalledPages;
  std::array<unsigned char, IndexHeaderSize> DataBeforeImage{};
  int GroupDepth = 0;
  bool GroupFailed = false;
  std::uint16_t GroupFailCode = 0;
  bool DataWritten = false, IndexWritten = false;
  bool NamesUncommitted = false;  // created files whose directory entries await a commit
  // Records appended since the last write-out, slots AppendFirst and up:
  // one transfer instead of one per record.
  std::vector<unsigned char> AppendBuffer;
  std::int32_t AppendFirst = 0;
  // Freed data slots, built on first need so that deletes are checked.
  std::vector<bool> FreeSlots;
  bool FreeSlotsKnown = false;
};

using Fileblock = FileblockDescriptor*;

struct KeyDef {
  std::uint8_t KeyLen = 0;
  bool AllowDups = false;
};
using KeyTable = std::array<KeyDef, MaxKeys>;

// Data file and its lifecycle. FbInit installs the critical-error handler;
// FbExit (also run at program exit) closes every Fileblock still open, then
// puts the handler from before back.
void FbInit();
void FbExit();
void FbCreate(Fileblock& Fb, std::string_view Name, std::int32_t RecLen, int KeyCount, const KeyTable& Keys);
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
// Whether slot RecNo (1..Allocated) is on the freed-slot chain.
bool FbSlotIsFree(Fileblock Fb, std::int32_t RecNo);

// Journal mode: every change is journalled and on disk when it returns.
void FbSetJournalMode(Fileblock Fb, bool On);
// Groups operations into one journalled change: committed together by
// FbEndChange(Fb, true), rolled back together by FbEndChange(Fb, false) or
// when one of them fails. Without journal mode they do nothing.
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
