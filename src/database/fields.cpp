// Field types, empty values and text conversions; the table is in fields.h.
#include "database/fields.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/littleendian.h"
#include "services/numbers.h"
#include "services/real6.h"
#include "services/strings.h"
#include "services/times.h"

namespace {

std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

bool IsStringType(int type) {
  return type == ftText || type == ftCounter || type == ftPersonName || type == ftTelephone ||
         type == ftIdNumber;
}

// The empty text of a string field with a mask: the mask's fixed characters
// with blanks in the digit places.
std::string EmptyMaskedText(int type) {
  if (type == ftTelephone) return "(   )    -    ";
  if (type == ftIdNumber) return "   -  -    ";
  if (type == ftCounter) return "000000";
  return "";
}

void PutString(const FieldDescriptor& d, std::uint8_t* value, const std::string& text) {
  // Width characters fit behind the length byte, so a longer text loses its end here.
  std::size_t room = ValueBytes(d) - 1;
  std::size_t n = std::min(text.size(), room);
  // Clearing the whole value first zeroes the bytes behind a short text, so nothing of an earlier,
  // longer one stays in the record.
  std::memset(value, 0, ValueBytes(d));
  value[0] = static_cast<std::uint8_t>(n);
  std::memcpy(value + 1, text.data(), n);
}

std::string GetString(const FieldDescriptor& d, const std::uint8_t* value) {
  // The stored length is cut to the room: with Width 10, a length byte of 200 yields 10 characters
  // instead of reading into the next field.
  std::size_t n = std::min<std::size_t>(value[0], ValueBytes(d) - 1);
  return std::string(reinterpret_cast<const char*>(value) + 1, n);
}

void PutReal(std::uint8_t* value, double v) { RealToBytes(v, value); }

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  // An empty text passes too, which lets a blank counter through to be filled up with zeros.
  return true;
}

// A whole number typed into a number field, or false.
bool WholeNumber(const std::string& text, double& v) {
  bool ok = false;
  v = StrToReal(text, &ok);
  // Going through long long drops the fraction, so 12.0 equals its copy and passes, while 12.5
  // becomes 12 and is refused.
  return ok && v == static_cast<double>(static_cast<long long>(v));
}

}  // namespace

// LayoutOf clears ffTypeBits from a form's flags and puts this result in, so a bit returned here
// must lie within that mask.
std::uint16_t TypeFlagsOf(int type) {
  switch (type) {
    case ftTrueFalse:
    case ftHexByte:
    case ftYesNo: return 0x0108;
    case ftTimeOfDay: return 0x0110;
    case ftSmallNumber:
    case ftDate:
    case ftCounter:
    case ftInteger:
    case ftLongInteger:
    case ftTelephone:
    case ftRealNumber:
    case ftIdNumber:
    case ftWord: return 0x0100;
    default: return 0;
  }
}

// Record offsets are sums of these sizes, so a changed size moves each field behind it and
// existing records no longer fit their layout. An unknown type takes no room.
std::size_t ValueBytes(const FieldDescriptor& d) {
  switch (d.Type) {
    case ftText:
    case ftCounter:
    case ftPersonName:
    case ftTelephone:
    case ftIdNumber: return std::size_t{d.Width} + 1;
    case ftSmallNumber:
    case ftTrueFalse:
    case ftCharacter:
    case ftHexByte:
    case ftOnOff:
    case ftYesNo: return 1;
    case ftInteger:
    case ftWord: return 2;
    case ftLongInteger: return 4;
    case ftDate:
    case ftRealNumber:
    case ftTimeOfDay: return RealSize;
    case ftRadioButtons:
    case ftCheckBoxes: return d.ValueSize ? d.ValueSize : 2;
    case ftMemo: return d.ValueSize;
    default: return 0;
  }
}

// A Count of 0 is taken as 1; the loop in SetEmptyValue follows the same rule and must stay in
// step with it.
std::size_t FieldBytes(const FieldDescriptor& d) { return ValueBytes(d) * (d.Count ? d.Count : 1); }

std::string FieldMask(int type, const DateStyle& style) {
  switch (type) {
    case ftDate: return "##/##/####";
    case ftCounter: return "######";
    case ftTelephone: return "(###) ###-####";
    case ftIdNumber: return "###-##-####";
    case ftTimeOfDay: return style.ClockMode ? "##:##:##" : "##:##:##xm";
    default: return "";
  }
}

void SetEmptyValue(const FieldDescriptor& d, std::uint8_t* value, bool preset, const NowPair& now) {
  // With the whole field zeroed, the loop need only write the types whose empty value is something
  // else. For a memo this also clears the length word.
  std::memset(value, 0, FieldBytes(d));
  // Both the caller and the field's own flag must ask for a preset; otherwise dates and times
  // become blank and boxes stay unchecked.
  const bool presetHere = preset && (d.Flags & ffPreset);
  for (std::size_t i = 0; i < (d.Count ? d.Count : 1); ++i) {
    std::uint8_t* v = value + i * ValueBytes(d);
    switch (d.Type) {
      case ftCharacter: v[0] = ' '; break;
      case ftDate: PutReal(v, presetHere ? now.DayNumber : BlankValue); break;
      case ftTimeOfDay: PutReal(v, presetHere ? now.Seconds : BlankValue); break;
      case ftCounter:
      case ftTelephone:
      case ftIdNumber: PutString(d, v, EmptyMaskedText(d.Type)); break;
      case ftCheckBoxes:
        // This sets the bits beyond the last choice as well; CheckedBoxesText looks only at bits
        // that have a choice.
        if (presetHere) std::memset(v, 0xFF, ValueBytes(d));
        break;
      default: break;  // zero: "", 0, false, Off, the first choice
    }
  }
}

