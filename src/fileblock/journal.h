// The journal (DIA): before-images of headers and index pages written while a
// change is under way in journal mode; replayed by the next open.
#pragma once
#include <cstdint>

#include "fileblock/fileblock.h"

struct PageBuffer;

// Brackets every changing operation. In journal mode the outermost end
// commits (pages, headers, then the journal cut to one byte) or rolls back.
// OpBegin returns the journal's end, so that OpEnd can tell a refusal that
// changed nothing from a failed change.
std::int64_t OpBegin(Fileblock fb);
void OpEnd(Fileblock fb, std::int64_t mark, std::uint16_t rollbackCode);

// Appends the header's before-image once per change. linkRestore is the new
// chain head when a slot is taken from the chain, else -2.
bool JournalHeader(Fileblock fb, int area, std::int32_t linkRestore);
// Before a freed data slot's first bytes are overwritten by its link.
bool JournalSlotBytes(Fileblock fb, std::int32_t slot, std::int32_t oldFirstBytes);
bool JournalPageBefore(PageBuffer* b);
void NoteJournalled(Fileblock fb, int k, std::int32_t page);
bool TakesFromChainAllowed(Fileblock fb, int area);
// Commits the journal before any journalled change reaches the files.
bool BeforeFileWrite(Fileblock fb);
// Runs at open: replays a leftover journal and deletes it.
bool JournalCheck(Fileblock fb);
bool Replay(Fileblock fb);
