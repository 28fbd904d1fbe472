/*
 * Squeezes the blanks out of date text, reads the numbers in it and pads numbers back to a fixed
 * width, with no state kept between calls.
 */
#include "services/datetext.h"

std::string SqueezeDateText(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    if (c != ' ') s += c;
  }
  if (!s.empty() && s[0] == '0') s.erase(0, 1);
  return s;
}

int ReadDateNumber(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return 0;
  long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Tested after every digit, so value never passes 327689 however long the text is. 32768 gets
    // through here because -32768 is in range.
    if (value > 32768) return 0;
  }
  if (negative) value = -value;
  return value > 32767 ? 0 : static_cast<int>(value);
}

std::string BlankPadded(int n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string ZeroPadded(int n, int width) {
  std::string digits = std::to_string(n < 0 ? -static_cast<long>(n) : static_cast<long>(n));
  // The sign takes one place: -1 in width 4 leaves room for three digits, "-001".
  int room = width - (n < 0 ? 1 : 0);
  if (static_cast<int>(digits.size()) < room) digits.insert(0, room - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}
