/*
 * Raises the FILES and BUFFERS statements of CONFIG.SYS to at least 20, working on lines in
 * memory. One pass finds which of the two exist, missing ones go to the top, and a second pass
 * copies the lines, replacing counts that are too low. Statements it cannot parse are kept and
 * reported in Messages.
 */
#include <algorithm>
#include <cctype>

#include "install/sysfiles.h"
#include "services/strings.h"

namespace {

// The statements written below spell out 20 as text, so a change here must be made there too.
constexpr int Minimum = 20;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// The statement's keyword in upper case and where its value begins (after
// blanks and one "=").
std::string Keyword(const std::string& line, size_t* valueStart) {
  size_t i = SkipBlanks(line, 0), j = i;
  while (j < line.size() && std::isalpha(static_cast<unsigned char>(line[j]))) ++j;
  std::string word = UpperStr(line.substr(i, j - i));
  // A word that runs into another character, as in FILES2=30, is no keyword. valueStart is then
  // left unset, so callers may use it only after a keyword matched.
  if (j < line.size() && !IsBlank(line[j]) && line[j] != '=') return "";
  size_t v = SkipBlanks(line, j);
  if (v < line.size() && line[v] == '=') v = SkipBlanks(line, v + 1);
  *valueStart = v;
  return word;
}

// Reads a 16-bit signed count at i; rest gets what follows it (for BUFFERS'
// ",secondary"). False when there is no number or it is out of range.
bool ReadCount(const std::string& s, size_t i, int* count, std::string* rest) {
  size_t j = i;
  if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
  size_t digits = j;
  long n = 0;
  while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
    n = n * 10 + (s[j] - '0');
    // Stops before n can overflow, yet lets 32768 through for -32768; the positive value is
    // refused after the sign is applied.
    if (n > 32768) return false;
    ++j;
  }
  if (j == digits) return false;
  if (s[i] == '-') n = -n;
  if (n > 32767) return false;
  *count = int(n);
  *rest = s.substr(j);
  return true;
}

// The rest after a count: blanks only, or for BUFFERS a secondary count.
bool RestValid(const std::string& rest, bool allowSecondary, std::string* secondary) {
  size_t i = SkipBlanks(rest, 0);
  secondary->clear();
  if (i == rest.size()) return true;
  if (!allowSecondary || rest[i] != ',') return false;
  int unused;
  std::string after;
  if (!ReadCount(rest, SkipBlanks(rest, i + 1), &unused, &after) ||
      SkipBlanks(after, 0) != after.size())
    return false;
  size_t b = rest.size();
  while (b > i && IsBlank(rest[b - 1])) --b;
  *secondary = rest.substr(i, b - i);
  // For "BUFFERS=10, 4" the rest ", 4" becomes ",4", and the statement is rewritten as "BUFFERS =
  // 20,4".
  secondary->erase(std::remove_if(secondary->begin(), secondary->end(), IsBlank), secondary->end());
  return true;
}

}  // namespace

ConfigRewrite RewriteConfigSys(const std::vector<std::string>& lines) {
  bool hasFiles = false, hasBuffers = false;
  for (const std::string& line : lines) {
    size_t v;
    std::string k = Keyword(line, &v);
    hasFiles = hasFiles || k == "FILES";
    hasBuffers = hasBuffers || k == "BUFFERS";
  }
  ConfigRewrite r;
  if (!hasFiles) r.Lines.push_back("FILES = 20");
  if (!hasBuffers) r.Lines.push_back("BUFFERS = 20");
  for (const std::string& line : lines) {
    size_t v;
    std::string k = Keyword(line, &v);
    if (k == "FILES" || k == "BUFFERS") {
      int count;
      std::string rest, secondary;
      if (!ReadCount(line, v, &count, &rest) || !RestValid(rest, k == "BUFFERS", &secondary)) {
        // No continue here: the original line is still copied below.
        r.Messages.push_back("Unable to modify " + k + " statement in CONFIG.SYS");
      } else if (count < Minimum) {
        r.Lines.push_back(k + " = 20" + secondary);
        continue;
      }
    }
    r.Lines.push_back(line);
  }
  return r;
}
