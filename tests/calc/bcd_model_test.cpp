// The four operations against an independent model on python's decimal
// module (bcd_model.py), on random operand pairs: mixed signs and exponents,
// cancellation, runs of nines, ties, and results at the edges of the range.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "bcd_support.h"

namespace {

// Takes the model's output word by word, runs the same case through the BCD routines and compares
// the two answers as text. BcdFromModel and BcdToModel carry operands and results across, and a
// raised CalcError or a nonzero BcdVal position becomes an "ERR" word. Failures are only counted
// inside the loops; the totals checked at the end also catch output that stops early.
TEST(BcdModel, RandomPairsAgreeWithPythonDecimal) {
  const std::string script = std::string(TAV_SOURCE_DIR) + "/tests/calc/bcd_model.py";
  const std::string out = CommandOutput("python3 '" + script + "' 100000 20261222");
  ASSERT_FALSE(out.empty()) << "python3 could not run " << script;

  std::istringstream lines(out);
  std::string op, a, b, expected;
  std::map<std::string, int> checked, failed;
  while (lines >> op >> a >> b >> expected) {
    BcdReal x = BcdFromModel(a), y = BcdFromModel(b), r = BcdZero();
    // Cleared for each pair, so that an ERR left by the pair before cannot be taken for this one's
    // answer.
    CalcError = false;
    switch (op[0]) {
      case '+': BcdAdd(x, y, r); break;
      case '-': BcdSub(x, y, r); break;
      case '*': BcdMul(x, y, r); break;
      default: BcdDiv(x, y, r); break;
    }
    std::string got = CalcError ? "ERR" : BcdToModel(r);
    ++checked[op];
    // The count rises on every mismatch, but only the first five per operator are printed.
    if (got != expected && ++failed[op] <= 5)
      ADD_FAILURE() << a << " " << op << " " << b << ": got " << got << ", model " << expected;
  }
  CalcError = false;
  for (const char* o : {"+", "-", "*", "/"}) {
    EXPECT_EQ(checked[o], 100000) << o;
    EXPECT_EQ(failed[o], 0) << o;
  }
}

}  // namespace

namespace {

// Reading random number texts and writing random values with random
// decimals, against the same model.
TEST(BcdModel, TextConversionsAgreeWithPythonDecimal) {
  const std::string script = std::string(TAV_SOURCE_DIR) + "/tests/calc/bcd_model.py";
  const std::string out = CommandOutput("python3 '" + script + "' 20000 7 text");
  ASSERT_FALSE(out.empty()) << "python3 could not run " << script;
  std::istringstream lines(out);
  std::string kind;
  int checked = 0, failed = 0;
  while (lines >> kind) {
    ++checked;
    if (kind == "V") {
      std::string text, expected;
      lines >> text >> expected;
      // Reading with >> splits at blanks, so a blank inside a number text arrives as an
      // underscore.
      for (char& c : text)
        if (c == '_') c = ' ';
      BcdReal x;
      std::uint16_t position = BcdVal(text, x);
      // The position is part of the compared word: a text refused at 3 must match "ERR3".
      std::string got = position ? "ERR" + std::to_string(position) : BcdToModel(x);
      if (got != expected && ++failed <= 5)
        ADD_FAILURE() << "BcdVal(\"" << text << "\"): got " << got << ", model " << expected;
    } else {
      std::string value, expected;
      int decimals;
      lines >> value >> decimals >> expected;
      std::string got = Fixed(BcdFromModel(value), 0, decimals);
      if (got != expected && ++failed <= 5)
        ADD_FAILURE() << "BcdStrFixed(" << value << ", 0, " << decimals << "): got " << got
                      << ", model " << expected;
    }
  }
  EXPECT_EQ(checked, 40000);
  EXPECT_EQ(failed, 0);
}

}  // namespace
