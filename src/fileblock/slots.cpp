// Slots of a Fileblock's areas: record slots of the data file and pages of
// each index (headers.cpp, page.cpp), handed out from the freed chain first
// and given back to its head. A freed slot, record or page:
// | offset | size | meaning                                          |
// |--------|------|--------------------------------------------------|
// | 0      | 4    | the next freed slot, -1 at the end of the chain  |
// | 4      | ...  | what the slot held before, not interpreted       |
// The chain's head and length are in the area's header.
#include <cstring>

#include "fileblock/appends.h"
#include "fileblock/journal.h"
#include "fileblock/status.h"
#include "platform/base/littleendian.h"

namespace fb {

namespace {

const File& AreaFile(Fileblock fb, int area) { return area == 0 ? fb->DataFile : fb->IndexFile; }

}  // namespace

bool AllocSlot(Fileblock fb, int area, std::int32_t& slot) {
  Area& a = fb->Areas[area];
  const std::uint16_t corrupt = area == 0 ? FbErrDataCorrupt : FbErrIndexCorrupt;
  if (a.FreeHead != -1) {
    unsigned char link[4];
    if (a.FreeCount <= 0 || a.FreeHead < 1 || a.FreeHead > a.Allocated) {
      FbFail(corrupt);
      return false;
    }
    if (!FileRead(AreaFile(fb, area), SlotOffset(fb, area, a.FreeHead), link, 4)) return false;
    const std::int32_t next = base::GetLongInt(link);
    if (next != -1 && (next < 1 || next > a.Allocated || next == a.FreeHead)) {
      FbFail(corrupt);
      return false;
    }
    if (!JournalTake(fb, area, a.FreeHead, next)) return false;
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
  // An index's new page may need a new row, filled with zero bytes; a data
  // slot is not written ahead: its record extends the file.
  if (area > 0 && a.Allocated > fb->RowCount) {
    if (!FillChange(fb, static_cast<std::int64_t>(fb->RowCount + 1) * fb->RowSize, fb->RowSize)) {
      --a.Allocated;
      return false;
    }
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
  if (!WriteChange(fb, area > 0, SlotOffset(fb, area, slot), link, 4)) return false;
  a.FreeHead = slot;
  ++a.FreeCount;
  if (area == 0 && fb->FreeSlotsKnown) fb->FreeSlots[slot] = true;
  return true;
}

PageRef NewPage(Fileblock fb, int k) {
  // The buffer first: writing back its old page may fail, and then no slot
  // has been taken.
  PageBuffer* b = TakeBuffer();
  if (!b) return {};
  std::int32_t page = 0;
  if (!AllocSlot(fb, k, page)) return {};
  PageRef ref = PlaceNewPage(b, fb, k, page);
  NoteNewPage(fb, k, page);
  return ref;
}

bool FreePage(Fileblock fb, int k, PageRef& ref) {
  if (!ModifyPage(ref.Get())) return false;  // its before-image, for a rollback
  const std::int32_t page = ref->PageNo;
  DropPage(ref);
  return ReleaseSlot(fb, k, page);
}

bool PutRecord(Fileblock fb, std::int32_t slot, const void* record) {
  Area& d = fb->Areas[0];
  if (slot == 0) {
    FbFail(FbErrWriteRecordZero);
    return false;
  }
  if (!d.FromFreeList && CanHoldRecord(fb, slot)) {
    HoldRecord(fb, slot, record);
    return true;
  }
  if (FlushAppends(fb) && WriteChange(fb, false, SlotOffset(fb, 0, slot), record, d.SlotSize))
    return true;
  if (d.FromFreeList) {
    // Put the slot back on the chain, its link rewritten, rather than lose it.
    const bool ok = FbOk;
    const auto code = FbErrorCode;
    unsigned char link[4];
    base::PutLong(link, d.FreeHead);
    if (FileWrite(fb->DataFile, SlotOffset(fb, 0, slot), link, 4)) {
      d.FreeHead = slot;
      ++d.FreeCount;
      if (fb->FreeSlotsKnown) fb->FreeSlots[slot] = true;
    }
    FbOk = ok;
    FbErrorCode = code;
  } else {
    --d.Allocated;
    if (fb->FreeSlotsKnown) fb->FreeSlots.pop_back();
  }
  return false;
}

bool GetRecord(Fileblock fb, std::int32_t recNo, void* record) {
  return FlushAppends(fb) &&
         FileRead(fb->DataFile, SlotOffset(fb, 0, recNo), record, fb->Areas[0].SlotSize);
}

bool FreeRecord(Fileblock fb, std::int32_t recNo) {
  if (!FlushAppends(fb)) return false;
  if (fb->JournalMode) {
    // The link overwrites the record's first bytes: the journal keeps them.
    unsigned char first[4];
    if (!FileRead(fb->DataFile, SlotOffset(fb, 0, recNo), first, 4) ||
        !JournalFree(fb, recNo, base::GetLongInt(first)))
      return false;
  }
  return ReleaseSlot(fb, 0, recNo);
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

}  // namespace fb
