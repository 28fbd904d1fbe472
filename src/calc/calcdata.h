// The calculator's own fields and what its keys do to them: entry, operand,
// result and memory, each kept as the text shown and the BcdReal read back
// from that text, so that every value carries exactly the digits shown.
// No operator precedence: each operator first completes the pending one.
// The window (CalcDialog) owns one and draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "calc/bcdreal.h"
#include "services/commands.h"

namespace tv {
class TStream;
}

enum CalcOperator : std::uint8_t {
  OpNone = 0,
  OpAdd = 1,
  OpSubtract = 2,
  OpMultiply = 3,
  OpDivide = 4
};
enum CalcMode : std::uint8_t { ModeDec = 0, ModeHex = 1 };
enum CalcStateKind : std::uint8_t {
  Ready = 0,
  ShowingResult = 1,
  EnteringFirst = 2,
  EnteringSecond = 3
};

inline constexpr std::size_t CalcTextMax = 16;
inline constexpr char CalcDivideErrorText[] = "Divide error";
inline constexpr char CalcOverflowErrorText[] = "Overflow error";

// The command a key stands for in the given mode (F8, F9 by key code, the
// rest by character), 0 for keys that stay key events (the buttons' hot keys).
std::uint16_t CalcKeyCommand(std::uint16_t keyCode, std::uint8_t mode);

class CalcData {
 public:
  // The fields in their stored order (PointEntered .. SavedDivideHandler).
  bool PointEntered = false;
  bool EntryNegative = false;
  bool DivideByZero = false;
  std::uint8_t PendingOp = OpNone;
  std::uint8_t Mode = ModeDec;
  std::uint8_t DigitCount = 0;
  std::string OperandText, EntryText, MemoryText, ResultText;
  BcdReal OperandValue = BcdZero(), EntryValue = BcdZero(), ResultValue = BcdZero(),
          MemoryValue = BcdZero();
  std::uint8_t State = Ready;
  bool SavedNumLock = false;
  std::uint32_t SavedDivideHandler = 0;

  // Called with an error text in ResultText: shows it and returns once the
  // user has pressed a key or the mouse (the window sets it).
  std::function<void()> ShowError;

  // As the window is built: no error, memory 0, decimal mode, all clear.
  CalcData();

  // One of the commands 52002..52029 (and 10 as Equals); false when the
  // command is not one of them. Mode (52029) switches the mode only.
  bool Command(std::uint16_t command);

  void ClearEntry();
  void ClearAll();
  void Digit(int digit);
  void Point();
  void Minus();
  void Backspace();
  void Operator(std::uint8_t op);
  void Equals();
  void Save();
  void Recall();
  // False when the switch was refused (a value outside 32 bits for Hex).
  bool SwitchMode();

  // The text a value is shown as in the current mode; false (text left as
  // it was, CalcError set) when it does not fit.
  bool DisplayText(const BcdReal& value, std::string& text) const;
  // Reads a text in the current mode; a text that is no number becomes "0".
  void ReadText(std::string& text, BcdReal& value) const;
  void DeriveEntryFlags();

  // The 120-byte block of the stream form. Load returns false (the fields
  // untouched) for a block that no calculator could have written.
  void StoreFields(tv::TStream& s) const;
  bool LoadFields(tv::TStream& s);

 private:
  void AppendChar(char c);
  bool EntryIsZero() const { return EntryText == "0" || EntryText == "-0"; }
  // Runs the pending operation into the result; true when an error was shown.
  bool Compute();
  bool ErrorCheck();
};
