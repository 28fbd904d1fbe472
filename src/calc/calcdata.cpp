/*
 * Runs a calculator with decimal and hexadecimal entry from command codes. Keys edit EntryText,
 * and its value is read from that text only when an operator, equals, save or mode switch needs
 * it. Operator moves a finished number to the operand line, Compute joins it with the next entry,
 * and the result can start another step. ReadText and DisplayText convert according to Mode, so
 * Mode may change only between reading the old texts and writing the new ones. Failures travel
 * through the global CalcError, which must be cleared before the next calculation.
 */
#include "calc/calcdata.h"

#include <cstdio>

#include "services/strings.h"

namespace {

struct ModeTraits {
  const char* name;
  int largestDigit;
  // Compared with DigitCount, so a typed point uses up a place but a minus sign does not.
  std::uint8_t mostCharacters;
};
// Indexed by Mode, so the rows must keep the order of the mode constants. Eight hex digits fill
// exactly 32 bits.
constexpr ModeTraits Modes[2] = {{"Dec", 9, 14}, {"Hex", 15, 8}};
constexpr char DigitCharacters[] = "0123456789ABCDEF";

// The texts of zero, assigned from strings rather than from literals, which
// also keeps one compiler from a false overlap warning.
const std::string ZeroText = "0";
const std::string NegativeZeroText = "-0";

}  // namespace

// Memory and mode are set here because ClearAll leaves them alone; both survive a clear.
CalcData::CalcData() {
  CalcError = false;
  DivideByZero = false;
  MemoryValue = BcdZero();
  MemoryText = ZeroText;
  Mode = ModeDec;
  ClearAll();
}

// False means the command is not a calculator key; a key that is known but has no effect still
// returns true.
bool CalcData::Command(std::uint16_t command) {
  if (command == 10 || command == cmCalcEquals) {
    Equals();
  } else if (command == cmCalcBackspace) {
    Backspace();
  } else if (command >= cmCalcDigit0 && command <= cmCalcDigit0 + 15) {
    Digit(command - cmCalcDigit0);
  } else if (command == cmCalcPoint) {
    Point();
  } else if (command == cmCalcAdd) {
    Operator(OpAdd);
  } else if (command == cmCalcMultiply) {
    Operator(OpMultiply);
  } else if (command == cmCalcDivide) {
    Operator(OpDivide);
  } else if (command == cmCalcMinus) {
    Minus();
  } else if (command == cmCalcClearAll) {
    ClearAll();
  } else if (command == cmCalcClearEntry) {
    if (State == ShowingResult)
      ClearAll();
    else
      ClearEntry();
  } else if (command == cmCalcSave) {
    Save();
  } else if (command == cmCalcRecall) {
    Recall();
  } else if (command == cmCalcMode) {
    SwitchMode();
  } else {
    return false;
  }
  return true;
}

// State, PendingOp and the operand stay, so a mistyped second number can be entered again.
void CalcData::ClearEntry() {
  DigitCount = 0;
  EntryValue = BcdZero();
  EntryText = ZeroText;
  EntryNegative = false;
  PointEntered = false;
}

void CalcData::ClearAll() {
  ClearEntry();
  PendingOp = OpNone;
  State = Ready;
  OperandValue = BcdZero();
  ResultValue = BcdZero();
  OperandText.clear();
  ResultText.clear();
}

void CalcData::AppendChar(char c) {
  if (DigitCount >= Modes[Mode].mostCharacters) return;
  if (DigitCount > 0 || c == '.') {
    EntryText += c;
    ++DigitCount;
  } else {
    EntryText.back() = c;  // "0" or "-0": the final 0 gives way
    DigitCount = 1;
  }
}

void CalcData::Digit(int digit) {
  // The limit is that of the entry still on the display, even after "=".
  if (DigitCount >= Modes[Mode].mostCharacters || digit > Modes[Mode].largestDigit) return;
  if (State == ShowingResult) ClearAll();
  if (State == Ready) State = EnteringFirst;
  // A leading zero adds no character, but State has already left Ready, so Save accepts the entry.
  if (digit == 0 && EntryIsZero()) return;
  AppendChar(DigitCharacters[digit]);
}

void CalcData::Point() {
  if (Mode != ModeDec || PointEntered) return;
  std::uint8_t before = DigitCount;
  AppendChar('.');
  // A full entry takes no point; it must not be marked as having one.
  if (DigitCount != before) PointEntered = true;
}