std::string FieldDisplayText(const FieldDescriptor& d, const std::uint8_t* value,
                             const DateStyle& style, bool masked) {
  std::string text = FieldToText(value, FieldBytes(d), d.Width, d.Decimals, d.Type, style);
  if (masked && (d.Flags & ffMasked)) {
    // Trailing blanks get no star: "abc" in a field of Width 5 shows as "***" and two blanks.
    std::string stars(StripTrailing(text).size(), '*');
    text = PadRight(stars, d.Width);
  }
  return text;
}

std::string NormalizeFieldText(const FieldDescriptor& d, const std::string& text,
                               const DateStyle& style) {
  // The trimmed copy is for parsing only. A text that cannot be shaped goes back exactly as typed,
  // so FieldTextAcceptable judges the user's own entry.
  const std::string t = Trim(text);
  const int w = d.Width;
  switch (d.Type) {
    case ftSmallNumber:
    case ftInteger:
    case ftLongInteger:
    case ftWord: {
      double v = 0;
      if (!WholeNumber(t, v)) return text;
      return FormatInteger(static_cast<long long>(v), w);
    }
    case ftRealNumber: {
      std::size_t first = t.find('.');
      // Everything from a second point on is dropped, so "12.5.3" reads as 12.5. Without a second
      // point the position is npos and substr takes the whole text.
      std::size_t second = first == std::string::npos ? first : t.find('.', first + 1);
      bool ok = false;
      double v = StrToReal(t.substr(0, second), &ok);
      if (!ok) return text;
      std::string shown = FormatReal(RoundReal(v, d.Decimals), w, d.Decimals);
      return static_cast<int>(shown.size()) <= w ? shown : text;
    }
    case ftDate: {
      // Only blanks and slashes are skipped, so an untouched mask counts as blank, while stray
      // letters still reach ParseDate.
      std::string digits;
      for (char c : t)
        if (c != ' ' && c != '/') digits += c;
      if (digits.empty()) return PadLeft(EmptyDateText, w);
      DateParts p = ParseDate(t, style);
      if (p.Month <= 0 || p.Day <= 0 || p.Year <= 0) return text;
      return PadLeft(FormatDate(p.Month, p.Day, p.Year, style), w);
    }
    case ftTimeOfDay: {
      // Here only digits count, so a leftover "am" or "pm" without a time gives the empty time.
      std::string digits;
      for (char c : t)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
      if (digits.empty()) return PadLeft(EmptyTimeText(style), w);
      TimeParts p = ParseTime(t, style);
      return PadLeft(FormatTime(p.Hour, p.Minute, p.Second, style), w);
    }
    case ftHexByte: {
      bool ok = false;
      std::uint8_t v = HexToByte(UpperStr(t.empty() ? "0" : t), &ok);
      return ok ? PadLeft(HexByte(v), w) : text;
    }
    case ftTrueFalse:
    case ftYesNo: {
      std::string u = UpperStr(t);
      // Only a blank entry gets a default. Any other letter passes in upper case and is left for
      // FieldTextAcceptable to refuse.
      if (u.empty()) u = d.Type == ftYesNo ? "N" : "F";
      return PadLeft(u, w);
    }
    case ftOnOff: {
      std::string u = UpperStr(t);
      if (u == "ON") return PadRight("On ", w);
      if (u == "OFF" || u.empty()) return PadRight("Off", w);
      return text;
    }
    case ftCounter: {
      std::string digits;
      for (char c : t)
        if (c != ' ') digits += c;
      // No digits at all also passes and is padded to zeros; with Width 6, "4 2" becomes "000042".
      if (!AllDigits(digits) || static_cast<int>(digits.size()) > w) return text;
      return PadLeft(digits, w, '0');
    }
    default: return text;
  }
}

bool FieldTextAcceptable(const FieldDescriptor& d, const std::string& text,
                         const DateStyle& style) {
  const std::string t = UpperStr(Trim(text));
  switch (d.Type) {
    case ftTrueFalse: return t == "T" || t == "F" || t.empty();
    case ftYesNo: return t == "Y" || t == "N" || t.empty();
    case ftOnOff: return t == "ON" || t == "OFF" || t.empty();
    case ftHexByte: {
      bool ok = false;
      HexToByte(t.empty() ? "0" : t, &ok);
      return ok;
    }
    // Blanks between digits fail here, so "4 2" is accepted only after NormalizeFieldText has
    // closed it up.
    case ftCounter: return AllDigits(t) && static_cast<int>(t.size()) <= d.Width;
    case ftSmallNumber:
    case ftInteger:
    case ftLongInteger:
    case ftWord:
    case ftDate:
    case ftTimeOfDay:
    case ftRealNumber: return FieldTextValid(text, d.Width, d.Decimals, d.Type, style);
    // Texts, characters, buttons, boxes and memos pass unchecked; StoreFieldText makes the final
    // decision on the last three.
    default: return true;
  }
}

