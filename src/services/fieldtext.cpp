// Stored form table in fieldtext.h.
#include "services/fieldtext.h"

#include <cmath>

#include "platform/base/littleendian.h"
#include "services/numbers.h"
#include "services/real6.h"
#include "services/strings.h"
#include "services/times.h"

namespace {

// The fewest bytes FieldToText needs before it may read a value of this type.
std::size_t StoredSize(int type) {
  switch (type) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 11:
    case 20: return 1;
    case 5:
    case 9:
    case 15:
    case 19: return 2;
    case 10: return 4;
    case 6:
    case 16:
    case 18: return RealSize;
    default: return 1;  // strings: at least the length byte
  }
}

// StrToReal drops blanks and takes empty text as 0, so an empty field passes whenever 0 is in
// range. "1E2" passes as 100; 2.5 fails the trunc comparison.
bool WholeInRange(const std::string& text, double low, double high) {
  bool ok = false;
  double v = StrToReal(text, &ok);
  return ok && v == std::trunc(v) && v >= low && v <= high;
}

// A date or time text is valid when it comes back unchanged; a leading "0"
// typed into the first place stands for the blank the text shows there.
bool RoundTrips(const std::string& text, double value, int width, int decimals, int type,
                const DateStyle& style) {
  // Encoding first sends the value through the same six-byte form and the same formatting as a
  // stored field, so the text is compared with what the form would show.
  Real6 stored = EncodeReal(value);
  std::string expected = text;
  if (!expected.empty() && expected[0] == '0') expected[0] = ' ';
  return FieldToText(stored.data(), stored.size(), width, decimals, type, style) == expected;
}

}  // namespace

std::string FieldToText(const std::uint8_t* value, std::size_t size, int width, int decimals,
                        int type, const DateStyle& style) {
  // This test must precede the reads below, which rely on value holding StoredSize bytes. It also
  // stops a string of size 0, for which size - 1 further down would wrap around.
  if (type <= 0 || type == 12 || type >= 21 || value == nullptr || size < StoredSize(type)) {
    return Replicate(' ', width);
  }
  switch (type) {
    case 2: return CutTo(FormatInteger(value[0], width), width);
    case 3: return PadLeft(value[0] ? "T" : "F", width);
    case 4: return PadRight(std::string(1, static_cast<char>(value[0])), width);
    case 5:
    case 15:
    case 19: return CutTo(FormatInteger(base::GetWord(value), width), width);
    case 6: return PadLeft(DayNumberToDate(RealFromBytes(value), style), width);
    case 8: return CutTo(PadLeft(HexByte(value[0]), width), width);
    case 9:
      // The cast brings the sign back: stored bytes FF FF show as -1 here but as 65535 for type
      // 19.
      return CutTo(FormatInteger(static_cast<std::int16_t>(base::GetWord(value)), width), width);
    case 10: return CutTo(FormatInteger(base::GetLongInt(value), width), width);
    case 11: return PadRight(value[0] ? "On " : "Off", width);
    case 16: return CutTo(FormatReal(RealFromBytes(value), width, decimals), width);
    case 18: return PadLeft(SecondsToTime(RealFromBytes(value), style), width);
    case 20: return PadLeft(value[0] ? "Y" : "N", width);
    default: break;
  }
  // 1, 7, 13, 14, 17: the stored string, read within the field.
  std::size_t length = value[0];
  // With size 11 and a length byte of 200, ten characters are read.
  if (length > size - 1) length = size - 1;
  return PadRight(std::string(reinterpret_cast<const char*>(value) + 1, length), width);
}

bool FieldTextValid(const std::string& text, int width, int decimals, int type,
                    const DateStyle& style) {
  switch (type) {
    case 2: return WholeInRange(text, 0, 255);
    case 9: return WholeInRange(text, -32768, 32767);
    // The range is symmetric, so -2147483648 is refused as typed text, although FieldToText can
    // show it.
    case 10: return WholeInRange(text, -2147483647.0, 2147483647.0);
    case 19: return WholeInRange(text, 0, 65535);
    case 6: return RoundTrips(text, DateToDayNumber(text, style), width, decimals, 6, style);
    case 18: {
      // In 24-hour mode "25:00:00" would come back unchanged; no time of day
      // lies beyond 23:59:59.
      double seconds = TimeToSeconds(text, style);
      // 86400 seconds is 24:00:00, the first value refused. A blank time skips this test and is
      // judged by RoundTrips alone.
      if (!IsBlankValue(seconds) && (seconds < 0 || seconds >= 86400)) return false;
      return RoundTrips(text, seconds, width, decimals, 18, style);
    }
    case 16: {
      std::size_t first = text.find('.');
      // Only the text before a second point is read: "1.5.7" is judged as 1.5. Without one, second
      // is npos and substr takes everything.
      std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
      bool ok = false;
      double v = StrToReal(text.substr(0, second), &ok);
      if (!ok) return false;
      if (width <= 0) return true;
      // FormatReal pads but never cuts, so a longer result means the number does not fit: 1234.5
      // with two decimals becomes "1234.50", seven characters, and fails at width 6.
      return static_cast<int>(FormatReal(RoundReal(v, decimals), width, decimals).size()) <= width;
    }
    default: return true;
  }
}