// Before any digit, minus is a sign: after 7 and multiply, minus makes the entry "-0" and 2 turns
// it into "-2". A second minus then changes nothing.
void CalcData::Minus() {
  if (DigitCount > 0) {
    Operator(OpSubtract);
    return;
  }
  if (Mode == ModeDec && !EntryNegative) {
    EntryText.insert(EntryText.begin(), '-');
    EntryNegative = true;
  }
}

// The text never becomes empty: "-5" goes to "-0", which keeps the sign, and then to "0".
void CalcData::Backspace() {
  if (EntryText == "0" || State == ShowingResult) return;
  if (EntryText == "-0") {
    EntryText = ZeroText;
    EntryNegative = false;
  } else if (EntryText.size() == 1) {
    EntryText = ZeroText;
  } else if (EntryText.size() == 2 && EntryText[0] == '-') {
    EntryText = NegativeZeroText;
  } else {
    EntryText.pop_back();
  }
  DeriveEntryFlags();
}

// Rebuilds the flags from the text after changes that bypass AppendChar; otherwise the length
// limit and the point test would use old values.
void CalcData::DeriveEntryFlags() {
  if (!EntryIsZero()) {
    EntryNegative = !EntryText.empty() && EntryText[0] == '-';
    DigitCount = static_cast<std::uint8_t>(EntryText.size() - (EntryNegative ? 1 : 0));
  } else {
    EntryNegative = EntryText == "-0";
    DigitCount = 0;
  }
  PointEntered = EntryText.find('.') != std::string::npos;
}

// Works strictly left to right: in 2 + 3 * 4 the multiply key first computes 5, which becomes the
// operand, and equals gives 20. A second operator with no digits between is ignored, so the first
// one stays pending.
void CalcData::Operator(std::uint8_t op) {
  if (DigitCount == 0 && State != ShowingResult) return;
  if (State == EnteringFirst) {
    ReadText(EntryText, EntryValue);
    OperandValue = EntryValue;
    OperandText = EntryText;
  } else if (State == EnteringSecond) {
    if (Compute()) {
      ClearAll();
      return;
    }
  }
  if (State == ShowingResult || State == EnteringSecond) {
    OperandValue = ResultValue;
    OperandText = ResultText;
    ResultValue = BcdZero();
    ResultText.clear();
  }
  ClearEntry();
  PendingOp = op;
  State = EnteringSecond;
}

// Needs a pending operator. With no second number typed the entry counts as 0, so 5 + = gives 5.
void CalcData::Equals() {
  if (State != EnteringSecond) return;
  if (Compute())
    ClearAll();
  else
    State = ShowingResult;
}

// Returns true on failure, after the error has been shown; both callers then clear everything.
bool CalcData::Compute() {
  ReadText(EntryText, EntryValue);
  switch (PendingOp) {
    case OpAdd: BcdAdd(OperandValue, EntryValue, ResultValue); break;
    case OpSubtract: BcdSub(OperandValue, EntryValue, ResultValue); break;
    case OpMultiply: BcdMul(OperandValue, EntryValue, ResultValue); break;
    case OpDivide:
      if (BcdIsZero(EntryValue)) {
        CalcError = true;
        DivideByZero = true;
      } else {
        BcdDiv(OperandValue, EntryValue, ResultValue);
      }
      break;
    default: ResultValue = EntryValue; break;
  }
  // Reading the result back makes later steps use exactly what is shown: in Hex, 7 / 2 shows 3,
  // and multiplying by 2 then gives 6. A result too long to show sets CalcError here, so
  // ErrorCheck must follow.
  if (!CalcError && DisplayText(ResultValue, ResultText)) ReadText(ResultText, ResultValue);
  return ErrorCheck();
}

bool CalcData::ErrorCheck() {
  if (!CalcError) return false;
  // The message is in place only while ShowError runs, and the flags are reset after it.
  ResultText = DivideByZero ? CalcDivideErrorText : CalcOverflowErrorText;
  if (ShowError) ShowError();
  CalcError = false;
  DivideByZero = false;
  return true;
}

void CalcData::Save() {
  if (State == Ready) return;
  if (State == ShowingResult) {
    MemoryValue = ResultValue;
    MemoryText = ResultText;
  } else {
    // EntryValue is not kept up to date during typing, so the text is read first.
    ReadText(EntryText, EntryValue);
    MemoryValue = EntryValue;
    MemoryText = EntryText;
  }
}

