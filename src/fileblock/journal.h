// The journal layer: every change of a Fileblock's files passes here, so
// that in journal mode its before-images are in <data>.DIA, synced, before
// any changed byte reaches the data or index file. journal.cpp holds the
// journal itself (records, commit, rollback, replay) and the headers'
// writes; slots.cpp the slots and pages handed out and given back. Pages
// are read through the cache (pagestack.h) and changed through ModifyPage.
#pragma once
#include <cstdint>

#include "fileblock/descriptor.h"
#include "fileblock/pagestack.h"

namespace fb {

// Brackets every changing operation. In journal mode the outermost end
// commits (pages, headers, then the journal cut to one byte) or rolls back.
// OpBegin returns the journal's end, so that OpEnd can tell a refusal that
// changed nothing from a failed change.
std::int64_t OpBegin(Fileblock fb);
void OpEnd(Fileblock fb, std::int64_t mark, std::uint16_t rollbackCode);

// The first change after an open or flush: InUse is set on disk at once,
// unless the journal keeps the change.
bool MarkDirty(Fileblock fb);
// A write of a change to the data or index file: the journal is committed
// first.
bool WriteChange(Fileblock fb, bool indexFile, std::int64_t offset, const void* p,
                 std::int64_t count);
bool FillChange(Fileblock fb, std::int64_t offset, std::int64_t count);  // zero bytes, index file

// Appends the header's before-image once per change. linkRestore is the new
// chain head when a slot is taken from the chain, else -2.
bool JournalHeader(Fileblock fb, int area, std::int32_t linkRestore);
// Before a slot is taken from the area's freed chain (next: the link it
// holds, which its new contents overwrite): the journal gives the link back
// on a rollback, so that a change may take any number of slots from a chain.
bool JournalTake(Fileblock fb, int area, std::int32_t slot, std::int32_t next);
// Before a record slot is freed: its first bytes, which the link overwrites.
bool JournalFree(Fileblock fb, std::int32_t slot, std::int32_t oldFirstBytes);
// Journals the page's before-image when needed, then marks it modified.
bool ModifyPage(PageBuffer* b);
// A page new in this change needs no before-image: rolling back its header
// frees it again.
void NoteNewPage(Fileblock fb, int k, std::int32_t page);

// The headers in memory, written out.
bool WriteDataHeader(Fileblock fb, std::uint8_t inUse);
bool WriteIndexHeader(Fileblock fb, int k);
bool WriteModifiedIndexHeaders(Fileblock fb);
// Writes out what the cache holds of a Fileblock and its index headers: the
// held records, the modified pages (kept cached, or released), the modified
// index headers.
bool WriteOut(Fileblock fb, bool release);
// Forgets what the cache holds of a Fileblock, writing nothing.
void DropCache(Fileblock fb);

// Runs at open: replays a leftover journal and deletes it.
bool JournalCheck(Fileblock fb);
// Journal mode on (a new journal of one byte) and off (the journal deleted),
// for a flushed Fileblock. An undo journal (not durable) is never synced.
bool StartJournal(Fileblock fb, bool durable);
void StopJournal(Fileblock fb);
// Whether the in-use mark guards the files against a crash: without a
// journal, or with an undo journal.
bool KeepsInUseMark(Fileblock fb);
// Ends a group of operations begun with OpBegin: commits it, or rolls it
// back.
void EndGroup(Fileblock fb, bool commit);

// Slots (slots.cpp): record slots of the data file and pages of an index,
// the freed chain first, and the records in them.
bool AllocSlot(Fileblock fb, int area, std::int32_t& slot);
bool ReleaseSlot(Fileblock fb, int area, std::int32_t slot);
PageRef NewPage(Fileblock fb, int k);
bool FreePage(Fileblock fb, int k, PageRef& ref);
// A record into the slot just handed out to it; true when it is taken,
// held back or written (a failure to write out the records held shows in
// the status). When it is not, a slot from the chain goes back to the chain
// and a new one is given back.
bool PutRecord(Fileblock fb, std::int32_t slot, const void* record);
bool GetRecord(Fileblock fb, std::int32_t recNo, void* record);
// Gives a record's slot back to the chain.
bool FreeRecord(Fileblock fb, std::int32_t recNo);
// The map of freed data slots, read from the chain on first need.
bool ReadFreeSlots(Fileblock fb);

}  // namespace fb
