/*
 * Edits DOS paths purely as text, with the backslash as the only separator, and looks drive
 * letters up in lists, without touching a disk.
 */
#include "services/paths.h"

#include "services/strings.h"

std::string ChangeExt(const std::string& name, const std::string& ext) {
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && name.find('\\', dot) != std::string::npos)
    dot = std::string::npos;
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  return ext.empty() ? base : base + "." + ext;
}

std::string AddBackslash(const std::string& path) {
  return (!path.empty() && path.back() == '\\') ? path : path + "\\";
}

std::string RemoveBackslash(const std::string& path) {
  if (path.size() < 3) return path + "\\";
  std::string s = path;
  while (s.size() > 3 && s.back() == '\\') s.pop_back();
  return s;
}

std::string ShortenPath(const std::string& path, int width) {
  if (width <= 0) return std::string();
  int length = static_cast<int>(path.size());
  if (length <= width) return PadRight(path, width);
  std::size_t slash = path.find('\\');
  if (slash != std::string::npos) {
    std::size_t cut = slash + 1;
    // The 3 pays for the dots. "C:\AAAA\BBBB\F.TXT" has 18 characters; at width 14, removed is 7
    // and the search starts at 3 + 7 = 10. It finds the backslash at 12, giving "C:\...\F.TXT", 12
    // long and then padded to 14.
    std::size_t removed = static_cast<std::size_t>(length - width + 3);
    if (cut + removed <= path.size()) {
      std::size_t next = path.find('\\', cut + removed);
      std::string shortened = path.substr(0, cut) + "...";
      // Without a later backslash only the start and the dots remain, and the file name is not
      // shown.
      if (next != std::string::npos) shortened += path.substr(next);
      return PadRight(shortened, width);
    }
  }
  // The first backslash comes too late (or there is none): keep the end.
  if (width <= 3) return path.substr(0, width);
  return "..." + path.substr(path.size() - (width - 3));
}

int FloppyIndex(char letter, const std::string& driveList, const std::string& floppyList) {
  char l = UpCaseChar(letter);
  if (UpperStr(driveList).find(l) == std::string::npos) return 4;
  std::size_t at = UpperStr(floppyList).find(l);
  // Only the first four places of floppyList count; a letter further back gives 4, like one that
  // is missing.
  return (at == std::string::npos || at > 3) ? 4 : static_cast<int>(at);
}
