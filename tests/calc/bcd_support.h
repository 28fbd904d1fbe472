// Test helpers: BcdReal from and to the "SIGN:E:DIGITS" form that the python
// model prints, and the output of an outside tool.
#pragma once

#include <cstdio>
#include <string>

#include "calc/bcdreal.h"

// "0" for zero, else "+:64:100000000000000000" (sign, exponent, 18 digits).
inline BcdReal BcdFromModel(const std::string& text) {
  BcdReal x = BcdZero();
  if (text == "0") return x;
  int exponent = std::stoi(text.substr(2, text.find(':', 2) - 2));
  std::string digits = text.substr(text.rfind(':') + 1);
  x.Bytes[0] = static_cast<std::uint8_t>((text[0] == '-' ? 0x80 : 0) | exponent);
  for (int i = 0; i < 18; ++i) {
    int cell = 18 - i;  // digit i from the top lives in cell 18 - i
    int byte = 1 + (cell - 1) / 2;
    int value = digits[static_cast<std::size_t>(i)] - '0';
    x.Bytes[byte] =
        static_cast<std::uint8_t>(x.Bytes[byte] | ((cell - 1) % 2 ? value << 4 : value));
  }
  return x;
}

inline std::string BcdToModel(const BcdReal& x) {
  if (BcdIsZero(x)) return "0";
  std::string digits;
  for (int cell = 18; cell >= 1; --cell) {
    int byte = x.Bytes[1 + (cell - 1) / 2];
    digits += static_cast<char>('0' + ((cell - 1) % 2 ? byte >> 4 : byte & 0x0F));
  }
  return std::string(BcdIsNegative(x) ? "-" : "+") + ":" + std::to_string(x.Bytes[0] & 0x7F) + ":" +
         digits;
}

inline BcdReal Num(const std::string& text) {
  BcdReal x;
  BcdVal(text, x);
  return x;
}

inline std::string Fixed(const BcdReal& x, int width, int decimals) {
  std::string s;
  BcdStrFixed(x, width, decimals, s);
  return s;
}

// Runs a command line and returns what it printed; empty when it failed.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  if (pclose(pipe) != 0) out.clear();
  return out;
}
