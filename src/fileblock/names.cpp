/*
 * Turns one name into the data, index and journal paths by splitting at the semicolon and then
 * setting each extension; the journal follows the data part.
 */
#include "fileblock/names.h"

#include "fileblock/sizes.h"

namespace fb {

std::string ReplaceExtension(std::string_view name, std::string_view ext) {
  std::string out(name);
  const auto dot = out.rfind('.');
  // A dot followed by a directory separator belongs to a directory (".\X").
  if (dot == std::string::npos || out.find_first_of("\\/", dot) != std::string::npos) {
    out += '.';
  } else {
    out.resize(dot + 1);
  }
  out += ext;
  // The cut comes last, so an overlong name can lose its extension.
  if (out.size() > MaxPathLen) out.resize(MaxPathLen);
  return out;
}

FileNames SplitName(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != ' ') s += c;
  // Without a semicolon both parts are the whole name; "A;B;C" gives A.DB3, B.IX and A.DIA.
  std::string data = s, index = s;
  if (auto semi = s.find(';'); semi != std::string::npos) {
    data = s.substr(0, semi);
    index = s.substr(semi + 1);
    if (auto second = index.find(';'); second != std::string::npos) index.resize(second);
  }
  return {ReplaceExtension(data, "DB3"), ReplaceExtension(index, "IX"),
          ReplaceExtension(data, "DIA")};
}

}  // namespace fb
