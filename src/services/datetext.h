#pragma once
// Pieces shared by the date and the time texts.
#include <string>

// Removes every blank, then one leading "0".
std::string SqueezeDateText(const std::string& text);
// A whole decimal number (optional sign) of the 16-bit range; anything else 0.
int ReadDateNumber(const std::string& text);
// n right-aligned in width with blanks / padded with zeros. A negative number
// keeps its sign in front of the zeros ("-001").
std::string BlankPadded(int n, int width);
std::string ZeroPadded(int n, int width);
