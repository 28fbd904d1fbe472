/*
 * Converts between host seconds and the packed form by way of a local broken-down time. Seconds
 * lose their lowest bit when packed, so a round trip may come back one second earlier: 59 is kept
 * as 29 and returns as 58.
 */
#include "platform/base/dostime.h"

#include <ctime>

namespace base {

uint32_t PackDosTime(int64_t unixSeconds) {
  constexpr uint32_t Jan1st1980 = (1u << 5 | 1u) << 16;
  time_t t = static_cast<time_t>(unixSeconds);
  std::tm tmv{};
  // A time that localtime_r cannot convert also gives 1-Jan-1980.
  if (!::localtime_r(&t, &tmv) || tmv.tm_year < 80) return Jan1st1980;
  if (tmv.tm_year > 80 + 127) tmv.tm_year = 80 + 127;
  uint32_t date =
      static_cast<uint32_t>((tmv.tm_year - 80) << 9 | (tmv.tm_mon + 1) << 5 | tmv.tm_mday);
  uint32_t time = static_cast<uint32_t>(tmv.tm_hour << 11 | tmv.tm_min << 5 | tmv.tm_sec / 2);
  return date << 16 | time;
}

int64_t UnpackDosTime(uint32_t packed) {
  std::tm tmv{};
  uint32_t date = packed >> 16, time = packed & 0xFFFF;
  tmv.tm_year = static_cast<int>((date >> 9) + 80);
  tmv.tm_mon = static_cast<int>((date >> 5) & 15) - 1;
  tmv.tm_mday = static_cast<int>(date & 31);
  tmv.tm_hour = static_cast<int>(time >> 11);
  tmv.tm_min = static_cast<int>((time >> 5) & 63);
  tmv.tm_sec = static_cast<int>((time & 31) * 2);
  tmv.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tmv));
}

}  // namespace base
