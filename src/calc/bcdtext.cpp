// BcdReal to and from text: BcdVal reads what the user typed, BcdStrFixed
// writes fixed-point text for the display.
#include <algorithm>

#include "calc/bcdcells.h"
#include "calc/bcdreal.h"

using namespace bcdcells;

namespace {

constexpr std::size_t ExaminedLength = 127;
constexpr std::size_t MaxText = 255;
// Any exponent beyond this puts e out of range, so reading saturates here
// instead of wrapping ("1E65536" must not read as 1).
constexpr int ExponentLimit = 10000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::uint16_t BcdVal(const std::string& fullText, BcdReal& result) {
  result = BcdZero();
  const std::string text = fullText.substr(0, ExaminedLength);
  const std::size_t n = text.size();
  std::size_t pos = 0;  // 0-based; error positions are pos + 1
  auto errorAt = [&](std::size_t p) { return static_cast<std::uint16_t>(p + 1); };

  while (pos < n && text[pos] == ' ') ++pos;
  if (pos == n) return errorAt(n);

  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  if (pos == n || !IsDigit(text[pos])) return errorAt(pos);

  Cells cells = {};
  int stored = 0;  // significant digits stored, top down from cell 18
  int integerDigits = 0;
  int skippedZeros = 0;
  auto store = [&](char c) {
    if (stored < BcdDigits) cells[18 - stored++] = static_cast<std::uint8_t>(c - '0');
  };

  while (pos < n && text[pos] == '0') ++pos;
  while (pos < n && IsDigit(text[pos])) {
    store(text[pos++]);
    ++integerDigits;
  }
  if (pos < n && text[pos] == '.') {
    ++pos;
    if (integerDigits == 0)
      while (pos < n && text[pos] == '0') {
        ++pos;
        ++skippedZeros;
      }
    while (pos < n && IsDigit(text[pos])) store(text[pos++]);
  }

  int exponentValue = 0;
  if (pos < n && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    bool exponentNegative = false;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) exponentNegative = text[pos++] == '-';
    if (pos == n || !IsDigit(text[pos])) return errorAt(pos);
    while (pos < n && IsDigit(text[pos])) {
      exponentValue = std::min(exponentValue * 10 + (text[pos++] - '0'), ExponentLimit);
    }
    if (exponentNegative) exponentValue = -exponentValue;
  }

  // A number whose digits are all zero is zero, whatever its exponent.
  if (stored == 0) return pos < n ? errorAt(pos) : 0;

  int exponent = 63 + integerDigits + exponentValue - skippedZeros;
  if (exponent < 0 || exponent > 127) return errorAt(pos);
  if (pos < n) return errorAt(pos);
  if (exponent == 0) return 0;
  Pack(cells, negative, exponent, result);
  return 0;
}

void BcdStrFixed(BcdReal x, int width, int decimals, std::string& text) {
  width = std::clamp(width, 0, 255);
  decimals = std::clamp(decimals, 0, 255);
  // Digits of |x| from the top integer place down to `decimals` places after
  // the point, plus one more for rounding. Places beyond the stored digits are 0.
  int integerPlaces = 0;
  int pointShift = 0;  // e - 63: digits before the point (may be negative)
  Cells cells = {};
  bool negative = BcdIsNegative(x);
  if (!BcdIsZero(x)) {
    Unpack(x, cells);
    pointShift = Exponent(x) - 63;
    integerPlaces = std::max(pointShift, 0);
  }
  // Digit at place p, where place 0 is the first digit after the point and
  // place -1 the units digit; mantissa digit d1 sits at place -pointShift.
  auto digitAt = [&](int place) -> std::uint8_t {
    if (BcdIsZero(x)) return 0;
    int index = place + pointShift;  // 0 for d1
    if (index < 0 || index >= BcdDigits) return 0;
    return cells[18 - index];
  };
  std::string digits;  // integer places then `decimals` fraction places
  digits.reserve(static_cast<std::size_t>(integerPlaces + decimals + 1));
  for (int p = -integerPlaces; p < decimals; ++p)
    digits.push_back(static_cast<char>('0' + digitAt(p)));
  if (digitAt(decimals) >= 5) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i > 0)
      ++digits[i - 1];
    else {
      digits.insert(digits.begin(), '1');
      ++integerPlaces;
    }
  }
  std::string body = negative ? "-" : "";
  if (integerPlaces == 0)
    body += '0';
  else
    body.append(digits, 0, static_cast<std::size_t>(integerPlaces));
  if (decimals > 0) {
    body += '.';
    body.append(digits, static_cast<std::size_t>(integerPlaces), std::string::npos);
  }
  if (body.size() < static_cast<std::size_t>(width))
    body.insert(0, static_cast<std::size_t>(width) - body.size(), ' ');
  if (body.size() > MaxText) body.resize(MaxText);
  text = body;
}
