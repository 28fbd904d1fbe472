/*
 * Builds key texts whose character order follows the order of the values. KeyValue picks a rule by
 * type, mostly starting from the shown text, and brings the result to exactly Width characters;
 * IncrementCounter works separately on counter texts.
 */
#include "database/keys.h"

#include "services/numbers.h"
#include "services/real6.h"
#include "services/strings.h"

namespace {

constexpr char NegativeMark = 31;

std::string NegativeNumberKey(std::string text) {
  std::size_t minus = text.find('-');
  if (minus == std::string::npos || text.empty()) return text;
  text[minus] = ' ';
  text[0] = NegativeMark;
  // In width 5, -12 becomes the mark and "::87", -5 the mark and ":::4"; as ":" sorts after the
  // digits, -12 comes first.
  for (std::size_t i = 1; i < text.size(); ++i) {
    char& c = text[i];
    if (c >= '0' && c <= '9')
      c = static_cast<char>('9' - (c - '0'));
    else if (c == ' ')
      c = ':';
    else if (c == '-')
      c = NegativeMark;
  }
  return text;
}

}  // namespace

std::string PersonNameKey(const std::string& shown, int width) {
  std::string s = StripTrailing(shown);
  std::string suffix;
  // The suffix must come off before the last blank is sought, or "Jr." would be taken for the last
  // name.
  if (std::size_t comma = s.find(','); comma != std::string::npos) {
    suffix = s.substr(comma);
    s.erase(comma);
  }
  if (std::size_t blank = s.rfind(' '); blank != std::string::npos)
    s = s.substr(blank + 1) + " " + s.substr(0, blank);
  return PadRight(UpperStr(s + suffix), width);
}

std::string KeyValue(const FieldDescriptor& d, const std::uint8_t* value, const DateStyle& style) {
  const int w = d.Width;
  std::string key;
  switch (d.Type) {
    case ftDate:
    // The shift turns the blank value -1000000 into 0, so blank dates and times sort first.
    case ftTimeOfDay: key = FormatReal(RealFromBytes(value) + 1000000.0, w, 0); break;
    case ftInteger:
    case ftLongInteger:
    case ftRealNumber: key = NegativeNumberKey(FieldDisplayText(d, value, style)); break;
    case ftPersonName: key = PersonNameKey(FieldDisplayText(d, value, style), w); break;
    case ftRadioButtons:
    case ftMemo:
    case ftCheckBoxes: key = Replicate(' ', w); break;
    default:
      if (d.Type < 1 || d.Type > 20)
        key = Replicate(' ', w);
      else
        key = UpperStr(FieldDisplayText(d, value, style));
      break;
  }
  return CutTo(PadRight(key, w), w);
}

std::string IncrementCounter(const std::string& counter) {
  std::string digits = StripLeading(counter, '0');
  long n = 0;
  for (char c : digits)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  if (n >= 999999) n = 0;
  return PadLeft(std::to_string(n + 1), 6, '0');
}
