/*
 * Checks the conversion between code page 437 bytes and UTF-8 in both directions. The tests go
 * from a round trip over the single bytes, through a table of fixed pairs and text with no
 * equivalent, to a comparison of the upper half with Python's codec. That last test starts an
 * external process and is skipped if the process gives no result.
 */
#include "platform/screen/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tv;

TEST(Cp437, EveryByteHasItsOwnGlyphAndComesBack) {
  for (int b = 1; b < 256; ++b) {
    char32_t g = Cp437ToUnicode(static_cast<uint8_t>(b));
    // Below 20h only the string round trip further down is checked, not the reverse lookup of the
    // single code point.
    if (b >= 0x20) {
      EXPECT_EQ(UnicodeToCp437(g), b) << std::hex << b;
    }
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << std::hex << b;
  }
}

TEST(Cp437, GlyphsTheSystemDrawsWith) {
  struct {
    uint8_t byte;
    const char* utf8;
  } cases[] = {
      {0xB3, "│"}, {0xF0, "≡"}, {0xFE, "■"}, {0xC4, "─"}, {0xCD, "═"}, {0xC9, "╔"},
      {0xBB, "╗"}, {0xC8, "╚"}, {0xBC, "╝"}, {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"},
      {0xD9, "┘"}, {0xC3, "├"}, {0xB4, "┤"}, {0xD5, "╒"}, {0xB8, "╕"}, {0xD4, "╘"},
      {0xBE, "╛"}, {0xB0, "░"}, {0xB1, "▒"}, {0xB2, "▓"}, {0xDB, "█"}, {0xDC, "▄"},
      {0xDF, "▀"}, {0x10, "►"}, {0x11, "◄"}, {0x18, "↑"}, {0x19, "↓"}, {0x1E, "▲"},
      {0x1F, "▼"}, {0xF6, "÷"}, {0x12, "↕"}, {0x07, "•"}, {0x82, "é"}, {0xE1, "ß"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
}

TEST(Cp437, TextWithoutAGlyphBecomesQuestionMarks) {
  // The literal is split because b is a hex digit: "\xEEb" would be read as one escape.
  EXPECT_EQ(Utf8ToCp437("a€b"), std::string("a\xEE"
                                            "b"));  // the euro looks like epsilon
  EXPECT_EQ(Utf8ToCp437("a中b"), "a?b");
  // Each undecodable byte gives a question mark of its own, so two bytes give two.
  EXPECT_EQ(Utf8ToCp437("\xff\xfe"), "??");    // not UTF-8 at all
  EXPECT_EQ(Utf8ToCp437("x\xe2\x89"), "x??");  // cut short
}

TEST(Cp437, AgreesWithPythonsCodec) {
  // python's cp437 codec maps 80h-FFh as the PC does; compare the whole half.
  std::string high;
  for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
  std::string cmd =
      "python3 -c \"import sys; "
      "sys.stdout.buffer.write(bytes(range(128,256)).decode('cp437').encode('utf-8'))\"";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) GTEST_SKIP() << "python3 not available";
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // popen succeeds whenever the shell starts, so a missing python3 shows only here, as a nonzero
  // exit status or empty output.
  if (pclose(p) != 0 || out.empty()) GTEST_SKIP() << "python3 not available";
  // Python maps FFh to U+00A0 as we do.
  EXPECT_EQ(Cp437ToUtf8(high), out);
}

}  // namespace
