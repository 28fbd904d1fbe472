// The calculator's fields in its stream form (type 52000), one 120-byte block:
//
//   offset  size  field
//   0       1     PointEntered (0/1)
//   1       1     EntryNegative (0/1)
//   2       1     DivideByZero (0/1)
//   3       1     PendingOp (0 none, 1 add, 2 subtract, 3 multiply, 4 divide)
//   4       1     Mode (0 Dec, 1 Hex)
//   5       1     DigitCount
//   6       17    OperandText  (length byte, 16 character bytes)
//   23      17    EntryText
//   40      17    MemoryText
//   57      17    ResultText
//   74      10    OperandValue (BcdReal)
//   84      10    EntryValue
//   94      10    ResultValue
//   104     10    MemoryValue
//   114     1     State (0 Ready, 1 ShowingResult, 2 EnteringFirst, 3 EnteringSecond)
//   115     1     SavedNumLock: written as 0, ignored on load
//   116     4     SavedDivideHandler: written as 0, ignored on load
//
// The keyboard state and the handler of an earlier run mean nothing to a
// later one, so they are never stored or restored.

#include "calc/calcdata.h"
#include "platform/stream/stream.h"

namespace {

constexpr std::size_t TextField = 1 + CalcTextMax;
constexpr std::size_t OffsetOperandText = 6;
constexpr std::size_t OffsetOperandValue = OffsetOperandText + 4 * TextField;
constexpr std::size_t OffsetState = OffsetOperandValue + 4 * sizeof(BcdReal);
constexpr std::size_t BlockSize = OffsetState + 1 + 1 + 4;
static_assert(OffsetOperandValue == 74);
static_assert(OffsetState == 114);
static_assert(BlockSize == 120);

void StoreValue(tv::TStream& s, const BcdReal& x) { s.Write(x.Bytes, sizeof x.Bytes); }

// A stored value must be a zero or a normalised number of decimal digits.
bool LoadValue(tv::TStream& s, BcdReal& x) {
  s.Read(x.Bytes, sizeof x.Bytes);
  if (x.Bytes[0] == 0) {
    x = BcdZero();
    return true;
  }
  if ((x.Bytes[0] & 0x7F) == 0) return false;
  for (int i = 1; i <= 9; ++i)
    if ((x.Bytes[i] & 0x0F) > 9 || (x.Bytes[i] >> 4) > 9) return false;
  return (x.Bytes[9] >> 4) != 0;
}

bool LoadText(tv::TStream& s, std::string& text) {
  std::uint8_t length = s.ReadByte();
  char bytes[CalcTextMax];
  s.Read(bytes, sizeof bytes);
  if (length > CalcTextMax) return false;
  text.assign(bytes, length);
  return true;
}

bool LoadFlag(tv::TStream& s, bool& flag) {
  std::uint8_t b = s.ReadByte();
  flag = b != 0;
  return b <= 1;
}

}  // namespace

void CalcData::StoreFields(tv::TStream& s) const {
  s.WriteByte(PointEntered);
  s.WriteByte(EntryNegative);
  s.WriteByte(DivideByZero);
  s.WriteByte(PendingOp);
  s.WriteByte(Mode);
  s.WriteByte(DigitCount);
  for (const std::string* text : {&OperandText, &EntryText, &MemoryText, &ResultText})
    s.WriteStrField(text->substr(0, CalcTextMax), CalcTextMax);
  for (const BcdReal* value : {&OperandValue, &EntryValue, &ResultValue, &MemoryValue})
    StoreValue(s, *value);
  s.WriteByte(State);
  s.WriteByte(0);
  s.WriteLong(0);
}

bool CalcData::LoadFields(tv::TStream& s) {
  CalcData in;
  in.ShowError = ShowError;
  bool ok = LoadFlag(s, in.PointEntered);
  ok &= LoadFlag(s, in.EntryNegative);
  ok &= LoadFlag(s, in.DivideByZero);
  in.PendingOp = s.ReadByte();
  in.Mode = s.ReadByte();
  in.DigitCount = s.ReadByte();
  for (std::string* text : {&in.OperandText, &in.EntryText, &in.MemoryText, &in.ResultText})
    ok &= LoadText(s, *text);
  for (BcdReal* value : {&in.OperandValue, &in.EntryValue, &in.ResultValue, &in.MemoryValue})
    ok &= LoadValue(s, *value);
  in.State = s.ReadByte();
  s.ReadByte();
  s.ReadLong();
  in.SavedNumLock = false;
  in.SavedDivideHandler = 0;

  ok = ok && s.Ok() && in.PendingOp <= OpDivide && in.Mode <= ModeHex &&
       in.State <= EnteringSecond && !in.EntryText.empty();
  if (!ok) return false;
  in.DeriveEntryFlags();
  // A pending error of an earlier run is not shown again.
  in.DivideByZero = false;
  *this = in;
  return true;
}