void CalcData::Recall() {
  if (State == Ready || State == ShowingResult) {
    ClearAll();
    State = EnteringFirst;
  } else {
    // Within a sum only the entry is replaced; the operand and operator stay.
    ClearEntry();
  }
  EntryValue = MemoryValue;
  // The memory line always holds a text shown in this mode. Only 80000000
  // typed in Hex has no display text of its own (its value lies outside
  // what a result may show); it comes back as the text it was saved as.
  if (!DisplayText(MemoryValue, EntryText)) {
    CalcError = false;
    EntryText = MemoryText;
  }
  DeriveEntryFlags();
}

bool CalcData::SwitchMode() {
  std::string* texts[4] = {&OperandText, &EntryText, &MemoryText, &ResultText};
  BcdReal* values[4] = {&OperandValue, &EntryValue, &MemoryValue, &ResultValue};
  // Must run before Mode changes, as the texts are still in the old notation. Empty lines hold no
  // number and are skipped throughout.
  for (int i = 0; i < 4; ++i)
    if (!texts[i]->empty()) ReadText(*texts[i], *values[i]);

  if (Mode == ModeDec) {
    // Every line must fit 32 bits before anything changes: a value outside
    // shows the overflow error and the numbers stay as they were, in Dec.
    std::int32_t n[4] = {};
    // Fractions are cut off: 12.75 becomes C in Hex, and 12 after switching back. CalcError stays
    // set once raised, so one test after the loop covers the four lines.
    for (int i = 0; i < 4; ++i)
      if (!texts[i]->empty()) BcdTrunc(*values[i], n[i]);
    if (CalcError) {
      // The result line is borrowed for the message and restored with State once ShowError
      // returns.
      std::string shown = ResultText;
      std::uint8_t state = State;
      ResultText = CalcOverflowErrorText;
      State = Ready;  // an error line carries no " ="
      if (ShowError) ShowError();
      CalcError = false;
      ResultText = shown;
      State = state;
      return false;
    }
    Mode = ModeHex;
    for (int i = 0; i < 4; ++i) {
      if (texts[i]->empty()) continue;
      BcdFromLong(n[i], *values[i]);
      DisplayText(*values[i], *texts[i]);
    }
  } else {
    // Negative numbers return with their sign: FFFFFFFF was read above as -1.
    Mode = ModeDec;
    for (int i = 0; i < 4; ++i)
      if (!texts[i]->empty()) DisplayText(*values[i], *texts[i]);
  }
  CalcError = false;
  DeriveEntryFlags();
  return true;
}

bool CalcData::DisplayText(const BcdReal& value, std::string& text) const {
  if (BcdIsZero(value)) {
    text = ZeroText;
    return true;
  }
  if (Mode == ModeHex) {
    std::int32_t n = 0;
    BcdTrunc(value, n);
    // BcdTrunc reports only through CalcError, so a flag left set by an earlier step would reject
    // a good value here.
    if (CalcError) return false;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<std::uint32_t>(n));
    std::string digits = hex;
    std::size_t first = digits.find_first_not_of('0');
    text = first == std::string::npos ? "0" : digits.substr(first);
    return true;
  }
  // Tries the most decimals first and drops one at a time, rounding afresh from the full value,
  // until the text fits.
  for (int decimals = 18; decimals >= 0; --decimals) {
    std::string s;
    BcdStrFixed(value, 0, decimals, s);
    // Zeros are stripped only behind a point: 2.500 becomes 2.5, while 100 keeps its zeros.
    if (s.find('.') != std::string::npos) {
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
    }
    if (s.size() <= CalcTextMax) {
      text = s;
      return true;
    }
  }
  // Even the whole part alone is too long, which counts as overflow; text is left unchanged.
  CalcError = true;
  return false;
}

// Text that cannot be read is itself replaced by "0", so text and value still agree.
void CalcData::ReadText(std::string& text, BcdReal& value) const {
  if (Mode == ModeDec) {
    if (BcdVal(text, value) != 0) {
      text = ZeroText;
      value = BcdZero();
    }
    return;
  }
  std::uint32_t pattern = 0;
  bool valid = !text.empty() && text.size() <= 8;
  for (char c : text) {
    int digit = HexValue(c);
    if (digit < 0) valid = false;
    pattern = pattern << 4 | static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
  }
  if (!valid) {
    text = ZeroText;
    value = BcdZero();
    return;
  }
  // The top bit acts as the sign: FFFFFFFE gives -2.
  BcdFromLong(static_cast<std::int32_t>(pattern), value);
}
