#include <cctype>

#include "install/sysfiles.h"
#include "services/strings.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// The word at i in upper case, letters only.
std::string WordAt(const std::string& s, size_t i, size_t* end) {
  size_t j = i;
  while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
  *end = j;
  return UpperStr(s.substr(i, j - i));
}

// An entry compared the way DOS treats it: case and a trailing backslash
// (other than a root's) do not matter.
std::string EntryKey(std::string entry) {
  size_t a = SkipBlanks(entry, 0), b = entry.size();
  while (b > a && IsBlank(entry[b - 1])) --b;
  entry = UpperStr(entry.substr(a, b - a));
  if (entry.size() > 3 && entry.back() == '\\') entry.pop_back();
  return entry;
}

bool PathHasEntry(const std::string& value, const std::string& installPath) {
  std::string want = EntryKey(installPath);
  size_t start = 0;
  for (;;) {
    size_t semi = value.find(';', start);
    if (EntryKey(value.substr(start, semi - start)) == want) return true;
    if (semi == std::string::npos) return false;
    start = semi + 1;
  }
}

}  // namespace

bool IsPathCommand(const std::string& line, size_t* valueStart) {
  size_t i = SkipBlanks(line, 0);
  if (i < line.size() && line[i] == '@') i = SkipBlanks(line, i + 1);
  size_t end;
  std::string word = WordAt(line, i, &end);
  bool hasEquals = false;
  if (word == "SET") {
    if (end == line.size() || !IsBlank(line[end])) return false;
    word = WordAt(line, SkipBlanks(line, end), &end);
    if (word != "PATH") return false;
    end = SkipBlanks(line, end);
    if (end == line.size() || line[end] != '=') return false;
  } else if (word != "PATH") {
    return false;
  }
  // PATH is followed by a delimiter, then the value; PATH alone only shows it.
  if (end < line.size() && !IsBlank(line[end]) && line[end] != '=' && line[end] != ';')
    return false;
  size_t v = SkipBlanks(line, end);
  if (v < line.size() && line[v] == '=') {
    hasEquals = true;
    v = SkipBlanks(line, v + 1);
  }
  if (v == line.size() && !hasEquals) return false;
  if (valueStart) *valueStart = v;
  return true;
}

std::vector<std::string> RewriteAutoexec(const std::vector<std::string>& lines,
                                         const std::string& installPath) {
  bool hasPath = false, hasLauncher = false;
  for (const std::string& line : lines) {
    hasPath = hasPath || IsPathCommand(line);
    hasLauncher = hasLauncher || UpperStr(line) == "M";
  }
  std::vector<std::string> out;
  if (!hasPath) out.push_back("PATH = " + installPath);
  for (std::string line : lines) {
    size_t value;
    if (IsPathCommand(line, &value) && !PathHasEntry(line.substr(value), installPath)) {
      // "PATH;X" has no blank to keep the keyword apart from the new entry.
      bool joined = value > 0 && std::isalpha(static_cast<unsigned char>(line[value - 1]));
      line.insert(value, (joined ? " " : "") + installPath + ";");
    }
    if (UpperStr(line) == "KV") continue;  // the launcher of an earlier version
    out.push_back(line);
  }
  if (!hasLauncher) out.push_back("M");
  return out;
}
