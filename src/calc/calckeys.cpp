/*
 * Turns a key event into the calculator command it stands for, with no state of its own; the
 * window calls it before its dialog sees the key.
 */
#include "calc/calcdata.h"
#include "platform/bios/keys.h"

std::uint16_t CalcKeyCommand(std::uint16_t keyCode, std::uint8_t mode) {
  if (keyCode == bios::kbF8) return cmCalcClearEntry;
  if (keyCode == bios::kbF9) return cmCalcClearAll;
  char c = static_cast<char>(keyCode & 0xFF);
  if (c >= '0' && c <= '9') return static_cast<std::uint16_t>(cmCalcDigit0 + (c - '0'));
  switch (c) {
    case 8: return cmCalcBackspace;
    case 13:
    case '=': return cmCalcEquals;
    case '+': return cmCalcAdd;
    case '-': return cmCalcMinus;
    case '*': return cmCalcMultiply;
    case '/': return cmCalcDivide;
    case '.': return cmCalcPoint;
    case 'A':
    case 'a': return cmCalcDigit0 + 10;
    case 'B':
    case 'b': return cmCalcDigit0 + 11;
    case 'D':
    case 'd': return cmCalcDigit0 + 13;
    case 'F':
    case 'f': return cmCalcDigit0 + 15;
    case 'C':
    // C and E are the hexadecimal digits 12 and 14, so in that mode clearing is left to F9 and F8,
    // tested above by key code.
    case 'c': return mode == ModeHex ? cmCalcDigit0 + 12 : cmCalcClearAll;
    case 'E':
    case 'e': return mode == ModeHex ? cmCalcDigit0 + 14 : cmCalcClearEntry;
    default: return 0;
  }
}