bool StoreFieldText(const FieldDescriptor& d, const std::string& text, std::uint8_t* value,
                    const DateStyle& style) {
  // The check comes before any write, which is what leaves the value unchanged on false.
  if (!FieldTextAcceptable(d, text, style)) return false;
  const std::string t = Trim(text);
  switch (d.Type) {
    case ftText:
    case ftPersonName:
    case ftTelephone:
    // The untrimmed text is stored because blanks hold places in a mask; a trimmed empty telephone
    // mask would no longer equal the one FieldIsEmpty compares with.
    case ftIdNumber: PutString(d, value, CutTo(text, d.Width)); return true;
    case ftCounter: PutString(d, value, PadLeft(t, d.Width, '0')); return true;
    case ftSmallNumber: value[0] = static_cast<std::uint8_t>(StrToReal(t)); return true;
    case ftInteger:
      // The value passes through the signed type first, as converting a negative real straight to
      // an unsigned one is undefined; -1 is stored as FFFFh.
      base::PutWord(value, static_cast<std::uint16_t>(static_cast<std::int16_t>(StrToReal(t))));
      return true;
    case ftWord: base::PutWord(value, static_cast<std::uint16_t>(StrToReal(t))); return true;
    case ftLongInteger:
      base::PutLong(value, static_cast<std::uint32_t>(static_cast<std::int32_t>(StrToReal(t))));
      return true;
    case ftRealNumber: {
      std::size_t first = t.find('.');
      // The same cut as in NormalizeFieldText, so the number stored is the one shown.
      std::size_t second = first == std::string::npos ? first : t.find('.', first + 1);
      PutReal(value, RoundReal(StrToReal(t.substr(0, second)), d.Decimals));
      return true;
    }
    case ftDate: PutReal(value, DateToDayNumber(text, style)); return true;
    case ftTimeOfDay: PutReal(value, TimeToSeconds(text, style)); return true;
    case ftHexByte: value[0] = HexToByte(UpperStr(t.empty() ? "0" : t)); return true;
    case ftTrueFalse: value[0] = UpperStr(t) == "T"; return true;
    case ftYesNo: value[0] = UpperStr(t) == "Y"; return true;
    case ftOnOff: value[0] = UpperStr(t) == "ON"; return true;
    case ftCharacter:
      value[0] = static_cast<std::uint8_t>(text.empty() ? ' ' : text[0]);
      return true;
    case ftRadioButtons:
    case ftCheckBoxes: {
      double v = 0;
      // FieldTextAcceptable lets any text through for these two types, so the range of the stored
      // word is checked here, still before the write.
      if (!WholeNumber(t, v) || v < 0 || v > 65535) return false;
      base::PutWord(value, static_cast<std::uint16_t>(v));
      return true;
    }
    default: return false;
  }
}

bool FieldIsEmpty(const FieldDescriptor& d, const std::uint8_t* value, const DateStyle& style) {
  switch (d.Type) {
    // The size test must come first, since a value under two bytes has no length word to read.
    case ftMemo: return d.ValueSize < 2 || base::GetWord(value) == 0;
    case ftDate:
    case ftTimeOfDay: return IsBlankValue(RealFromBytes(value));
    case ftCharacter: return value[0] == ' ' || value[0] == 0;
    default: break;
  }
  // Numbers, letters, buttons and boxes never count as empty, so a 0 or an unchecked box satisfies
  // a required field.
  if (!IsStringType(d.Type)) return false;
  std::string s = GetString(d, value);
  // A counter leaves before the mask comparison, so "000000" counts as filled in and only blanks
  // are empty.
  if (d.Type == ftCounter) return Trim(s).empty();
  (void)style;
  return Trim(s).empty() || s == EmptyMaskedText(d.Type);
}

std::string MemoText(const FieldDescriptor& d, const std::uint8_t* value) {
  if (d.ValueSize < 2) return "";
  // The length word is cut to the room behind it: with ValueSize 102, a stored length of 500 gives
  // 100 characters.
  const std::size_t length = std::min<std::size_t>(base::GetWord(value), d.ValueSize - 2u);
  return std::string(reinterpret_cast<const char*>(value) + 2, length);
}

std::string PlainLabel(const std::string& label) {
  std::string s;
  for (char c : label)
    if (c != '~') s += c;
  return Trim(s);
}

bool LabelIs(const FieldDescriptor& d, const std::string& text) {
  // Tildes are removed from the label only, so the text must be passed without them: "program"
  // matches "~P~rogram".
  return UpperStr(PlainLabel(d.Label)) == UpperStr(Trim(text));
}
