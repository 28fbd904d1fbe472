// The glyphs of a terminal without Unicode, held against python's reading
// of code page 437 (glyphs_oracle.py): the box pieces by the shape their
// Unicode names give, the letters by their decomposition.
#include "platform/screen/glyphs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/files.h"

namespace {

using tv::TGlyphSet;

TEST(Glyphs, TheSetFollowsTheLocaleUnlessForced) {
  struct Case {
    const char* setting;
    bool utf8;
    TGlyphSet set;
  };
  const Case cases[] = {
      {nullptr, true, TGlyphSet::Unicode},        {nullptr, false, TGlyphSet::LineDrawing},
      {"", false, TGlyphSet::LineDrawing},        {"ascii", true, TGlyphSet::Ascii},
      {"linedraw", true, TGlyphSet::LineDrawing}, {"unicode", false, TGlyphSet::Unicode},
      {"ASCII", true, TGlyphSet::Unicode},  // unknown words leave the choice automatic
  };
  for (const Case& c : cases)
    EXPECT_EQ(tv::ChooseGlyphSet(c.setting, c.utf8), c.set) << (c.setting ? c.setting : "(unset)");
}

TEST(Glyphs, EveryByteHasAPrintableStandInAndTheOracleAgrees) {
  if (!HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
  std::istringstream oracle(RunTool("python3 '" + std::string(TAV_SOURCE_DIR) +
                                    "/tests/platform/screen/glyphs_oracle.py'"));
  int lines = 0, boxes = 0, letters = 0;
  std::string hex, ascii, line;
  while (oracle >> hex >> ascii >> line) {
    auto b = static_cast<uint8_t>(std::stoi(hex, nullptr, 16));
    ++lines;
    char stand = tv::AsciiGlyph(b);
    EXPECT_TRUE(stand >= 0x20 && stand < 0x7F) << hex;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(stand, static_cast<char>(b)) << hex;
    }
    if (ascii != ".") {
      EXPECT_EQ(std::string(1, stand), ascii) << "byte " << hex;
      ++(line != "." ? boxes : letters);
    }
    if (line != ".") {
      EXPECT_EQ(std::string(1, tv::LineDrawingGlyph(b)), line) << "byte " << hex;
    }
  }
  EXPECT_EQ(lines, 256);
  EXPECT_EQ(boxes, 40);    // B3h..DAh
  EXPECT_GE(letters, 34);  // the accented letters, ª º ⁿ among them
  // What the views draw beside the frames: shades, blocks, arrows, marks.
  for (uint8_t b : {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0x18, 0x19, 0x1A, 0x1B, 0x1E, 0x1F, 0x10, 0x11})
    EXPECT_NE(tv::LineDrawingGlyph(b), 0) << int(b);
  EXPECT_EQ(tv::LineDrawingGlyph('A'), 0);
}

}  // namespace
