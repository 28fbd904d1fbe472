// What the calculator's keys do to its lines, without the window: each case
// types a key sequence and reads operand, entry, result and memory back.
// Keys go through CalcKeyCommand as typed; the buttons without a key are
// written as [ Save, ] Recall, # Mode, ~ F8 and ! F9.
#include "calc/calcdata.h"

#include <gtest/gtest.h>

#include <vector>

#include "bcd_support.h"

namespace {

struct Typed {
  CalcData calc;
  std::vector<std::string> errorsShown;
  Typed() {
    calc.ShowError = [this] { errorsShown.push_back(calc.ResultText); };
  }
  Typed& Keys(const std::string& keys) {
    for (char k : keys) {
      std::uint16_t command = k == '['   ? std::uint16_t{cmCalcSave}
                              : k == ']' ? std::uint16_t{cmCalcRecall}
                              : k == '#' ? std::uint16_t{cmCalcMode}
                              : k == '~' ? CalcKeyCommand(0x4200, calc.Mode)
                              : k == '!' ? CalcKeyCommand(0x4300, calc.Mode)
                              : k == '<' ? CalcKeyCommand(0x0E08, calc.Mode)
                                         : CalcKeyCommand(static_cast<std::uint8_t>(k), calc.Mode);
      if (command) calc.Command(command);
    }
    return *this;
  }
};

struct SequenceCase {
  const char* keys;
  const char* operand;
  const char* entry;
  const char* result;
  const char* memory;
  const char* error;  // the error text shown on the way, "" for none
};

TEST(CalcKeys, Sequences) {
  const SequenceCase cases[] = {
      {"1/3=", "1", "3", "0.33333333333333", "0", ""},
      {"1/3=*3=", "0.33333333333333", "3", "0.99999999999999", "0", ""},
      {"2+3*", "5", "0", "", "0", ""},
      {"2+3*4=", "5", "4", "20", "0", ""},  // no precedence
      {"0.1+0.2=", "0.1", "0.2", "0.3", "0", ""},
      {"5/0=", "", "0", "", "0", "Divide error"},
      {"5/0=7", "", "7", "", "0", "Divide error"},
      {"99999999999999*100=", "99999999999999", "100", "9999999999999900", "0", ""},
      {"99999999999999*1000=", "", "0", "", "0", "Overflow error"},
      {"-99999999999999*100=", "", "0", "", "0", "Overflow error"},  // the "-" takes a column
      {"1-1.0000001=", "1", "1.0000001", "-0.0000001", "0", ""},
      {"1-1.0000001=*0.0000001=", "-0.0000001", "0.0000001", "-0", "0", ""},
      {"0-=", "", "-0", "", "0", ""},  // nothing typed: "-" negates, "=" has no operator
      {"-", "", "-0", "", "0", ""},
      {"-0", "", "-0", "", "0", ""},
      {"-05", "", "-5", "", "0", ""},
      {"-05<", "", "-0", "", "0", ""},
      {"-05<<", "", "0", "", "0", ""},
      {"--5", "", "-5", "", "0", ""},  // a second "-" does nothing
      {"12.5<", "", "12.", "", "0", ""},
      {"12.5<<.3", "", "12.3", "", "0", ""},
      {"5+3=.", "5", "3.", "8", "0", ""},  // the point keeps the result shown
      {"5+3=.7", "", "7", "", "0", ""},    // the next digit starts afresh
      {"5+12345678901234=9", "5", "12345678901234", "12345678901239", "0", ""},
      {"123456789012345", "", "12345678901234", "", "0", ""},  // 14 characters at most
      {"1.2345678901234", "", "1.234567890123", "", "0", ""},  // the point counts
      {"7+a", "7", "0", "", "0", ""},                          // A..F are no digits in Dec
      {"7+3C", "", "0", "", "0", ""},                          // C clears all in Dec
      {"7+3E", "7", "0", "", "0", ""},                         // E clears the entry
      {"7+3=E", "", "0", "", "0", ""},  // ... and all while a result is shown
      {"7+3~", "7", "0", "", "0", ""},
      {"7+3!", "", "0", "", "0", ""},
      {"+5", "", "5", "", "0", ""},     // an operator with nothing typed is ignored
      {".+5=", "", "5", "5", "0", ""},  // from Ready the operand is a blank zero
      {"12[", "", "12", "", "12", ""},
      {"12[!]", "", "12", "", "12", ""},
      {"12[!]+1=[", "12", "1", "13", "13", ""},
      {"4[!5+]", "5", "4", "", "4", ""},  // Recall while entering replaces the entry
      {"[", "", "0", "", "0", ""},        // Save in Ready does nothing
      {"9[1/3=]", "", "9", "", "9", ""},  // Recall after "=" starts over
      {"#FFFFFFFF", "", "FFFFFFFF", "", "0", ""},
      {"#FFFFFFFF#", "", "-1", "", "0", ""},
      {"10.7#", "", "A", "", "0", ""},
      {"10.7##", "", "10", "", "0", ""},
      {"#FFFFFFFFF", "", "FFFFFFFF", "", "0", ""},  // 8 characters at most
      {"#12C", "", "12C", "", "0", ""},             // C and E are digits in Hex
      {"#12E", "", "12E", "", "0", ""},
      {"#12E~", "", "0", "", "0", ""},
      {"#5+12!", "", "0", "", "0", ""},
      {"#-", "", "0", "", "0", ""},  // no negative entry in Hex
      {"#.", "", "0", "", "0", ""},  // no point in Hex
      {"#7/2=", "7", "2", "3", "0", ""},
      {"#7FFFFFFF+1=", "", "0", "", "0", "Overflow error"},
      {"#FFFFFFFF*FFFFFFFF=", "FFFFFFFF", "FFFFFFFF", "1", "0", ""},
      {"9999999999*9=#", "9999999999", "9", "89999999991", "0", "Overflow error"},
      {"255[#", "", "FF", "", "FF", ""},
      {"3000000000[#", "", "3000000000", "", "3000000000", "Overflow error"},
      {"#80000000[!]", "", "80000000", "", "80000000", ""},  // the one Hex text no result can show
      {"#80000000[!]+1=", "80000000", "1", "80000001", "80000000", ""},
      {"#80000000#", "", "-2147483648", "", "0", ""},
  };
  for (const auto& c : cases) {
    Typed t;
    t.Keys(c.keys);
    EXPECT_EQ(t.calc.OperandText, c.operand) << c.keys;
    EXPECT_EQ(t.calc.EntryText, c.entry) << c.keys;
    EXPECT_EQ(t.calc.ResultText, c.result) << c.keys;
    EXPECT_EQ(t.calc.MemoryText, c.memory) << c.keys;
    std::string shown = t.errorsShown.empty() ? "" : t.errorsShown.back();
    EXPECT_EQ(shown, c.error) << c.keys;
    EXPECT_FALSE(CalcError) << c.keys;
  }
}

TEST(CalcKeys, ValuesAreTheTextsShown) {
  Typed t;
  t.Keys("1/3=");
  EXPECT_TRUE(BcdEqual(t.calc.ResultValue, Num("0.33333333333333")));
  t.Keys("*3=");
  EXPECT_TRUE(BcdEqual(t.calc.ResultValue, Num("0.99999999999999")));
  Typed z;
  z.Keys("1-1.0000001=*0.0000001=");
  EXPECT_TRUE(BcdIsZero(z.calc.ResultValue));
  EXPECT_EQ(z.calc.State, ShowingResult);
  Typed h;
  h.Keys("#FFFFFFFF+1=");
  EXPECT_TRUE(BcdIsZero(h.calc.ResultValue));
  EXPECT_EQ(h.calc.ResultText, "0");
  Typed m;
  m.Keys("9999999999*9=#");  // refused: still Dec, every line as it was
  EXPECT_EQ(m.calc.Mode, ModeDec);
  EXPECT_EQ(m.calc.State, ShowingResult);
  EXPECT_TRUE(BcdEqual(m.calc.ResultValue, Num("89999999991")));
}

TEST(CalcKeys, StatesAndEntryFlags) {
  struct {
    const char* keys;
    std::uint8_t state;
    int digitCount;
    bool negative, point;
  } cases[] = {
      {"", Ready, 0, false, false},
      {"0", EnteringFirst, 0, false, false},
      {".", Ready, 1, false, true},  // the point does not change the state
      {"-", Ready, 0, true, false},
      {"-12.5", EnteringFirst, 4, true, true},
      {"-12.5<<<", EnteringFirst, 1, true, false},
      {"3+", EnteringSecond, 0, false, false},
      {"3+4=", ShowingResult, 1, false, false},
      {"3+4=<", ShowingResult, 1, false, false},  // Backspace leaves a result alone
      {"3/0=", Ready, 0, false, false},
      {"12[!]", EnteringFirst, 2, false, false},
  };
  for (const auto& c : cases) {
    Typed t;
    t.Keys(c.keys);
    EXPECT_EQ(t.calc.State, c.state) << c.keys;
    EXPECT_EQ(t.calc.DigitCount, c.digitCount) << c.keys;
    EXPECT_EQ(t.calc.EntryNegative, c.negative) << c.keys;
    EXPECT_EQ(t.calc.PointEntered, c.point) << c.keys;
  }
}

TEST(CalcKeys, KeyTranslation) {
  struct {
    std::uint16_t key;
    std::uint16_t dec, hex;
  } cases[] = {
      {0x4200, 52026, 52026},
      {0x4300, 52025, 52025},
      {0x0E08, 52002, 52002},
      {0x1C0D, 52020, 52020},
      {'=', 52020, 52020},
      {'+', 52021, 52021},
      {'-', 52022, 52022},
      {'*', 52023, 52023},
      {'/', 52024, 52024},
      {'.', 52019, 52019},
      {'0', 52003, 52003},
      {'9', 52012, 52012},
      {'a', 52013, 52013},
      {'B', 52014, 52014},
      {'d', 52016, 52016},
      {'F', 52018, 52018},
      {'c', 52025, 52015},
      {'E', 52026, 52017},
      {'s', 0, 0},
      {'x', 0, 0},
      {0x1F00, 0, 0},  // Alt+S stays a key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalcKeyCommand(c.key, ModeDec), c.dec) << std::hex << c.key;
    EXPECT_EQ(CalcKeyCommand(c.key, ModeHex), c.hex) << std::hex << c.key;
  }
}

}  // namespace
