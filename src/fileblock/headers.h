// The two headers of a Fileblock's files, as values: the data file's slot 0
// and each index's header in row 0 of the index file. The formats are
// tabled in headers.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fileblock/sizes.h"

namespace fb {

// The byte a first change sets and a clean flush or close clears.
constexpr std::size_t DataInUseAt = 20;
// The index header's byte that is not interpreted.
constexpr std::size_t IndexReservedAt = 21;

struct DataHeader {
  std::int32_t FreeHead = -1;
  std::int32_t FreeCount = 0;
  std::int32_t Allocated = 0;
  std::int32_t RecLen = 0;
  std::int32_t KeyCount = 0;  // only its low byte is read back
  std::uint8_t InUse = 0;
};

struct IndexHeader {
  std::int32_t FreeHead = -1;
  std::int32_t FreeCount = 0;
  std::int32_t Allocated = 0;
  std::int32_t PageSize = 0;
  std::int32_t Root = 0;
  std::uint8_t AllowDups = 0;  // as stored: 0 or 1 in a sound file
  std::int32_t EntryCount = 0;
};

void PackDataHeader(const DataHeader& h, unsigned char* out);
DataHeader UnpackDataHeader(const unsigned char* in);
void PackIndexHeader(const IndexHeader& h, unsigned char* out);
IndexHeader UnpackIndexHeader(const unsigned char* in);

// Whether the counts of a header read from a file hold together.
bool DataHeaderSane(const DataHeader& h);
bool IndexHeaderSane(const IndexHeader& h);

}  // namespace fb
