/*
 * Checks FormatStr, which fills a printf-like format from a list of typed arguments. A table fixes
 * the exact results for flags, widths and arguments that do not match; further tests cover
 * argument text containing percent signs, the variadic form, and agreement with snprintf.
 */
#include "platform/views/format.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using tv::FormatStr;
using tv::TFormatArgs;

struct FormatCase {
  const char* format;
  // Holds strings and longs, which is why the table writes numbers with an L and turns characters
  // into long.
  TFormatArgs args;
  const char* expected;
};

// The sign counts towards the width, so -42 in %05d becomes -0042. A string given to %d shows as a
// character code, 120 for "x", while a number given to %s shows its digits.
TEST(FormatStr, FormsWidthsAndFlags) {
  const FormatCase cases[] = {
      {"%s in use by %s window",
       {std::string("MAIN.MNU"), std::string("Menu")},
       "MAIN.MNU in use by Menu window"},
      {"Save changes made to %s?", {std::string("New Menu")}, "Save changes made to New Menu?"},
      {"[%-12s]", {std::string("abc")}, "[abc         ]"},
      {"[%12s]", {std::string("abc")}, "[         abc]"},
      {"[%.3s]", {std::string("abcdef")}, "[abc]"},
      {"[%5d]", {42L}, "[   42]"},
      {"[%-5d]", {42L}, "[42   ]"},
      {"[%05d]", {-42L}, "[-0042]"},
      {"[%d]", {-7L}, "[-7]"},
      {"[%x]", {255L}, "[ff]"},
      {"[%04x]", {0x1CL}, "[001c]"},
      {"[%X]", {0xBEEFL}, "[BEEF]"},
      {"[%c%c]", {long{'O'}, long{'K'}}, "[OK]"},
      {"100%%", {}, "100%"},
      {"%s", {}, ""},  // a missing argument is empty
      {"%d", {}, "0"},
      {"%d %s", {std::string("x"), 3L}, "120 3"},  // kinds swapped: each shown as its own kind
      {"%q stays", {1L}, "%q stays"},
      {"tail %", {}, "tail %"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatStr(c.format, c.args), c.expected) << c.format;
}

// Text put in for %s is copied as it is and not scanned again, so its own percent signs survive.
TEST(FormatStr, ArgumentTextIsNeverReadAsAFormat) {
  EXPECT_EQ(FormatStr("%s exists", std::string("%s%d%x%n")), "%s%d%x%n exists");
  EXPECT_EQ(FormatStr("%s", "100%"), "100%");
}

TEST(FormatStr, VariadicFormTakesStringsNumbersAndChars) {
  EXPECT_EQ(FormatStr("%s=%d (%c)", "a", 5, 'z'), "a=5 (z)");
  // An unsigned 16-bit value is widened without a sign; extending one would give more than four f
  // digits.
  EXPECT_EQ(FormatStr("%x", uint16_t{0xFFFF}), "ffff");
}

TEST(FormatStr, NumbersAgreeWithTheCLibrary) {
  // snprintf is the independent oracle for the numeric forms.
  const char* forms[] = {"%d", "%5d", "%-5d", "%05d", "%x", "%04x", "%8X", "%-6x"};
  const long values[] = {0, 1, -1, 42, -42, 99999, 65535, 123456789};
  for (const char* f : forms)
    for (long v : values) {
      std::string form = f;
      char conv = form.back();
      if (v < 0 && (conv == 'x' || conv == 'X'))
        continue;  // hex of a negative is the word's pattern
      // The values are long, and snprintf needs the l to read them properly: "%05d" becomes
      // "%05ld". FormatStr gets the form without it.
      std::string lf = form.substr(0, form.size() - 1) + 'l' + conv;
      char buf[64];
      std::snprintf(buf, sizeof buf, lf.c_str(), v);
      EXPECT_EQ(FormatStr(f, TFormatArgs{v}), buf) << f << " " << v;
    }
}

}  // namespace
