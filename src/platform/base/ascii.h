// ASCII case and blanks of the DOS layer and the system's strings: only the
// letters a-z have an upper case, whatever the host's locale says, so that
// code page 437 bytes above 127 stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace base {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view WhiteSpace = " \t\n\v\f\r";  // what a line of a settings file may carry

constexpr char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCase(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

// s without the characters of `set` at its start, its end, or both.
std::string_view TrimLeft(std::string_view s, std::string_view set = Blanks);
std::string_view TrimRight(std::string_view s, std::string_view set = Blanks);
std::string_view Trim(std::string_view s, std::string_view set = Blanks);

}  // namespace base
