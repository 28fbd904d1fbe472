// Fixed-decimal texts and the reading of typed numbers.
#include "services/numbers.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "services/real6.h"

namespace {

// |value| as 0.Digits x 10^Point, Digits without leading or trailing zeros.
struct DecimalForm {
  std::string Digits;
  int Point = 0;
};

DecimalForm FromScientific(const char* first, const char* last) {
  DecimalForm form;
  const char* p = first;
  for (; p != last && *p != 'e'; ++p) {
    if (*p != '.') form.Digits += *p;
  }
  int exponent = 0;
  if (p != last) std::from_chars(p + 1 + (p[1] == '+'), last, exponent);
  form.Point = exponent + 1;
  while (!form.Digits.empty() && form.Digits.back() == '0') form.Digits.pop_back();
  return form;
}

// The decimal a stored number stands for. A value a real holds exactly is
// taken at the real's precision, so that 1.005 read back from a record is
// still 1.005 and not the 1.00499999999970896... the 40 bits hold.
DecimalForm ShortestDecimal(double magnitude) {
  char buf[64];
  if (IsRealExact(magnitude)) {
    for (int precision = 1; precision <= 17; ++precision) {
      auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                               precision - 1);
      double back = 0;
      std::from_chars(buf, res.ptr, back);
      if (RoundToReal(back) == magnitude) return FromScientific(buf, res.ptr);
    }
  }
  auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  return FromScientific(buf, res.ptr);
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

std::string PadFront(std::string text, int width) {
  if (width > 0 && static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::string FormatReal(double value, int width, int decimals) {
  if (!std::isfinite(value)) return PadFront("", width);
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  std::string scaled(1, '0');  // |value| x 10^decimals, rounded
  if (value != 0.0) {
    DecimalForm form = ShortestDecimal(std::fabs(value));
    int keep = form.Point + decimals;  // digits left of the rounding position
    if (keep == 0) {
      scaled.assign(1, form.Digits[0] >= '5' ? '1' : '0');
    } else if (keep > 0) {
      scaled = form.Digits.substr(0, keep);
      if (static_cast<int>(scaled.size()) < keep) scaled.append(keep - scaled.size(), '0');
      if (static_cast<int>(form.Digits.size()) > keep && form.Digits[keep] >= '5')
        Increment(scaled);
    }
  }
  bool zero = scaled.find_first_not_of('0') == std::string::npos;
  if (static_cast<int>(scaled.size()) < decimals + 1)
    scaled.insert(0, decimals + 1 - scaled.size(), '0');
  std::string text;
  if (value < 0 && !zero) text += '-';
  text.append(scaled, 0, scaled.size() - decimals);
  if (decimals > 0) {
    text += '.';
    text.append(scaled, scaled.size() - decimals, std::string::npos);
  }
  return PadFront(std::move(text), width);
}

std::string FormatInteger(std::int64_t value, int width) {
  return PadFront(std::to_string(value), width);
}

double StrToReal(const std::string& text, bool* valid) {
  auto fail = [valid] {
    if (valid) *valid = false;
    return 0.0;
  };
  std::string s;
  for (char c : text) {
    if (c != ' ') s += c;
  }
  if (valid) *valid = true;
  if (s.empty()) return 0.0;
  if (s.back() == '.') s += '0';

  // Check the whole syntax first: the library parser alone would take "inf",
  // "nan" and stop quietly at the first character it does not know.
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return fail();
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponentDigits;
    if (exponentDigits == 0) return fail();
  }
  if (i != s.size()) return fail();

  const char* first = s.data() + (s[0] == '+');
  double value = 0;
  auto res = std::from_chars(first, s.data() + s.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // Too small for a double is 0; too large is no number a real holds.
    std::size_t e = s.find_first_of("eE");
    if (e != std::string::npos && s[e + 1] == '-') return 0.0;
    return fail();
  }
  if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return fail();
  if (std::fabs(value) > RealMax) return fail();
  return value;
}

double RoundReal(double value, int decimals) { return StrToReal(FormatReal(value, 12, decimals)); }

bool RealsEqual(double a, double b) { return std::fabs(a - b) < 1.0E-7; }
