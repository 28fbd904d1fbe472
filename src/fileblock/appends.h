// Records added at the end of the data file, held back so that a run of
// adds costs one transfer: the cache of the data file. They are written out
// before anything reads or changes the data file behind them.
#pragma once
#include <cstdint>

#include "fileblock/descriptor.h"

namespace fb {

// Whether a record for this new slot can be held: it follows the records
// held, or none are.
bool CanHoldRecord(Fileblock fb, std::int32_t slot);
// Holds the record; writes them all out once they fill the buffer.
bool HoldRecord(Fileblock fb, std::int32_t slot, const void* record);
bool FlushAppends(Fileblock fb);
// Forgets them (a rolled-back change).
void DropAppends(Fileblock fb);

}  // namespace fb
