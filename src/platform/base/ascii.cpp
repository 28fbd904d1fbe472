/*
 * Folds and trims byte strings without regard to the locale. UpperCase and EqualNoCase share
 * UpCase; the trims only narrow a view, so their result lives no longer than the caller's
 * characters.
 */
#include "platform/base/ascii.h"

namespace base {

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpCase(c);
  return out;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  return true;
}

std::string_view TrimLeft(std::string_view s, std::string_view set) {
  std::size_t b = s.find_first_not_of(set);
  // With nothing but set characters there is no position to cut at, so the result is empty.
  return b == std::string_view::npos ? std::string_view{} : s.substr(b);
}

std::string_view TrimRight(std::string_view s, std::string_view set) {
  std::size_t e = s.find_last_not_of(set);
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

std::string_view Trim(std::string_view s, std::string_view set) {
  return TrimRight(TrimLeft(s, set), set);
}

}  // namespace base
