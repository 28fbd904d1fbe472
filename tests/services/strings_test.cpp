// String, hexadecimal and byte-search routines.
#include "services/strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Strings, CaseOnlyForAToZ) {
  EXPECT_EQ(UpperStr("abc xyz 09 {}"), "ABC XYZ 09 {}");
  // Code page 437 letters such as 0x84 (a with diaeresis) stay as they are.
  EXPECT_EQ(UpperStr(std::string("\x84\x81z", 3)), std::string("\x84\x81Z", 3));
  // The backquote and the brace are the characters just before a and just after z, so a range
  // check that is off by one fails here.
  EXPECT_EQ(UpCaseChar('q'), 'Q');
  EXPECT_EQ(UpCaseChar('`'), '`');
  EXPECT_EQ(UpCaseChar('{'), '{');
}

// Padding never shortens a text, and a count of zero or less adds nothing. CutTo takes 0 as no
// limit, and CenterStr stops at 255 characters: a text already that long gets no blanks even for a
// width of 300.
TEST(Strings, PaddingStrippingCentring) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {Replicate('*', 3), "***"},
      {Replicate('*', 0), ""},
      {Replicate('*', -2), ""},
      {StripLeading("  a b  "), "a b  "},
      {StripTrailing("  a b  "), "  a b"},
      {StripLeading("0007", '0'), "7"},
      {StripLeading("000", '0'), ""},
      {StripTrailing("\\\\", '\\'), ""},
      {PadLeft("7", 3, '0'), "007"},
      {PadLeft("1234", 3, '0'), "1234"},
      {PadRight("ab", 4), "ab  "},
      {PadRight("ab", -1), "ab"},
      {CenterStr("ab", 6), "  ab  "},
      {CenterStr("ab", 5), " ab  "},  // (5 - 2) div 2 blanks in front
      {CenterStr("abc", 3), "abc"},
      {CenterStr("abcd", 2), "abcd"},
      {CenterStr(std::string(255, 'x'), 300), std::string(255, 'x')},
      {CutTo("abcdef", 4), "abcd"},
      {CutTo("ab", 4), "ab"},
      {CutTo("ab", 0), "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// A line feed ends a line rather than separating two, so a final one adds no empty line: "a\n\n"
// gives "a" and "". A CR is dropped just before a line feed or at the end of the text, and stays
// anywhere else.
TEST(Strings, SplitLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
      {"\r\n", {""}},
      {"a\r\r\nb\r", {"a\r", "b"}},  // only the CR next to the end goes
      {"a\rb", {"a\rb"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// HexToByte takes one or two digits, upper case only. Bad text gives 0, the same value as "00", so
// only the flag tells them apart.
TEST(Strings, Hexadecimal) {
  EXPECT_EQ(HexByte(0x00), "00");
  EXPECT_EQ(HexByte(0xAF), "AF");
  EXPECT_EQ(HexLong(0x0012ABCDu), "0012ABCD");
  EXPECT_EQ(HexLong(0xFFFFFFFFu), "FFFFFFFF");
  struct Case {
    const char* text;
    int value;
    bool valid;
  } cases[] = {
      {"FF", 255, true}, {"0A", 10, true}, {"A", 10, true}, {"7", 7, true},    {"00", 0, true},
      {"ff", 0, false},  {"G1", 0, false}, {"", 0, false},  {"100", 0, false}, {" A", 0, false},
  };
  for (const Case& c : cases) {
    bool valid = !c.valid;
    EXPECT_EQ(HexToByte(c.text, &valid), c.value) << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would never end.
  for (int b = 0; b < 256; ++b) EXPECT_EQ(HexToByte(HexByte(static_cast<std::uint8_t>(b))), b);
}

TEST(Strings, SearchBytes) {
  const std::string buf = "Hello, hello WORLD\0tail";
  // The explicit length keeps the text after the first NUL, which a plain literal would lose.
  std::string withNul("ab\0cd\0ef", 8);
  struct Case {
    std::string buffer, pattern;
    // Offsets count from 0 and name the first match, with -1 for none. "hello" is at 7 exactly,
    // but at 0 when case is ignored, because "Hello" comes first. In "aaab" the search for "aab"
    // must try offset 1 again after failing on the third byte.
    long exact, noCase;
  } cases[] = {
      {"Hello, hello WORLD", "hello", 7, 0},
      {"Hello, hello WORLD", "world", -1, 13},
      {"Hello, hello WORLD", "D", 17, 17},
      {"Hello, hello WORLD", "", -1, -1},  // empty pattern
      {"abc", "abcd", -1, -1},             // longer than the buffer
      {"abc", "abc", 0, 0},
      {withNul, std::string("\0ef", 3), 5, 5},  // bytes, not C strings
      {"aaab", "aab", 1, 1},
      {std::string("\x84x", 2), std::string("\x8EX", 2), -1, -1},  // no case for 437 letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SearchBytes(c.buffer.data(), c.buffer.size(), c.pattern.data(), c.pattern.size()),
              c.exact)
        << c.buffer << " / " << c.pattern;
    EXPECT_EQ(
        SearchBytesNoCase(c.buffer.data(), c.buffer.size(), c.pattern.data(), c.pattern.size()),
        c.noCase)
        << c.buffer << " / " << c.pattern;
  }
  // A pattern at the very end of a buffer, and a near miss there.
  std::string big(10000, 'x');
  big += "needle";
  EXPECT_EQ(SearchBytes(big.data(), big.size(), "needle", 6), 10000);
  // The last "e" is still in memory just past the given size, so a search that reads one byte too
  // far would wrongly report 10000.
  EXPECT_EQ(SearchBytes(big.data(), big.size() - 1, "needle", 6), -1);
  EXPECT_TRUE(SameBytes("abc", "abd", 2));
  EXPECT_FALSE(SameBytes("abc", "abd", 3));
  // With a count of 0 nothing is compared, so null pointers must be accepted and count as equal.
  EXPECT_TRUE(SameBytes(nullptr, nullptr, 0));
}

}  // namespace
