// The engine's own cases: arithmetic with its rounding and range, reading
// and writing text, the integer conversions. Where bc or python's decimal
// module give another answer, the difference is checked against the real
// tool in BcdOracles below, with the reason.
#include <gtest/gtest.h>

#include "bcd_support.h"

namespace {

std::string Ones(char digit, int count) {
  return std::string(static_cast<std::size_t>(count), digit);
}

// One calculation as text: Num reads the operands and the expected value, and why goes into the
// failure message.
struct ArithCase {
  const char* a;
  char op;
  const char* b;
  const char* expected;  // "ERR" for overflow
  const char* why;
};

// Any sign other than +, - and * divides. An error is not returned: it shows in the global
// CalcError, which the caller clears before and reads after.
BcdReal Apply(const BcdReal& x, char op, const BcdReal& y) {
  BcdReal r = BcdZero();
  switch (op) {
    case '+': BcdAdd(x, y, r); break;
    case '-': BcdSub(x, y, r); break;
    case '*': BcdMul(x, y, r); break;
    default: BcdDiv(x, y, r); break;
  }
  return r;
}

TEST(BcdArith, Cases) {
  const std::string nines18 = "0." + Ones('9', 18);
  // The 1E63 rows show the order of the steps in a division. For 0.5 the exponents give 63 - (-1)
  // = 64, stored as 128 and out of range, before the adjustment could bring it down to 63. For 2
  // they give 63, which passes, and the adjustment then makes 5E62.
  const ArithCase cases[] = {
      {"0.1", '+', "0.2", "0.3", "decimal fractions are exact"},
      {"10000000000000000000", '+', "1", "1E19", "exponents 19 apart: the 1 is dropped"},
      {"1000000000000000000", '+', "5", "1000000000000000010",
       "the 5 is the guard digit and rounds up"},
      {"999999999999999999", '+', "1", "1000000000000000000", "carry out of the top digit"},
      {"99", '*', "99", "9801", ""},
      {"-3", '*', "4", "-12", "signs"},
      {"-3", '*', "-4", "12", ""},
      {"1.5", '-', "1.5", "0", "equal magnitudes cancel"},
      {"0", '-', "7", "-7", "a zero left operand gives the negated right one"},
      {"7", '-', "0", "7", ""},
      {"1", '/', "4", "0.25", ""},
      {"-1", '/', "8", "-0.125", ""},
      {"0", '/', "8", "0", ""},
      {"8", '/', "0", "ERR", "a zero divisor"},
      {"9E63", '*', "10", "ERR", "exponent 128"},
      {"9E63", '+', "9E63", "ERR", "carry into exponent 128"},
      {"1E-63", '/', "10", "0", "underflow is zero, not an error"},
      {"1E-60", '*', "1E-10", "0", ""},
      {"1E63", '/', "0.5", "ERR", "exponent tested before the adjustment"},
      {"1E63", '/', "0.1", "ERR", ""},
      {"1E63", '/', "2", "5E62", ""},
  };
  for (const auto& c : cases) {
    // Cleared for each row, so that an error from one is not taken for an error of the next.
    CalcError = false;
    BcdReal r = Apply(Num(c.a), c.op, Num(c.b));
    std::string label = std::string(c.a) + " " + c.op + " " + c.b + " (" + c.why + ")";
    if (std::string(c.expected) == "ERR") {
      EXPECT_TRUE(CalcError) << label;
    } else {
      EXPECT_FALSE(CalcError) << label;
      // Compares the numbers and not their text, so "1E19" may stand for the sum in the table.
      EXPECT_TRUE(BcdEqual(r, Num(c.expected))) << label << ": got " << BcdToModel(r);
    }
  }
  // The flag is global; the last rows must not leave it set for what follows.
  CalcError = false;

  // 1 / 3 * 3 keeps the 18 nines; 999999999999999999 + 1 is 10^18 with e = 82.
  BcdReal third = Apply(Num("1"), '/', Num("3"));
  // The third is 0.333333333333333333, so three times it is 0.999999999999999999 and not 1.
  EXPECT_TRUE(BcdEqual(Apply(third, '*', Num("3")), Num(nines18)));
  // The model form is sign, exponent byte and 18 digits. The byte is 64 for a number from 1 up to
  // 10, so 10^18 has 64 + 18 = 82.
  EXPECT_EQ(BcdToModel(Apply(Num(Ones('9', 18)), '+', Num("1"))), "+:82:100000000000000000");
  // Reading the number must give the same form as reaching it by a carry.
  EXPECT_EQ(BcdToModel(Num("1000000000000000000")), "+:82:100000000000000000");
}

TEST(BcdArith, ZeroHasNoSignAndStaleDigitsDoNotCount) {
  BcdReal stale = Num("123");
  stale.Bytes[0] = 0;  // zero, with the digits of 123 left behind
  BcdReal negativeZero = Num("-0");
  EXPECT_TRUE(BcdIsZero(negativeZero));
  EXPECT_FALSE(BcdIsNegative(negativeZero));
  EXPECT_TRUE(BcdEqual(stale, BcdZero()));
  EXPECT_TRUE(BcdEqual(BcdZero(), negativeZero));
  EXPECT_FALSE(BcdEqual(Num("1"), Num("-1")));
  // These two have the same digits and differ in the exponent alone.
  EXPECT_FALSE(BcdEqual(Num("1"), Num("10")));
  BcdReal r;
  // The digits left behind must not enter the sum: the result is 2, as if the operand were a plain
  // zero.
  BcdAdd(stale, Num("2"), r);
  EXPECT_TRUE(BcdEqual(r, Num("2")));
  BcdMul(stale, Num("2"), r);
  EXPECT_TRUE(BcdIsZero(r));
  // The constant zero is ten zero bytes, and 1 is 40h then 10h in byte 9.
  for (std::uint8_t byte : BcdZero().Bytes) EXPECT_EQ(byte, 0);
  BcdReal one = Num("1");
  // 40h is 64, the exponent byte of a number from 1 up to 10. The leading digit sits in the high
  // half of byte 9, so the digits run downwards from there.
  EXPECT_EQ(one.Bytes[0], 0x40);
  EXPECT_EQ(one.Bytes[9], 0x10);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(one.Bytes[i], 0) << i;
}

// Positions count from 1 and include leading spaces. Text that ends too early, or an exponent out
// of range, is reported one past the end: "-" gives 2 and "1E65" gives 5.
struct ValCase {
  const char* text;
  int position;       // expected error position, 0 = success
  const char* value;  // model form of the value read, on success
};

TEST(BcdText, ValReadsAndReportsTheFirstUnusableCharacter) {
  // The limits follow from the exponent byte, 64 plus the power of ten. 1E63 gives 127, the
  // largest; 1E-63 gives 1, the smallest; 1E-64 gives 0, which reads as zero without an error, and
  // 1E-65 is refused.
  const ValCase cases[] = {
      {"  12.5e1x", 9, ""},
      {".5", 1, ""},
      {"1E-64", 0, "0"},
      {"1E-63", 0, "+:1:100000000000000000"},
      {"1E-65", 6, ""},
      {"1E65", 5, ""},
      {"1E63", 0, "+:127:100000000000000000"},
      {"1E65536", 8, ""},  // the exponent must not wrap to 0
      {"1E-65536", 9, ""},
      {"", 1, ""},
      {"   ", 4, ""},
      {"-", 2, ""},
      {"+x", 2, ""},
      {"1e", 3, ""},
      {"1e+", 4, ""},
      {"1 ", 2, ""},
      {"5.", 0, "+:64:500000000000000000"},
      {"-0", 0, "0"},
      {"0.000", 0, "0"},
      {"0E99", 0, "0"},  // all digits zero: zero whatever the exponent
      {"  -12.5e1", 0, "-:66:125000000000000000"},
      {"0.0012", 0, "+:61:120000000000000000"},
      {"00012", 0, "+:65:120000000000000000"},
      {"1.5E+2", 0, "+:66:150000000000000000"},
      {"123456789012345678999", 0, "+:84:123456789012345678"},  // dropped, not rounded
      {"0.1234567890123456789", 0, "+:63:123456789012345678"},
  };
  for (const auto& c : cases) {
    // Starts at 7, a value that no row expects, so a read that reports success without storing
    // anything is caught.
    BcdReal x = Num("7");
    EXPECT_EQ(BcdVal(c.text, x), c.position) << '"' << c.text << '"';
    // After an error the test makes no demand on what x holds.
    if (c.position == 0) {
      EXPECT_EQ(BcdToModel(x), c.value) << '"' << c.text << '"';
    }
  }
  // Only the first 127 characters are looked at.
  BcdReal x;
  // The 5 is character 127, so the text after it is not reached and causes no error.
  EXPECT_EQ(BcdVal(std::string(126, ' ') + "5" + "junk", x), 0);
  // Just 127 of the 200 spaces are seen, so the missing number is reported at 128.
  EXPECT_EQ(BcdVal(std::string(200, ' '), x), 128);
  // 64 digits give the exponent byte 64 + 63 = 127, the last that fits. One digit more is refused,
  // at 66, one past its end.
  EXPECT_EQ(BcdVal(std::string(64, '9'), x), 0);
  EXPECT_EQ(BcdToModel(x), "+:127:" + Ones('9', 18));
  EXPECT_EQ(BcdVal(std::string(65, '9'), x), 66);
  // The same limit at the small end: the 1 stands in the 63rd decimal place, so the byte is 64 -
  // 63 = 1.
  EXPECT_EQ(BcdVal("0." + std::string(62, '0') + "1", x), 0);
  EXPECT_EQ(BcdToModel(x), "+:1:100000000000000000");
}

// width is the least length, filled with spaces on the left; decimals is the number of digits
// after the point.
struct FixedCase {
  const char* value;
  int width, decimals;
  const char* expected;
};

TEST(BcdText, StrFixedRoundsHalfUpAndAligns) {
  // Rounding works on the size of the number, so -999.995 goes to -1000.00, and a carry may add a
  // digit, as 0.96 to 1.0. A negative number that rounds to nothing keeps its sign: -0.004 gives
  // -0.00.
  const FixedCase cases[] = {
      {"-1234.5678", 12, 2, "    -1234.57"},
      {"0.05", 0, 3, "0.050"},
      {"1E20", 0, 0, "100000000000000000000"},
      {"0.96", 0, 1, "1.0"},
      {"0.6", 0, 0, "1"},
      {"0.4", 0, 0, "0"},
      {"-0.004", 0, 2, "-0.00"},
      {"0", 0, 2, "0.00"},
      {"0", 3, 0, "  0"},
      {"-999.995", 0, 2, "-1000.00"},
      {"123.456", 2, 1, "123.5"},  // never cut to the width
      {"0.123456789012345678", 0, 20, "0.12345678901234567800"},
      {"1E-20", 0, 19, "0.0000000000000000000"},
      {"5E-20", 0, 19, "0.0000000000000000001"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fixed(Num(c.value), c.width, c.decimals), c.expected)
        << c.value << " " << c.width << " " << c.decimals;
  // In full this would be 61 digits, the point and 255 decimals, 317 characters; the result ends
  // at 255. The front is what remains: the 1, its 60 zeros and the point fill the first 62.
  std::string longText = Fixed(Num("1E60"), 0, 255);
  EXPECT_EQ(longText.size(), 255u);
  EXPECT_EQ(longText.substr(0, 62), "1" + std::string(60, '0') + ".");
  // The largest width tested is reached exactly, 254 spaces and the digit.
  EXPECT_EQ(Fixed(Num("1"), 255, 0), std::string(254, ' ') + "1");
}

TEST(BcdLong, FromLongAndTruncBounds) {
  // The smallest integer is written as -2147483647 - 1 because 2147483648 does not fit an int
  // before the minus is applied.
  struct {
    std::int32_t n;
    const char* model;
  } from[] = {
      {0, "0"},
      {1, "+:64:100000000000000000"},
      {-2147483647 - 1, "-:73:214748364800000000"},
      {2147483647, "+:73:214748364700000000"},
      {-10, "-:65:100000000000000000"},
  };
  for (const auto& c : from) {
    BcdReal x;
    BcdFromLong(c.n, x);
    EXPECT_EQ(BcdToModel(x), c.model) << c.n;
  }

  // The fraction is cut towards zero, so -7.9 gives -7. The range is the same on both sides:
  // -2147483648 is an error here although BcdFromLong accepts it.
  struct {
    const char* value;
    std::int32_t expected;
    bool error;
  } trunc[] = {
      {"-7.9", -7, false},
      {"7.9", 7, false},
      {"0.99", 0, false},
      {"0", 0, false},
      {"2147483647", 2147483647, false},
      {"-2147483647", -2147483647, false},
      {"2147483647.9", 2147483647, false},
      {"2147483648", 0, true},
      {"-2147483648", 0, true},
      {"1E30", 0, true},
      {"1E-30", 0, false},
  };
  for (const auto& c : trunc) {
    CalcError = false;
    // No row expects 12345, so a conversion that succeeds without storing its result shows up.
    std::int32_t n = 12345;
    BcdTrunc(Num(c.value), n);
    EXPECT_EQ(CalcError, c.error) << c.value;
    // After an error n is not looked at.
    if (!c.error) {
      EXPECT_EQ(n, c.expected) << c.value;
    }
  }
  CalcError = false;
}

// Where the engine, python's decimal (18 digits, half up) and bc disagree.
// Each row is checked against the real tools, so the table stays true.
struct OracleRow {
  const char* a;
  char op;
  const char* b;
  const char* engine;   // "ERR" for overflow
  const char* python;   // python decimal, prec 18, ROUND_HALF_UP
  // Scale is the number of decimals bc keeps in a quotient. It is 18 for 2/3 and 17 for 5/3, so
  // that both show 18 significant digits.
  const char* bcScale;  // bc's scale for the row
  const char* bc;       // bc's answer
  const char* reason;
};

TEST(BcdOracles, DifferencesFromPythonAndBcAreTheDesignedOnes) {
  // The first row in numbers: 1 has digits down to 10^-17 and the guard digit adds 10^-18. Of
  // 0.0000000000000000019 just the 1 at 10^-18 is kept, which leaves 0.999999999999999999. The
  // exact 0.9999999999999999981 rounds to ...998 in python.
  const OracleRow rows[] = {
      {"1", '-', "0.0000000000000000019", "0.999999999999999999", "0.999999999999999998", "19",
       ".9999999999999999981",
       "one guard digit, no sticky digit: the 9 below it is lost before rounding"},
      {"2", '/', "3", "0.666666666666666666", "0.666666666666666667", "18", ".666666666666666666",
       "a quotient whose first digit is 0 is truncated (bc truncates as well)"},
      {"5", '/', "3", "1.66666666666666667", "1.66666666666666667", "17", "1.66666666666666666",
       "otherwise quotients round half up (bc still truncates)"},
      {"1000000000000000000", '+', "5", "1000000000000000010", "1.00000000000000001E+18", "0",
       "1000000000000000005", "18 digits: bc is exact"},
      {"1000000000000000000000000000000000000000000000000000000000000000", '/', "0.5", "ERR",
       "2.00000000000000000E+63", "0",
       "2000000000000000000000000000000000000000000000000000000000000000",
       "the quotient's exponent is tested before its rounding adjustment"},
  };
  for (const auto& r : rows) {
    std::string label = std::string(r.a) + " " + r.op + " " + r.b + ": " + r.reason;
    CalcError = false;
    BcdReal got = Apply(Num(r.a), r.op, Num(r.b));
    if (std::string(r.engine) == "ERR")
      EXPECT_TRUE(CalcError) << label;
    else
      EXPECT_TRUE(BcdEqual(got, Num(r.engine))) << label << ": got " << BcdToModel(got);
    // The row's verdict is in by now; the flag is cleared for the next one.
    CalcError = false;

    // The method names of python's Context, with division for any other sign, as in Apply.
    const char* pyOp = r.op == '+'   ? "add"
                       : r.op == '-' ? "subtract"
                       : r.op == '*' ? "multiply"
                                     : "divide";
    // Asks the real python3, which must be installed, as bc must be for the next check. Both print
    // a line end, so one is added to the expected text.
    std::string python = CommandOutput(
        std::string(
            "python3 -c \"from decimal import *; c = Context(prec=18, rounding=ROUND_HALF_UP); "
            "print(c.") +
        pyOp + "(Decimal('" + r.a + "'), Decimal('" + r.b + "')))\"");
    EXPECT_EQ(python, std::string(r.python) + "\n") << label;

    // BC_LINE_LENGTH=0 keeps bc from breaking a long result, such as the 64 digits of the last
    // row, over two lines.
    std::string bc = CommandOutput(std::string("echo 'scale=") + r.bcScale + "; " + r.a + " " +
                                   r.op + " " + r.b + "' | BC_LINE_LENGTH=0 bc");
    EXPECT_EQ(bc, std::string(r.bc) + "\n") << label;
  }
  // Reading drops digits beyond the 18th; python's context rounds them.
  EXPECT_EQ(BcdToModel(Num("0.1234567890123456789")), "+:63:123456789012345678");
  EXPECT_EQ(CommandOutput("python3 -c \"from decimal import *; "
                          "print(Context(prec=18, "
                          "rounding=ROUND_HALF_UP).create_decimal('0.1234567890123456789'))\""),
            "0.123456789012345679\n");
}

}  // namespace
