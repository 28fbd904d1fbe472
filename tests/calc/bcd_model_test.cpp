// The four operations against an independent model on python's decimal
// module (bcd_model.py), on random operand pairs: mixed signs and exponents,
// cancellation, runs of nines, ties, and results at the edges of the range.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "bcd_support.h"

namespace {

TEST(BcdModel, RandomPairsAgreeWithPythonDecimal) {
  const std::string script = std::string(TAV_SOURCE_DIR) + "/tests/calc/bcd_model.py";
  const std::string out = CommandOutput("python3 '" + script + "' 100000 20261222");
  ASSERT_FALSE(out.empty()) << "python3 could not run " << script;

  std::istringstream lines(out);
  std::string op, a, b, expected;
  std::map<std::string, int> checked, failed;
  while (lines >> op >> a >> b >> expected) {
    BcdReal x = BcdFromModel(a), y = BcdFromModel(b), r = BcdZero();
    CalcError = false;
    switch (op[0]) {
      case '+': BcdAdd(x, y, r); break;
      case '-': BcdSub(x, y, r); break;
      case '*': BcdMul(x, y, r); break;
      default: BcdDiv(x, y, r); break;
    }
    std::string got = CalcError ? "ERR" : BcdToModel(r);
    ++checked[op];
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
