// The calculator's 120-byte block: written field by field, read back the
// same, the saved keyboard state and handler never carried over, and blocks
// that no calculator writes refused.
#include <gtest/gtest.h>

#include "bcd_support.h"
#include "calc/calcdata.h"
#include "platform/stream/stream.h"

namespace {

// Types keys straight into a CalcData, with no window, and checks the bytes it stores. Block turns
// a calculator into its stored form, which the tests compare with fixed offsets, load into a
// second calculator, or spoil one byte at a time. Equal blocks stand for equal stored state, so
// the round trip needs no comparison field by field.
CalcData Typed(const std::string& keys) {
  CalcData c;
  for (char k : keys)
    if (std::uint16_t command = k == '#'   ? std::uint16_t{cmCalcMode}
                                : k == '[' ? std::uint16_t{cmCalcSave}
                                           : CalcKeyCommand(static_cast<std::uint8_t>(k), c.Mode))
      c.Command(command);
  return c;
}

std::vector<std::uint8_t> Block(const CalcData& c) {
  tv::TMemoryStream s;
  c.StoreFields(s);
  return s.Bytes();
}

TEST(CalcStream, BlockLayout) {
  CalcData c = Typed("12.5[*-3");
  c.SavedNumLock = true;  // must never reach the stream
  c.SavedDivideHandler = 0x12345678;
  std::vector<std::uint8_t> b = Block(c);
  ASSERT_EQ(b.size(), 120u);
  EXPECT_EQ(b[0], 0);  // PointEntered
  EXPECT_EQ(b[1], 1);  // EntryNegative
  EXPECT_EQ(b[3], OpMultiply);
  EXPECT_EQ(b[4], ModeDec);
  // The sign is not counted as a digit.
  EXPECT_EQ(b[5], 1);  // DigitCount of "-3"
  // Each text takes 17 bytes, a length and 16 characters, hence the offsets 6, 23, 40 and 57. The
  // literal is split because "\x0412" would be read as one long hex escape.
  EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 6 + 1 + 4), std::string("\x04"
                                                                           "12.5"));  // OperandText
  EXPECT_EQ(std::string(b.begin() + 23, b.begin() + 23 + 3), std::string("\x02-3"));  // EntryText
  EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 40 + 5), std::string("\x04"
                                                                         "12.5"));  // MemoryText
  EXPECT_EQ(b[57], 0);                                                              // ResultText
  BcdReal operand = Num("12.5");
  // Four values of 10 bytes follow the texts, at 74, 84, 94 and 104.
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 74, b.begin() + 84),
            std::vector<std::uint8_t>(operand.Bytes, operand.Bytes + 10));
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 104, b.begin() + 114),
            std::vector<std::uint8_t>(operand.Bytes, operand.Bytes + 10));  // MemoryValue last
  EXPECT_EQ(b[114], EnteringSecond);
  // The tail stays zero although the keyboard state and the handler were both set above.
  for (int i = 115; i < 120; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(CalcStream, RoundTrip) {
  for (const char* keys : {"", "1/3=", "12.5[*-3", "#FFFF+A", "5+12345678901234="}) {
    CalcData c = Typed(keys);
    tv::TMemoryStream s(Block(c));
    CalcData back;
    // Set beforehand, so the check below proves that loading resets it.
    back.SavedNumLock = true;
    ASSERT_TRUE(back.LoadFields(s)) << keys;
    EXPECT_EQ(Block(back), Block(c)) << keys;
    EXPECT_FALSE(back.SavedNumLock) << keys;
    // The loaded calculator goes on as the stored one would.
    c.Command(cmCalcEquals);
    back.Command(cmCalcEquals);
    EXPECT_EQ(back.ResultText, c.ResultText) << keys;
  }
}

TEST(CalcStream, RefusesBadBlocks) {
  const std::vector<std::uint8_t> good = Block(Typed("12.5[*-3"));
  // Byte 74 holds the sign and exponent of the first value, 75 its two lowest digits and 83 its
  // two highest, so 0x05 there makes the top digit 0. Byte 23 is the length of the entry.
  struct {
    std::size_t offset;
    std::uint8_t value;
    const char* why;
  } cases[] = {
      {0, 2, "a flag other than 0 or 1"},
      {3, 5, "no such operator"},
      {4, 2, "no such mode"},
      {6, 17, "a text longer than 16"},
      {74, 0x80, "a signed value with exponent 0"},
      {75, 0x0A, "a digit above 9"},
      {83, 0x05, "a top digit of 0"},
      {114, 4, "no such state"},
      {23, 0, "an empty entry"},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> bad = good;
    bad[c.offset] = c.value;
    tv::TMemoryStream s(bad);
    // The 7 must survive even when the bad byte is as late as 114, so a load may change nothing
    // until the whole block has passed.
    CalcData d = Typed("7");
    EXPECT_FALSE(d.LoadFields(s)) << c.why;
    EXPECT_EQ(d.EntryText, "7") << c.why;  // untouched
  }
  // 100 bytes end in the middle of the third value.
  tv::TMemoryStream shortStream(std::vector<std::uint8_t>(good.begin(), good.begin() + 100));
  CalcData d;
  EXPECT_FALSE(d.LoadFields(shortStream));
}

}  // namespace
