/*
 * Pads, cuts, splits and searches strings as plain bytes, one byte to a character, and converts
 * hexadecimal text. The functions that change a string work on a copy and return it, so the
 * caller's own string stays as it was. Case folding goes through UpCaseChar throughout, so
 * UpperStr, HexBytes and the caseless search agree on it. HexValue knows upper-case digits only:
 * HexBytes folds each character before asking it, HexToByte does not.
 */
#include "services/strings.h"

#include <cstring>

#include "platform/base/ascii.h"

char UpCaseChar(char c) { return base::UpCase(c); }

std::string UpperStr(std::string s) {
  for (char& c : s) c = UpCaseChar(c);
  return s;
}

std::string Replicate(char c, int n) {
  return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string();
}

std::string StripLeading(std::string s, char c) {
  std::size_t first = s.find_first_not_of(c);
  // npos means that s is empty or holds nothing but c, and then everything is erased.
  s.erase(0, first == std::string::npos ? s.size() : first);
  return s;
}

std::string StripTrailing(std::string s, char c) {
  std::size_t last = s.find_last_not_of(c);
  s.erase(last == std::string::npos ? 0 : last + 1);
  return s;
}

std::string PadLeft(std::string s, int n, char c) {
  // n > 0 must be tested before the cast, which would turn a negative n into a huge length.
  if (n > 0 && s.size() < static_cast<std::size_t>(n)) s.insert(0, n - s.size(), c);
  return s;
}

std::string PadRight(std::string s, int n, char c) {
  if (n > 0 && s.size() < static_cast<std::size_t>(n)) s.append(n - s.size(), c);
  return s;
}

std::string CenterStr(const std::string& s, int n) {
  if (n <= 0 || s.size() >= static_cast<std::size_t>(n) || s.size() == 255) return s;
  std::string out(static_cast<std::size_t>(n), ' ');
  // An odd blank goes to the right: "abc" in 8 starts at (8 - 3) / 2 = 2, with three blanks behind
  // it.
  out.replace((n - s.size()) / 2, s.size(), s);
  return out;
}

std::string CutTo(std::string s, int n) {
  if (n > 0 && s.size() > static_cast<std::size_t>(n)) s.resize(n);
  return s;
}

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";
}  // namespace

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // end > pos keeps the look back inside the current line; for a text that begins with LF, end -
    // 1 would lie before its start.
    std::size_t cut = end > pos && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(pos, cut - pos));
    pos = end + 1;
  }
  return lines;
}

std::string HexByte(std::uint8_t b) { return {HexDigits[b >> 4], HexDigits[b & 15]}; }

std::string HexLong(std::uint32_t v) {
  std::string s(8, '0');
  // Filled from the last digit backwards, as each step takes the lowest four bits and shifts them
  // out.
  for (int i = 7; i >= 0; --i, v >>= 4) s[i] = HexDigits[v & 15];
  return s;
}

std::uint8_t HexToByte(const std::string& text, bool* valid) {
  if (valid) *valid = false;
  if (text.empty() || text.size() > 2) return 0;
  std::string s = text.size() == 1 ? "0" + text : text;
  int hi = HexValue(s[0]), lo = HexValue(s[1]);
  if (hi < 0 || lo < 0) return 0;
  if (valid) *valid = true;
  return static_cast<std::uint8_t>(hi * 16 + lo);
}

// high holds the first digit of a pair until the second arrives, and is -1 in between. "4D 5A"
// gives two bytes, "4 D" fails at the blank, and "4D5" fails at the end because 5 is still
// waiting. After a failure bytes may hold the pairs read so far.
bool HexBytes(const std::string& text, std::string& bytes) {
  bytes.clear();
  int high = -1;
  for (char c : text) {
    if (c == ' ') {
      if (high >= 0) return false;  // a blank only between pairs
      continue;
    }
    int v = HexValue(UpCaseChar(c));
    if (v < 0) return false;
    if (high < 0) {
      high = v;
    } else {
      bytes += static_cast<char>(high << 4 | v);
      high = -1;
    }
  }
  return high < 0 && !bytes.empty();
}

namespace {
// Tries every offset in turn and lets same decide whether two bytes match. The length test comes
// first, so the loop can rely on a pattern that is not empty and fits the buffer.
template <typename Same>
long Search(const void* buffer, std::size_t bufferLen, const void* pattern, std::size_t patternLen,
            Same same) {
  if (patternLen == 0 || patternLen > bufferLen) return -1;
  auto* buf = static_cast<const unsigned char*>(buffer);
  auto* pat = static_cast<const unsigned char*>(pattern);
  for (std::size_t at = 0; at + patternLen <= bufferLen; ++at) {
    std::size_t i = 0;
    while (i < patternLen && same(buf[at + i], pat[i])) ++i;
    if (i == patternLen) return static_cast<long>(at);
  }
  return -1;
}
}  // namespace

long SearchBytes(const void* buffer, std::size_t bufferLen, const void* pattern,
                 std::size_t patternLen) {
  if (patternLen == 0 || patternLen > bufferLen) return -1;
  auto* buf = static_cast<const unsigned char*>(buffer);
  auto* pat = static_cast<const unsigned char*>(pattern);
  // memchr for the first byte, then a compare: the editor searches whole files.
  const unsigned char* end = buf + (bufferLen - patternLen) + 1;
  // end is one past the last offset where the pattern still fits: 10 bytes and a pattern of 3 give
  // end at 8, so the last start is 7 and memcmp stays inside the buffer.
  for (const unsigned char* p = buf; p < end;) {
    auto* hit = static_cast<const unsigned char*>(std::memchr(p, pat[0], end - p));
    if (!hit) return -1;
    if (std::memcmp(hit, pat, patternLen) == 0) return static_cast<long>(hit - buf);
    // Go on one byte after the hit, not a whole pattern further, or overlapping starts would be
    // missed: "aab" in "aaab" fails at 0 and matches at 1.
    p = hit + 1;
  }
  return -1;
}

long SearchBytesNoCase(const void* buffer, std::size_t bufferLen, const void* pattern,
                       std::size_t patternLen) {
  return Search(buffer, bufferLen, pattern, patternLen, [](unsigned char a, unsigned char b) {
    return UpCaseChar(static_cast<char>(a)) == UpCaseChar(static_cast<char>(b));
  });
}

bool SameBytes(const void* a, const void* b, std::size_t len) {
  // With len 0 memcmp is not called, so the pointers may then be null.
  return len == 0 || std::memcmp(a, b, len) == 0;
}
