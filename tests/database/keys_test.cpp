// Key values by type, the counter, and the order of the indexes read back
// by tavdb against sort(1) of the values as the key rules order them.
#include "database/keys.h"

#include <fstream>
#include <map>
#include <random>

#include "dbfixture.h"
#include "fileblock/check.h"
#include "services/real6.h"
#include "services/strings.h"

namespace {

FieldDescriptor Field(std::uint8_t type, std::uint16_t width, std::uint16_t decimals = 0) {
  FieldDescriptor d;
  d.Type = type;
  d.Width = width;
  d.Decimals = decimals;
  d.ValueSize = 2;
  return d;
}

// Typed text goes through the form's steps: normalized, stored in a zeroed buffer of the field's
// size, and the key built from those stored bytes, so a wrong key can come from any of the three.
std::string KeyOfText(const FieldDescriptor& d, const std::string& typed) {
  std::vector<std::uint8_t> v(FieldBytes(d), 0);
  const DateStyle style;
  // EXPECT and not ASSERT, since ASSERT needs a function that returns void; after a refused text
  // the key is still built from whatever the buffer holds.
  EXPECT_TRUE(StoreFieldText(d, NormalizeFieldText(d, typed, style), v.data(), style)) << typed;
  return KeyValue(d, v.data(), style);
}

// In a negative key the minus becomes code 31 in the first place, blanks become ':' and each digit
// d becomes 9 - d: "    -5" gives code 31, "::::" and "4". The literal for -32768 is split because
// a hex escape would otherwise take in the digits after it.
TEST(KeyValues, ByType) {
  struct Case {
    FieldDescriptor field;
    const char* typed;
    const char* key;
    const char* why;
  } cases[] = {
      {Field(ftInteger, 6), "3", "     3", "the shown text"},
      {Field(ftInteger, 6), "-5", "\x1f::::4", "minus: blank, code 31 first, digits turned round"},
      {Field(ftInteger, 6), "-12", "\x1f:::87", ""},
      {Field(ftInteger, 6), "-32768",
       "\x1f"
       "67231",
       "the minus is the first character"},
      {Field(ftRealNumber, 8, 2), "-1.5", "\x1f:::8.49", "the point stays"},
      {Field(ftDate, 10), "1/1/1980", "   1000001", "day 1 plus 1000000"},
      {Field(ftDate, 10), "12/31/1979", "   1000000", "day 0"},
      {Field(ftDate, 10), "", "         0", "the blank date first"},
      {Field(ftTimeOfDay, 10), "12:00:00am", "   1000000", "midnight"},
      {Field(ftTimeOfDay, 10), "", "         0", "the blank time before midnight"},
      {Field(ftPersonName, 24), "Mary Ann Jones, Jr.", "JONES MARY ANN, JR.     ",
       "last name first, suffix kept"},
      {Field(ftPersonName, 12), "John Smith", "SMITH JOHN  ", ""},
      {Field(ftPersonName, 8), "Cher", "CHER    ", "one name"},
      {Field(ftPersonName, 12), "Jones, Jr", "JONES, JR   ", "a suffix alone"},
      {Field(ftText, 5), "abc", "ABC  ", "upper case, padded"},
      {Field(ftText, 5), "\x82t\xe9", "\x82T\xe9  ", "only a..z have an upper case"},
      {Field(ftTrueFalse, 3), "t", "  T", ""},
      {Field(ftRadioButtons, 4), "2", "    ", "buttons have no key"},
      {Field(ftCheckBoxes, 4), "5", "    ", "boxes neither"},
      {Field(ftCounter, 6), "41", "000041", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyOfText(c.field, c.typed), c.key) << c.typed << ": " << c.why;
  // -12, -5, 3 in that order.
  const FieldDescriptor i = Field(ftInteger, 6);
  // Code 31 sorts below the blank that starts the key of 3, so negatives come first. Between -12
  // and -5 the fifth character decides: '8' is below ':', the character just after '9'.
  EXPECT_LT(KeyOfText(i, "-12"), KeyOfText(i, "-5"));
  EXPECT_LT(KeyOfText(i, "-5"), KeyOfText(i, "3"));
}

// The counter wraps from 999999 to 000001, never to 000000, and an empty text counts as zero.
TEST(KeyValues, CounterIncrement) {
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"000041", "000042"},
               {"999999", "000001"},
               {"000000", "000001"},
               {"", "000001"},
               {"000099", "000100"}};
  for (const Case& c : cases) EXPECT_EQ(IncrementCounter(c.from), c.to) << c.from;
}

// The order test's form: every kind of key but text.
const FormDesign OrderForm{4,
                           76,
                           5,
                           {
                               {"Integer", ftInteger, 6, 0, ffDupKey, 0, 16, 0, {}},
                               {"Real", ftRealNumber, 12, 2, ffDupKey, 0, 16, 1, {}},
                               {"Date", ftDate, 10, 0, ffDupKey, 0, 16, 2, {}},
                               {"Time", ftTimeOfDay, 10, 0, ffDupKey, 0, 16, 3, {}},
                               {"Name", ftPersonName, 30, 0, ffDupKey, 0, 16, 4, {}},
                           }};
const DatabaseKind OrderKind{dkGeneric, "Order", "ORDER", "Order", "", 0, 0, {}, &OrderForm};

using KeyOrder = DatabaseDir;

// Values as typed and as the oracle sorts them.
struct Value {
  std::string typed, sortable;
};

