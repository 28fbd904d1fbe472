// Searching the sectors of a disk for a string of bytes.
#pragma once

#include <cstdint>
#include <string>

#include "disk/disk.h"

// Looks for `pattern` from byte `fromOffset` of sector `fromSector` on, to
// the end of the disk (the boot sector's total), across sector boundaries;
// ignoreCase folds the letters a-z. True with the sector and the offset of
// the first match. A read error ends the search (false, *readError set).
bool SearchSectors(const TDiskInfo& info, uint32_t fromSector, uint32_t fromOffset,
                   const std::string& pattern, bool ignoreCase, uint32_t& sector, uint32_t& offset,
                   bool* readError = nullptr);
