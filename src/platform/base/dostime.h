// The packed date and time of DOS directory entries and ZIP headers: the
// date in the high word (years since 1980 in bits 9-15, month 5-8, day 0-4),
// the time in the low word (hour 11-15, minute 5-10, seconds / 2 in 0-4),
// both in local time.
#pragma once

#include <cstdint>

namespace base {

// Host seconds to the packed form: before 1980 it is 1-Jan-1980 00:00, after
// 2107 the year is 2107 (the last one seven bits hold).
uint32_t PackDosTime(int64_t unixSeconds);
// Back to host seconds (the daylight-saving rule of that day applies).
int64_t UnpackDosTime(uint32_t packed);

}  // namespace base
