// Numbers as text: fixed decimals rounded half away from zero on the decimal
// value (checked against python's decimal module), the reading of typed
// numbers, RoundReal and RealsEqual.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dates_oracle.h"
#include "services/numbers.h"
#include "services/real6.h"

namespace {

// FormatReal is expected to round the short decimal form of a double, not its exact binary value.
// 1.005 is stored a little below the half, so rounding the binary value to two decimals would give
// 1.00, while the table wants 1.01.
TEST(Numbers, FormatRealRoundsHalfAwayFromZeroOnTheDecimalValue) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {2.5, 0, 0, "3"},
      {0.125, 0, 2, "0.13"},
      {1.005, 0, 2, "1.01"},               // 1.00499999999999989... as a double
      {RoundToReal(1.005), 0, 2, "1.01"},  // and as a record holds it
      {2.675, 0, 2, "2.68"},
      {-2.5, 0, 0, "-3"},
      {-0.125, 0, 2, "-0.13"},
      {9.995, 0, 2, "10.00"},
      {99.5, 0, 0, "100"},
      {0.05, 0, 1, "0.1"},
      {0.04999, 0, 1, "0.0"},
      {-0.001, 0, 2, "0.00"},  // rounds to zero: no sign
      {0.0, 5, 2, " 0.00"},
      {1234.5678, 10, 2, "   1234.57"},
      {1234.5678, 4, 2, "1234.57"},  // the width is a minimum
      {1.0 / 3, 0, 5, "0.33333"},
      {-1000000.0, 0, 0, "-1000000"},
      {1.0e15, 0, 0, "1000000000000000"},
      {123.0, 0, -2, "123"},  // decimals below 0 count as 0
      {0.1 + 0.2, 0, 17, "0.30000000000000004"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.text) << c.value << " " << c.decimals;
  }
  // The width counts the sign: -42 takes three characters, so two blanks fill it to 5. A number
  // wider than the field is kept whole.
  EXPECT_EQ(FormatInteger(-42, 5), "  -42");
  EXPECT_EQ(FormatInteger(123456, 4), "123456");
}

// Each value goes to a file, the oracle answers with one line per value in the same order, and
// FormatReal must give the same text. The fixed seed makes a mismatch repeatable.
TEST(Numbers, FormatRealMatchesPythonDecimal) {
  std::mt19937_64 rng(99);
  struct Item {
    double value;
    int decimals;
  };
  std::vector<Item> items;
  std::uniform_int_distribution<int> decimals(0, 6), digits(1, 9), scale(-8, 10);
  for (int i = 0; i < 4000; ++i) {
    // Short decimals typed by hand ("12.345"), exactly on and near the
    // rounding half, both as doubles and as the reals records hold.
    long long mantissa = static_cast<long long>(rng() % 2000000) - 1000000;
    // A mantissa of 12345 with three digits gives about 12.345. Few digits and up to six decimals
    // together also cover results padded with zeros.
    double typed = mantissa * std::pow(10.0, -digits(rng));
    items.push_back({typed, decimals(rng)});
    items.push_back({RoundToReal(typed), decimals(rng)});
    // The shift leaves 53 random bits, which ldexp scales below 2^scale, so these items are
    // non-negative, use the full precision of a double and stay under 1,024,000.
    items.push_back(
        {std::ldexp(static_cast<double>(rng() >> 11), scale(rng) - 53) * 1000, decimals(rng)});
  }
  std::string path = std::string(TAV_BINARY_DIR) + "/test_real6_numbers_values.txt";
  {
    // The inner block closes the stream, so the whole file is written out before the oracle opens
    // it.
    std::ofstream out(path);
    char buf[64];
    for (const Item& it : items) {
      // %a writes the double in hexadecimal without loss, so both sides round the very same value.
      std::snprintf(buf, sizeof buf, "%a %d\n", it.value, it.decimals);
      out << buf;
    }
  }
  OraclePipe pipe = RunOracle("fixed '" + path + "'");
  ASSERT_TRUE(pipe);
  std::string line;
  std::size_t i = 0, mismatches = 0;
  for (; i < items.size() && ReadOracleLine(pipe.get(), line); ++i) {
    std::string got = FormatReal(items[i].value, 0, items[i].decimals);
    // The count goes up for each mismatch, but only the first ten are printed.
    if (got != line && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << items[i].value << " (" << std::defaultfloat
                    << items[i].value << ") with " << items[i].decimals << ": " << got << " vs "
                    << line;
    }
  }
  // Without this check an oracle that ended early would pass, since the items it never answered
  // count as no mismatch.
  EXPECT_EQ(i, items.size()) << "the oracle stopped early";
  EXPECT_EQ(mismatches, 0u);
  std::remove(path.c_str());
}

// Blanks are skipped even between digits, and blank text is a valid 0. Too small a number becomes
// a valid 0, but too large a one is an error: 1e39 fits a double yet lies beyond RealMax.
TEST(Numbers, StrToRealTellsBadTextFromZero) {
  struct Case {
    const char* text;
    bool valid;
    double value;
  } cases[] = {
      {"", true, 0},         {"   ", true, 0},    {"0", true, 0},       {"  12.5 ", true, 12.5},
      {"1 000", true, 1000}, {"12.", true, 12},   {".5", true, 0.5},    {"-3", true, -3},
      {"+3", true, 3},       {"1e3", true, 1000}, {"2E-2", true, 0.02}, {"-0.75", true, -0.75},
      {"1e-400", true, 0},   {"abc", false, 0},   {"inf", false, 0},    {"-inf", false, 0},
      {"nan", false, 0},     {"0x10", false, 0},  {"1.2.3", false, 0},  {"1e", false, 0},
      {"-", false, 0},       {"--1", false, 0},   {"1-", false, 0},     {"12a", false, 0},
      {"1e400", false, 0},   {"1e39", false, 0},  {"$10", false, 0},    {"1,5", false, 0},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected flag makes the row fail if StrToReal leaves it
    // unset.
    bool valid = !c.valid;
    EXPECT_EQ(StrToReal(c.text, &valid), c.value) << c.text;
    EXPECT_EQ(valid, c.valid) << "'" << c.text << "'";
  }
  EXPECT_EQ(StrToReal("abc"), 0.0);  // 0 on any error, as callers that do not ask expect
}

TEST(Numbers, RoundRealAndRealsEqual) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  } cases[] = {
      {2.5, 0, 3},   {0.125, 2, 0.13},  {1.005, 2, 1.01},
      {-2.5, 0, -3}, {12.345, 1, 12.3}, {5.004166666, 2, 5.0},
  };
  // The comparison is exact, so RoundReal must return the same double as the literal, such as
  // 0.13, not merely one close to it.
  for (const Case& c : cases) EXPECT_EQ(RoundReal(c.value, c.decimals), c.rounded) << c.value;
  EXPECT_TRUE(RealsEqual(0.1 + 0.2, 0.3));
  // Near 1.0 the tolerance lies between these two rows: a difference of 0.5e-7 is still equal,
  // 2e-7 is not.
  EXPECT_TRUE(RealsEqual(1.0, 1.0 + 0.5e-7));
  EXPECT_FALSE(RealsEqual(1.0, 1.0 + 2e-7));
  EXPECT_FALSE(RealsEqual(-1.0, 1.0));
}

}  // namespace
