/*
 * Searches the disk for a byte string by reading it in chunks and carrying the tail of each into
 * the next, so a match may cross a chunk border. Positions are 64-bit byte offsets from the start
 * of the disk, split into sector and offset once a match is found.
 */
#include "disk/search.h"

#include <algorithm>

#include "services/strings.h"

namespace {
constexpr uint32_t ChunkSectors = 64;
}  // namespace

bool SearchSectors(const TDiskInfo& info, uint32_t fromSector, uint32_t fromOffset,
                   const std::string& pattern, bool ignoreCase, uint32_t& sector, uint32_t& offset,
                   bool* readError) {
  if (readError) *readError = false;
  const uint32_t total = info.BootTotalSectors, bps = info.BytesPerSector;
  if (pattern.empty() || fromSector >= total) return false;
  const uint64_t startAt = uint64_t{fromSector} * bps + fromOffset;
  // The bytes of the previous chunk that a match may begin in.
  std::string carry;
  uint64_t carryAt = startAt;
  std::string chunk;
  for (uint32_t s = fromSector; s < total; s += ChunkSectors) {
    const uint32_t n = std::min(ChunkSectors, total - s);
    chunk.resize(std::size_t{n} * bps);
    if (!ReadSectors(info.Letter(), s, static_cast<uint16_t>(n), chunk.data())) {
      if (readError) *readError = true;
      return false;
    }
    const uint64_t chunkAt = uint64_t{s} * bps;
    std::string window = carry + chunk;
    const uint64_t windowAt = carry.empty() ? chunkAt : carryAt;
    // Hides the bytes before the starting point. A large fromOffset may cover whole windows, which
    // are then read but not searched.
    const std::size_t skip = static_cast<std::size_t>(startAt > windowAt ? startAt - windowAt : 0);
    if (skip < window.size()) {
      long found = ignoreCase ? SearchBytesNoCase(window.data() + skip, window.size() - skip,
                                                  pattern.data(), pattern.size())
                              : SearchBytes(window.data() + skip, window.size() - skip,
                                            pattern.data(), pattern.size());
      if (found >= 0) {
        const uint64_t at = windowAt + skip + static_cast<uint64_t>(found);
        sector = static_cast<uint32_t>(at / bps);
        offset = static_cast<uint32_t>(at % bps);
        return true;
      }
    }
    // One byte less than the pattern: for 4 bytes, 3 are kept. A match that needs the next chunk
    // must begin in them, and no whole match fits in them. The pattern is not empty here, so the
    // subtraction cannot wrap.
    const std::size_t keep = std::min(window.size(), pattern.size() - 1);
    carry = window.substr(window.size() - keep);
    carryAt = windowAt + window.size() - keep;
  }
  return false;
}
