// Record bytes and typed texts from outside: field texts, dates, times,
// numbers and paths must neither crash nor break their promises.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "services/dates.h"
#include "services/fieldtext.h"
#include "services/numbers.h"
#include "services/paths.h"
#include "services/real6.h"
#include "services/times.h"

// The first four bytes choose type, width, decimals and date style; the rest serves both as stored
// value and as typed text. A broken promise traps, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  int type = data[0];
  // Read as signed, so negative widths are tried too: byte 0xFF gives -1.
  int width = static_cast<std::int8_t>(data[1]);
  int decimals = data[2] % 40;
  DateStyle style{static_cast<unsigned>(data[3] & 1), static_cast<unsigned>((data[3] >> 1) & 1)};
  const std::uint8_t* value = data + 4;
  std::size_t length = size - 4;
  std::string text(reinterpret_cast<const char*>(value), length);

  std::string shown = FieldToText(value, length, width, decimals, type, style);
  (void)FieldTextValid(text, width, decimals, type, style);
  // What a date or time field shows from a stored value it accepts back.
  if (length >= RealSize && (type == ftDate || type == ftTimeOfDay)) {
    double v = RealFromBytes(value);
    // A stored time that is neither blank nor within one day (0 up to, not including, 86400
    // seconds) need not be accepted back.
    bool timeOfDay = IsBlankValue(v) || (v >= 0 && v < 86400);
    if ((type == ftDate || timeOfDay) && !FieldTextValid(shown, width, decimals, type, style))
      __builtin_trap();
  }

  if (length >= RealSize) {
    double v = RealFromBytes(value);
    Real6 back = EncodeReal(v);
    // A zero first byte must read as 0.0 whatever the other five hold, so only other values have
    // to encode back to the same six bytes.
    bool zero = value[0] == 0;
    if (zero ? v != 0.0 : std::memcmp(back.data(), value, RealSize) != 0) __builtin_trap();
    (void)FormatReal(v, width, decimals);
    (void)DayNumberToDate(v, style);
    (void)SecondsToTime(v, style);
  }

  bool ok = false;
  double number = StrToReal(text, &ok);
  if (!ok && number != 0.0) __builtin_trap();
  (void)ParseDate(text, style);
  (void)ParseTime(text, style);
  (void)ChangeExt(text, "TXT");
  (void)RemoveBackslash(text);
  std::string shortened = ShortenPath(text, width);
  // Exactly the width, padding included; a width of 0 or less gives an empty text.
  if (static_cast<int>(shortened.size()) != (width > 0 ? width : 0)) __builtin_trap();
  return 0;
}
