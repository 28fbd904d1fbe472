#pragma once
// Numbers as text: the fixed-decimal form the fields and reports show, and the
// reading of typed numbers.
#include <cstdint>
#include <string>

// value with `decimals` digits after the point, right-aligned in `width`
// (a minimum: longer texts are not cut). Rounds half away from zero on the
// decimal value the number stands for: the shortest decimal that gives the
// same stored real (or, for a double no real holds, the same double). So 2.5
// with no decimals is "3", 0.125 with two is "0.13" and 1.005 with two "1.01".
// decimals are taken as 0..30. A value that rounds to zero has no sign.
std::string FormatReal(double value, int width, int decimals);

// value right-aligned in width (a minimum).
std::string FormatInteger(std::int64_t value, int width);

// Reads a typed number: blanks are removed, an empty text is 0, a trailing "."
// gets a "0". Accepted: optional sign, digits with an optional fraction, an
// optional exponent ("-1.5", ".5", "2e3"). Anything else ("abc", "inf", "nan",
// "0x10") and magnitudes beyond the largest real give 0 with *valid = false.
double StrToReal(const std::string& text, bool* valid = nullptr);

// value written with `decimals` decimals (12 wide) and read back.
double RoundReal(double value, int decimals);

// True when a and b differ by less than 1.0E-7.
bool RealsEqual(double a, double b);
