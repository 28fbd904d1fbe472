// The record manager's fixed sizes: the limits callers see and the sizes the
// stored formats are built from.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fb {

constexpr int MaxKeys = 100;            // indexes of one Fileblock
constexpr int MaxKeyLen = 30;           // bytes of a key
constexpr std::int32_t MinRecLen = 21;  // a record slot holds at least the data header
constexpr std::int32_t MaxRecLen = 1 << 20;
constexpr std::size_t MaxPathLen = 64;  // a file name is cut to this

constexpr int ItemsPerPage = 62;
constexpr int MinFill = 31;   // entries of every page but the root
constexpr int MaxHeight = 8;  // levels of a sequential position; the fewest page buffers

constexpr std::size_t DataHeaderSize = 21;
constexpr std::size_t IndexHeaderSize = 26;
static_assert(DataHeaderSize == static_cast<std::size_t>(MinRecLen));

}  // namespace fb
