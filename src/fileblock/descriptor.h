// The state of one open Fileblock, shared by the record manager's layers:
// callers hold it only as the Fileblock handle. Each part names the layer
// that keeps it.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fileblock/filelayer.h"
#include "fileblock/headers.h"
#include "fileblock/sizes.h"

namespace fb {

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

// The change under way in journal mode (the journal's).
struct JournalState {
  std::int64_t End = 1;
  bool Unsynced = false;
  // Synced before the files are written, so that a crash is rolled back by
  // the next open; an undo journal is not, and the in-use mark guards the
  // files against a crash instead.
  bool Durable = true;
  // Index pages (k, page) and record slots (0, slot) whose bytes this
  // change's journal restores, or need no restoring: before-images, pages
  // new in it, slots taken from a chain or freed in it.
  std::unordered_set<std::uint64_t> Pages;
  // Records in use when the change began and freed in it, with the first
  // four bytes their link took: handed out again, they get a record image.
  std::unordered_map<std::int32_t, std::int32_t> FreedFirstBytes;
  // The areas' headers as the change found them (the first header record
  // of each area).
  std::vector<std::array<unsigned char, IndexHeaderSize>> BeforeImages;
  // The files' extents when the change began: a rollback cuts them back.
  std::int32_t AllocatedBefore = 0, RowCountBefore = 0;
  int GroupDepth = 0;
  bool GroupFailed = false;
  std::uint16_t GroupFailCode = 0;
  bool DataWritten = false, IndexWritten = false;
};

}  // namespace fb

struct FileblockDescriptor {
  // The files, opened and closed by the lifecycle.
  fb::File DataFile, IndexFile, JournalFile;
  // Identity of the files, so that a second handle on them is refused.
  dos::FileId DataId, IndexId;
  bool NamesUncommitted = false;  // created files whose directory entries await a commit
  // The shape and the headers in memory.
  int KeyCount = 0;
  std::int32_t RowSize = 0;
  std::int32_t RowCount = 0;
  std::vector<fb::Area> Areas;  // [0] the data file, [k] index k
  bool Dirty = false;
  bool JournalMode = false;
  std::uint32_t Serial = 0;  // tells the Pagestack's owners apart
  // The cache's: records appended since the last write-out, slots
  // AppendFirst and up, for one transfer instead of one per record.
  std::vector<unsigned char> AppendBuffer;
  std::int32_t AppendFirst = 0;
  // The slots': freed data slots, built on first need so that deletes are
  // checked.
  std::vector<bool> FreeSlots;
  bool FreeSlotsKnown = false;
  // A change failed with no journal to roll it back: records and indexes may
  // disagree, so the in-use mark stays on disk for as long as this handle
  // lives, and the next open refuses the files.
  bool ChangeFailed = false;
  fb::JournalState Journal;
};

// The handle, as fileblock.h gives it to callers.
using Fileblock = FileblockDescriptor*;

namespace fb {

// Byte offset of slot n of an area: data slots are records, index slots
// pages (page p of index k in row p, at the index's KeyOffset).
inline std::int64_t SlotOffset(const FileblockDescriptor* fb, int area, std::int32_t slot) {
  if (area == 0) return static_cast<std::int64_t>(slot) * fb->Areas[0].SlotSize;
  return static_cast<std::int64_t>(slot) * fb->RowSize + fb->Areas[area].KeyOffset;
}

// The stored headers of the areas in memory, and back.
inline DataHeader DataHeaderOf(const FileblockDescriptor* fb, std::uint8_t inUse) {
  const Area& a = fb->Areas[0];
  return {a.FreeHead, a.FreeCount, a.Allocated, a.SlotSize, fb->KeyCount, inUse};
}

inline void TakeDataHeader(Area& a, const DataHeader& h) {
  a.FreeHead = h.FreeHead;
  a.FreeCount = h.FreeCount;
  a.Allocated = h.Allocated;
  a.SlotSize = h.RecLen;
}

inline IndexHeader IndexHeaderOf(const Area& a) {
  return {a.FreeHead,  a.FreeCount, a.Allocated,
          a.SlotSize,  a.Root,      static_cast<std::uint8_t>(a.AllowDups ? 1 : 0),
          a.EntryCount};
}

inline void TakeIndexHeader(Area& a, const IndexHeader& h) {
  a.FreeHead = h.FreeHead;
  a.FreeCount = h.FreeCount;
  a.Allocated = h.Allocated;
  a.SlotSize = h.PageSize;
  a.Root = h.Root;
  a.AllowDups = h.AllowDups != 0;
  a.EntryCount = h.EntryCount;
}

// Whether an open Fileblock of this process holds the file (the lifecycle's).
bool OpenInThisProcess(const dos::FileId& id);

}  // namespace fb
