/*
 * Checks the translation between characters and 16-bit key words, the key ring and the beep
 * counter. A key word has the scan code in its high byte and the character in its low byte, so
 * 0x2D78 is x (78h) on key 2Dh. Ring and counter are shared state, so the tests flush the one and
 * measure the other by difference.
 */
#include "platform/bios/keys.h"

#include <gtest/gtest.h>

#include "platform/bios/beep.h"

namespace {

using namespace bios;

TEST(Keys, AltAndCtrlLetters) {
  struct {
    char letter;
    uint16_t alt;
  } cases[] = {{'A', 0x1E00}, {'C', 0x2E00}, {'D', 0x2000}, {'F', 0x2100},
               {'L', 0x2600}, {'M', 0x3200}, {'S', 0x1F00}, {'T', 0x1400},
               {'X', 0x2D00}, {'0', 0x8100}, {'1', 0x7800}, {'9', 0x8000}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetAltCode(c.letter), c.alt) << c.letter;
    EXPECT_EQ(GetAltCode(static_cast<char>(std::tolower(c.letter))), c.alt) << c.letter;
    EXPECT_EQ(GetAltChar(c.alt), c.letter) << c.letter;
  }
  // Same scan code as Alt+X, 0x2D00, but an Alt word has a zero low byte.
  EXPECT_EQ(GetAltChar(0x2D78), 0);  // plain x is not Alt
  EXPECT_EQ(GetAltChar(kbF1), 0);
  EXPECT_EQ(GetAltCode('#'), 0);
  EXPECT_EQ(GetCtrlChar(kbCtrlF), 'F');
  EXPECT_EQ(GetCtrlChar(kbCtrlL), 'L');
  EXPECT_EQ(GetCtrlChar(kbEnter), 0);  // 0Dh under the Enter key is not Ctrl+M
  EXPECT_EQ(KeyWordOf('x'), 0x2D78);
  EXPECT_EQ(KeyWordOf('\r'), kbEnter);
  EXPECT_EQ(KeyWordOf('+'), 0x0D2B);
  EXPECT_EQ(KeyWordOf('\x05'), kbCtrlE);
}

TEST(Keys, RingHoldsFifteenKeysAndDropsTheRest) {
  KeyRingFlush();
  for (uint16_t i = 0; i < 15; ++i) EXPECT_TRUE(KeyRingPut(static_cast<uint16_t>(0x1E00 + i)));
  EXPECT_FALSE(KeyRingPut(kbEsc));  // full: dropped silently
  uint16_t k;
  for (uint16_t i = 0; i < 15; ++i) {
    ASSERT_TRUE(KeyRingGet(k));
    EXPECT_EQ(k, 0x1E00 + i);
  }
  EXPECT_FALSE(KeyRingGet(k));
  EXPECT_TRUE(KeyRingEmpty());
  // It keeps working across the wrap of its pointers.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(KeyRingPut(static_cast<uint16_t>(round)));
    ASSERT_TRUE(KeyRingGet(k));
    EXPECT_EQ(k, round);
  }
}

TEST(Beep, CountsAndReachesTheSink) {
  // Static, so that the lambda can count without a capture.
  static int sunk = 0;
  uint32_t before = BeepCount();
  SetBeepSink([] { ++sunk; });
  Beep();
  Beep();
  SetBeepSink(nullptr);
  Beep();
  // The third beep comes after the sink is removed: it is still counted, but sunk stays at 2.
  EXPECT_EQ(BeepCount() - before, 3u);
  EXPECT_EQ(sunk, 2);
}

}  // namespace
