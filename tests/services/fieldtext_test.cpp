// Stored field values as text for every type code, and the check of typed
// text against the type.
#include "services/fieldtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/real6.h"

namespace {

// The first number is the date order, 0 for month first and 1 for day first; the second is the
// clock mode, 0 for 12 hours with am and pm and 1 for 24 hours.
const DateStyle MDY12{0, 0}, DMY12{1, 0}, MDY24{0, 1};

// Encodes a number the way a record stores it, for the types kept as reals: 16, dates (6) and
// times (18).
std::vector<std::uint8_t> RealBytes(double v) {
  Real6 r = EncodeReal(v);
  return {r.begin(), r.end()};
}

TEST(FieldText, FieldToTextByType) {
  struct Case {
    int type;
    // Numbers lie low byte first, so {0x34, 0x12} is 0x1234 = 4660; the string types start with a
    // length byte.
    std::vector<std::uint8_t> stored;
    // Width 0 gives the text at its own length. Otherwise it is padded or cut to the width, and a
    // cut keeps the front: 255 in 2 columns shows 25. Halves round away from zero, so 1.005 with 2
    // decimals is 1.01 and -2.5 with none is -3.
    int width, decimals;
    DateStyle style;
    const char* text;
  } cases[] = {
      {0, {1}, 4, 0, MDY12, "    "},
      {12, {1}, 3, 0, MDY12, "   "},
      {21, {1}, 2, 0, MDY12, "  "},
      {255, {1}, 0, 0, MDY12, ""},
      {2, {255}, 5, 0, MDY12, "  255"},
      {2, {255}, 2, 0, MDY12, "25"},  // cut, not widened
      {2, {7}, 0, 0, MDY12, "7"},
      {3, {1}, 3, 0, MDY12, "  T"},
      {3, {0}, 0, 0, MDY12, "F"},
      {4, {'x'}, 3, 0, MDY12, "x  "},
      {5, {0x34, 0x12}, 6, 0, MDY12, "  4660"},
      {15, {0xFF, 0xFF}, 0, 0, MDY12, "65535"},
      {19, {0xFF, 0xFF}, 5, 0, MDY12, "65535"},  // read unsigned
      {9, {0xFF, 0xFF}, 4, 0, MDY12, "  -1"},
      {9, {0x00, 0x80}, 0, 0, MDY12, "-32768"},
      {10, {0x40, 0xE2, 0x01, 0x00}, 4, 0, MDY12, "1234"},  // 123456 cut to 4
      {10, {0x01, 0x00, 0x00, 0x80}, 12, 0, MDY12, " -2147483647"},
      {11, {1}, 4, 0, MDY12, "On  "},
      {11, {0}, 0, 0, MDY12, "Off"},
      {8, {0xAB}, 4, 0, MDY12, "  AB"},
      {8, {0x0C}, 1, 0, MDY12, "0"},
      {20, {1}, 2, 0, MDY12, " Y"},
      {20, {0}, 1, 0, MDY12, "N"},
      {16, RealBytes(1234.5678), 10, 2, MDY12, "   1234.57"},
      {16, RealBytes(1234.5678), 4, 2, MDY12, "1234"},
      {16, RealBytes(1.005), 6, 2, MDY12, "  1.01"},
      {16, RealBytes(-2.5), 0, 0, MDY12, "-3"},
      {6, RealBytes(1), 10, 0, MDY12, " 1/01/1980"},
      {6, RealBytes(4388), 12, 0, DMY12, "   5/01/1992"},
      {6, RealBytes(BlankValue), 10, 0, MDY12, "  /  /    "},
      {18, RealBytes(46800), 10, 0, MDY12, " 1:00:00pm"},
      {18, RealBytes(46800), 0, 0, MDY24, "13:00:00"},
      {18, RealBytes(BlankValue), 10, 0, MDY12, "  :  :  am"},
      {18, RealBytes(BlankValue), 8, 0, MDY24, "  :  :  "},
      {1, {3, 'A', 'B', 'C', 0, 0}, 5, 0, MDY12, "ABC  "},
      {13, {3, 'A', 'B', 'C'}, 0, 0, MDY12, "ABC"},
      {7, {6, '0', '0', '0', '0', '4', '2'}, 6, 0, MDY12, "000042"},
      {14, {0}, 3, 0, MDY12, "   "},
      // A length byte beyond the field is read as the field's room.
      {17, {200, 'A', 'B', 'C'}, 0, 0, MDY12, "ABC"},
      // A value shorter than its type needs shows as blanks.
      {10, {1, 2}, 3, 0, MDY12, "   "},
      {6, {0x81, 0, 0}, 2, 0, MDY12, "  "},
      {1, {}, 2, 0, MDY12, "  "},
  };
  // The size goes along with the pointer because some rows are too short for their type; the empty
  // one may even have a null pointer, so no byte of it may be read.
  for (const Case& c : cases) {
    EXPECT_EQ(FieldToText(c.stored.data(), c.stored.size(), c.width, c.decimals, c.type, c.style),
              c.text)
        << "type " << c.type << " width " << c.width;
  }
}

// The limits follow the stored type: 0 to 255 for type 2, 16 bits signed for 9 and unsigned for
// 19. Type 10 starts at -2147483647, one above the lowest 32-bit value. Whole values may be typed
// with decimals, as 12.0, and an empty text is accepted.
TEST(FieldText, WholeNumberRanges) {
  struct Case {
    int type;
    const char* text;
    bool valid;
  } cases[] = {
      {2, "0", true},
      {2, "255", true},
      {2, "256", false},
      {2, "-1", false},
      {2, " 12 ", true},
      {2, "", true},
      {2, "abc", false},
      {2, "1.5", false},
      {2, "12.0", true},
      {2, "0x10", false},
      {9, "-32768", true},
      {9, "32767", true},
      {9, "32768", false},
      {9, "-32769", false},
      {9, "nan", false},
      {10, "-2147483647", true},
      {10, "2147483647", true},
      {10, "-2147483648", false},
      {10, "2147483648", false},
      {10, "inf", false},
      {19, "0", true},
      {19, "65535", true},
      {19, "65536", false},
      {19, "-1", false},
  };
  for (const Case& c : cases) {
    // The width is 10, yet "-2147483647" with its 11 characters is valid: whole numbers are
    // checked by range, not by length.
    EXPECT_EQ(FieldTextValid(c.text, 10, 0, c.type, MDY12), c.valid)
        << "type " << c.type << " '" << c.text << "'";
  }
}

// The text is turned into its stored value and back, and must return as the field would show it.
// That refuses impossible dates without a rule for each, but times need a further limit at
// 24:00:00.
TEST(FieldText, DatesAndTimesAreValidOnlyWhenTheyComeBack) {
  struct Case {
    int type;
    // The style decides what a text means: 30/01/1992 is valid with the day first, while
    // 01/30/1992 would then need a month 30.
    DateStyle style;
    const char* text;
    bool valid;
  } cases[] = {
      {6, MDY12, " 1/05/1992", true},
      {6, MDY12, "01/05/1992", true},  // a typed leading 0 stands for the blank
      {6, MDY12, "12/31/1999", true},
      {6, MDY12, "  /  /    ", true},   // the empty date
      {6, MDY12, " 2/30/1992", false},  // comes back as 3/01/1992
      {6, MDY12, " 2/29/1900", false},
      {6, MDY12, " 2/29/2000", true},
      {6, MDY12, "13/01/1992", false},
      {6, MDY12, "10/10/1582", false},  // lost in the reform
      {6, MDY12, " 1/01/0000", false},  // there is no year 0
      {6, MDY12, " 1/01/-001", true},
      {6, MDY12, " 1/5/1992", false},  // not the form the field shows
      {6, MDY12, "ab/cd/efgh", false},
      {6, DMY12, "30/01/1992", true},
      {6, DMY12, "01/30/1992", false},
      {18, MDY12, " 1:00:00pm", true},
      {18, MDY12, "01:00:00pm", true},
      {18, MDY12, "12:00:00am", true},
      {18, MDY12, "  :  :  am", true},
      {18, MDY12, "13:00:00pm", false},
      {18, MDY12, " 1:60:00pm", false},
      {18, MDY12, " 1:00:00", false},
      {18, MDY24, "13:00:00", true},
      {18, MDY24, "24:00:00", false},  // no time of day, though it would come back
      {18, MDY24, "99:59:59", false},
      {18, MDY24, "23:59:59", true},
      {18, MDY24, "  :  :  ", true},
  };
  for (const Case& c : cases) {
    // The field is as wide as the text it shows: 10, or 8 for a 24-hour time.
    int width = (c.type == 18 && c.style.ClockMode != 0) ? 8 : 10;
    EXPECT_EQ(FieldTextValid(c.text, width, 0, c.type, c.style), c.valid)
        << "type " << c.type << " '" << c.text << "'";
  }
}

// The number is rounded to its decimals before it is measured: 99.95 with 1 decimal becomes 100.0,
// which fits 5 columns but not 4. The sign takes a column too, so -1.5 needs 4.
TEST(FieldText, RealsMustFitTheWidth) {
  struct Case {
    const char* text;
    int width, decimals;
    bool valid;
  } cases[] = {
      {"12.3.4", 6, 1, true},                                           // checks 12.3
      {"12.3", 3, 1, false},                                            // "12.3" needs 4
      {"12.3", 4, 1, true},   {"99.95", 5, 1, true},                    // 100.0
      {"99.95", 4, 1, false}, {"-1.5", 4, 1, true},  {"", 4, 2, true},  // empty is 0.00
      {"abc", 8, 2, false},                                             // not a number, not 0
      {"1e3", 0, 2, true},                                              // no fixed width
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldTextValid(c.text, c.width, c.decimals, 16, MDY12), c.valid)
        << c.text << " width " << c.width;
  }
  // These types take any text, even 15 characters for a width of 4; so does 99, a code with no row
  // in the tables above.
  for (int type : {1, 3, 4, 7, 8, 11, 13, 14, 17, 20, 0, 12, 99}) {
    EXPECT_TRUE(FieldTextValid("anything at all", 4, 0, type, MDY12)) << type;
  }
}

}  // namespace
