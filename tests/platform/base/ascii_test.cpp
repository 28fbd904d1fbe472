/*
 * Runs tables of strings through the case and trimming helpers, checking that bytes outside the
 * named letters or set come back unchanged.
 */
#include "platform/base/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(Ascii, UpperCaseTouchesOnlyAToZ) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"autoexec.bat", "AUTOEXEC.BAT"},
      {"C:\\Tav\\x_1", "C:\\TAV\\X_1"},
      {"\x84\x94\x81", "\x84\x94\x81"},  // code page 437 umlauts have no upper case here
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(base::UpperCase(c.in), c.out) << c.in;
  EXPECT_TRUE(base::EqualNoCase("Tav.Cfg", "TAV.CFG"));
  EXPECT_FALSE(base::EqualNoCase("TAV.CFG", "TAV.CF"));
  // In code page 437 these are the small and the capital a umlaut; comparing without case folds no
  // further than A to Z.
  EXPECT_FALSE(base::EqualNoCase("\x84", "\x8E"));
}

TEST(Ascii, TrimTakesOnlyTheSetAsked) {
  struct Case {
    const char* in;
    std::string_view set;
    const char* out;
  } cases[] = {
      {" \tECHO hi \t", base::Blanks, "ECHO hi"},
      {"ECHO hi\r", base::Blanks, "ECHO hi\r"},  // a batch line keeps a stray CR
      {" C=/dos\r\n", base::WhiteSpace, "C=/dos"},
      {" \t ", base::Blanks, ""},
      {"", base::WhiteSpace, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(base::Trim(c.in, c.set), c.out) << c.in;
  // Called without a set, each one strips spaces from its own side only.
  EXPECT_EQ(base::TrimLeft("  x  "), "x  ");
  EXPECT_EQ(base::TrimRight("  x  "), "  x");
}

}  // namespace