// The values go out one to a line, so none may contain a line break; each call overwrites
// values.txt.
std::vector<std::string> Sorted(const std::string& dir, const std::vector<std::string>& lines,
                                const char* how) {
  {
    // The inner block closes the stream, so that all lines are in the file before sort reads it.
    std::ofstream out(dir + "/values.txt");
    for (const std::string& l : lines) out << l << "\n";
  }
  // LC_ALL=C makes sort compare bytes, as another locale might ignore case or punctuation.
  std::vector<std::string> out =
      SplitLines(RunTool(std::string("LC_ALL=C sort ") + how + " '" + dir + "/values.txt'"));
  return out;
}

TEST_F(KeyOrder, IndexOrderIsTheOrderOfTheValues) {
  // The fixed seed repeats the same values on each run with the same standard library.
  std::mt19937 rng(1992);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* firsts[] = {"Mary", "John", "Ann", "Zoe", "bob", "Ed"};
  // Empty entries are repeated to make them likelier: half the names have no middle name, three in
  // five no suffix.
  const char* middles[] = {"", "", "Lee", "Ann"};
  const char* lasts[] = {"Jones", "Smith", "Adams", "O'Brien", "smith", "Zed"};
  const char* suffixes[] = {"", "", "", "Jr.", "III"};
  constexpr int Records = 300;
  std::vector<std::array<Value, 5>> values;
  for (int i = 0; i < Records; ++i) {
    std::array<Value, 5> v;
    const int n = pick(-32768, 32767);
    v[0] = {std::to_string(n), std::to_string(n)};
    char real[32];
    std::snprintf(real, sizeof real, "%.2f", pick(-9999999, 9999999) / 100.0);
    v[1] = {real, real};
    char buf[64];
    // About one date in ten is blank; its zeros sort before any year from 1700. Dates before 1980
    // have negative day numbers, but 1700 is only some 102,000 days back, so their keys stay above
    // the blank date's 0.
    if (pick(0, 9) == 0) {
      v[2] = {"", "0000-00-00"};
    } else {
      // Days stop at 28, so every month has them.
      const int y = pick(1700, 2100), m = pick(1, 12), d = pick(1, 28);
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
      char iso[16];
      std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", y, m, d);
      v[2] = {buf, iso};
    }
    if (pick(0, 9) == 0) {
      // '-' sorts below the digits, which puts blank times before midnight.
      v[3] = {"", "-"};
    } else {
      const int hh = pick(0, 23), mm = pick(0, 59), ss = pick(0, 59);
      // Hour 0 is typed as 12 am and hour 13 as " 1" pm; the oracle gets the 24-hour form, whose
      // text order is the time order.
      std::snprintf(buf, sizeof buf, "%2d:%02d:%02d%s", hh % 12 == 0 ? 12 : hh % 12, mm, ss,
                    hh < 12 ? "am" : "pm");
      char h24[16];
      std::snprintf(h24, sizeof h24, "%02d:%02d:%02d", hh, mm, ss);
      v[3] = {buf, h24};
    }
    const std::string first = firsts[pick(0, 5)], middle = middles[pick(0, 3)],
                      last = lasts[pick(0, 5)], suffix = suffixes[pick(0, 4)];
    std::string typed = first + (middle.empty() ? "" : " " + middle) + " " + last +
                        (suffix.empty() ? "" : ", " + suffix);
    // "John Lee Smith, Jr." becomes "SMITH JOHN LEE, JR.", the order of parts in the name key. The
    // longest combination is well under the field's 30 characters, so no key is cut short.
    std::string sortable = UpperStr(last + " " + first + (middle.empty() ? "" : " " + middle) +
                                    (suffix.empty() ? "" : ", " + suffix));
    v[4] = {typed, sortable};
    values.push_back(v);
  }
  std::map<std::int32_t, int> recordOf;  // record number -> value index
  {
    // The block destroys db before Tavdb runs on the files it wrote.
    Database db(OrderKind, nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    const char* labels[] = {"Integer", "Real", "Date", "Time", "Name"};
    for (int i = 0; i < Records; ++i) {
      db.CurrentRecord = db.EmptyRecord(false);
      for (int f = 0; f < 5; ++f)
        Put(db, db.CurrentRecord, labels[f],
            values[static_cast<std::size_t>(i)][static_cast<std::size_t>(f)].typed);
      ASSERT_TRUE(db.AddCurrent());
      recordOf[db.RecNo] = i;
    }
    EXPECT_TRUE(FbCheck(db.Fb).empty());
  }
  // One entry per field: numeric order for Integer and Real, plain byte order for the other three.
  const char* how[] = {"-g", "-g", "", "", ""};
  for (int f = 0; f < 5; ++f) {
    SCOPED_TRACE(OrderForm.Fields[static_cast<std::size_t>(f)].Label);
    std::vector<std::string> inIndexOrder;
    for (const std::string& line : SplitLines(Tavdb("keys ORDER " + std::to_string(f + 1)))) {
      // The record number follows the last tab of the line.
      const std::int32_t rec = std::stoi(line.substr(line.rfind('\t') + 1));
      // Checked first because recordOf[rec] would add an unknown number with index 0 and hide the
      // error.
      ASSERT_TRUE(recordOf.count(rec)) << line;
      inIndexOrder.push_back(
          values[static_cast<std::size_t>(recordOf[rec])][static_cast<std::size_t>(f)].sortable);
    }
    std::vector<std::string> all;
    for (const auto& v : values) all.push_back(v[static_cast<std::size_t>(f)].sortable);
    ASSERT_EQ(inIndexOrder.size(), all.size());
    // Equal keys may come in any order, equal values are the same text.
    EXPECT_EQ(inIndexOrder, Sorted(Root, all, how[f]));
  }
}

}  // namespace
