#pragma once
// String, hexadecimal and byte-search routines on code page 437 strings.
// Only the letters a-z have an upper case here; other bytes stay as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

char UpCaseChar(char c);
std::string UpperStr(std::string s);

// n copies of c ("" for n <= 0).
std::string Replicate(char c, int n);
// Remove c from the start / end as long as it is there.
std::string StripLeading(std::string s, char c = ' ');
std::string StripTrailing(std::string s, char c = ' ');
// Add c in front / behind until s is at least n long.
std::string PadLeft(std::string s, int n, char c = ' ');
std::string PadRight(std::string s, int n, char c = ' ');
// s placed in n blanks from position (n - length) div 2 (0-based) when it is
// shorter than n (and not 255 long, the longest stored string); else s.
std::string CenterStr(const std::string& s, int n);
// s cut to its first n characters when n > 0 and s is longer.
std::string CutTo(std::string s, int n);

// The lines of a text: each ends at LF, one CR before it is dropped; a last
// line without LF counts, nothing after a final LF does.
std::vector<std::string> SplitLines(const std::string& text);

// 2 / 8 upper-case hexadecimal digits.
std::string HexByte(std::uint8_t b);
std::string HexLong(std::uint32_t v);
// One or two upper-case hexadecimal digits ("A" is 0Ah); anything else gives
// 0 with *valid = false.
// The value of one upper-case hexadecimal digit, or -1.
int HexValue(char c);
std::uint8_t HexToByte(const std::string& text, bool* valid = nullptr);
// "4D 5A", "4d5a": the bytes of hexadecimal digit pairs (blanks between
// pairs allowed); false for anything else or for no bytes at all.
bool HexBytes(const std::string& text, std::string& bytes);

// 0-based offset of the first occurrence of pattern in buffer, or -1; an empty
// pattern or one longer than the buffer gives -1.
long SearchBytes(const void* buffer, std::size_t bufferLen, const void* pattern,
                 std::size_t patternLen);
// The same comparing after UpCaseChar.
long SearchBytesNoCase(const void* buffer, std::size_t bufferLen, const void* pattern,
                       std::size_t patternLen);
// The two ranges of length len are equal; len 0 gives true.
bool SameBytes(const void* a, const void* b, std::size_t len);
