// The format routine: %s %d %c %x (and %X) with flags '-' (left-justify)
// and '0' (zero pad), a width and, for %s, a precision (%.8s); %% is a
// percent sign. Arguments travel as data; their text is never read as a
// format. A missing argument formats as empty (or 0), a mismatched one as
// its own kind.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tv {

using TFormatArg = std::variant<long, std::string>;
using TFormatArgs = std::vector<TFormatArg>;

std::string FormatStr(std::string_view format, const TFormatArgs& args);

inline TFormatArg MakeFormatArg(const std::string& s) { return s; }
inline TFormatArg MakeFormatArg(std::string_view s) { return std::string(s); }
inline TFormatArg MakeFormatArg(const char* s) { return std::string(s ? s : ""); }
inline TFormatArg MakeFormatArg(char c) { return static_cast<long>(static_cast<unsigned char>(c)); }
template <typename T>
requires std::is_integral_v<T> TFormatArg MakeFormatArg(T v) { return static_cast<long>(v); }

template <typename... Args>
std::string FormatStr(std::string_view format, const Args&... args) {
  TFormatArgs list;
  (list.push_back(MakeFormatArg(args)), ...);
  return FormatStr(format, list);
}

}  // namespace tv
