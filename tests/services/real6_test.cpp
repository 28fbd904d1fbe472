// The stored 6-byte real: byte-exact encodings, rounding, limits, and the
// round trip with doubles; encodings of random values against an exact
// rational model in python (dates_oracle.py real6).
#include "services/real6.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dates_oracle.h"

namespace {

std::string Hex(const Real6& r) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : r) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

TEST(Real6, EncodingsByteForByte) {
  struct Case {
    double value;
    const char* bytes;
  } cases[] = {
      {0.0, "000000000000"},        {-0.0, "000000000000"},
      {1.0, "810000000000"},        {-1.0, "810000000080"},
      {0.5, "800000000000"},        {2.0, "820000000000"},
      {3.0, "820000000040"},        {10.0, "840000000020"},
      {-1000000.0, "9400000024F4"},  // the blank value, as records hold it
      {86399.0, "91000080BF28"},     // the last second of the day
      {RealMax, "FFFFFFFFFF7F"},    {RealMin, "010000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hex(EncodeReal(c.value)), c.bytes) << c.value;
    Real6 r{};
    for (int i = 0; i < 6; ++i)
      r[i] = static_cast<std::uint8_t>(std::stoi(std::string(c.bytes + 2 * i, 2), nullptr, 16));
    // -0.0 is stored as 0 and comes back as +0.0, which compares equal.
    EXPECT_EQ(DecodeReal(r), c.value) << c.bytes;
  }
}

TEST(Real6, ExponentZeroIsZeroWhateverFollows) {
  Real6 junk = {0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF};
  EXPECT_EQ(DecodeReal(junk), 0.0);
  EXPECT_FALSE(std::signbit(DecodeReal(junk)));
}

TEST(Real6, RoundsToNearestTiesToEven) {
  struct Case {
    double value, stored;
  } cases[] = {
      {1.0 + std::ldexp(1.0, -40), 1.0},                             // tie, down to even
      {1.0 + 3 * std::ldexp(1.0, -40), 1.0 + std::ldexp(1.0, -38)},  // tie, up to even
      {1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52),
       1.0 + std::ldexp(1.0, -39)},       // above the tie
      {2.0 - std::ldexp(1.0, -41), 2.0},  // carries into the exponent
      {-(1.0 + 3 * std::ldexp(1.0, -40)), -(1.0 + std::ldexp(1.0, -38))},
      {std::ldexp(1.0, -129) * 1.5, RealMin},  // below the smallest real
      {std::ldexp(1.0, -130), 0.0},
      {RealMax + std::ldexp(1.0, 85), RealMax},  // just under half an ulp above
  };
  for (const Case& c : cases) {
    Real6 r{};
    EXPECT_TRUE(RealToBytes(c.value, r.data())) << c.value;
    EXPECT_EQ(DecodeReal(r), c.stored) << std::hexfloat << c.value;
  }
}

TEST(Real6, ValuesNoRealHoldsAreRefused) {
  struct Case {
    double value;
    const char* bytes;
  } cases[] = {
      {std::numeric_limits<double>::infinity(), "FFFFFFFFFF7F"},
      {-std::numeric_limits<double>::infinity(), "FFFFFFFFFFFF"},
      {1.0e39, "FFFFFFFFFF7F"},
      {-1.0e300, "FFFFFFFFFFFF"},
      {RealMax + std::ldexp(1.0, 86), "FFFFFFFFFF7F"},  // half an ulp above rounds away
      {std::numeric_limits<double>::quiet_NaN(), "000000000000"},
  };
  for (const Case& c : cases) {
    Real6 r{};
    EXPECT_FALSE(RealToBytes(c.value, r.data())) << c.value;
    EXPECT_EQ(Hex(r), c.bytes) << c.value;
  }
}

// Doubles of every magnitude a real holds, and some beyond.
std::vector<double> RandomDoubles(std::size_t count) {
  std::mt19937_64 rng(20240601);
  std::vector<double> values;
  std::uniform_int_distribution<int> exponent(-140, 140);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  for (std::size_t i = 0; i < count; ++i) {
    double v = std::ldexp(mantissa(rng), exponent(rng));
    values.push_back((rng() & 1) ? -v : v);
  }
  return values;
}

TEST(Real6, EncodingsOfRandomValuesMatchExactModel) {
  std::vector<double> values = RandomDoubles(20000);
  // Ties and near-ties, which random doubles rarely hit.
  for (int k = 1; k < 200; ++k) {
    values.push_back(1.0 + k * std::ldexp(1.0, -40));
    values.push_back(-(1234.0 + k * std::ldexp(1.0, -30)));
  }
  std::string path = std::string(TAV_BINARY_DIR) + "/test_real6_values.txt";
  {
    std::ofstream out(path);
    char buf[64];
    for (double v : values) {
      std::snprintf(buf, sizeof buf, "%a\n", v);
      out << buf;
    }
  }
  OraclePipe pipe = RunOracle("real6 '" + path + "'");
  ASSERT_TRUE(pipe);
  std::string line;
  std::size_t i = 0, mismatches = 0;
  for (; i < values.size() && ReadOracleLine(pipe.get(), line); ++i) {
    Real6 r{};
    bool stored = RealToBytes(values[i], r.data());
    std::string got = stored ? Hex(r) : "-";
    if (got != line && ++mismatches <= 10)
      ADD_FAILURE() << std::hexfloat << values[i] << ": " << got << " vs " << line;
  }
  EXPECT_EQ(i, values.size()) << "the oracle stopped early";
  EXPECT_EQ(mismatches, 0u);
  std::remove(path.c_str());
}

TEST(Real6, RoundTripIsExactForEveryStoredValueAndNearestOtherwise) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    // Any bytes with a non-zero exponent are a real; decoding and encoding
    // again must give the same bytes.
    Real6 r{};
    std::uint64_t bits = rng();
    for (int b = 0; b < 6; ++b) r[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    if (r[0] == 0) r[0] = 1;
    double v = DecodeReal(r);
    ASSERT_EQ(EncodeReal(v), r) << Hex(r);
    ASSERT_TRUE(IsRealExact(v));
  }
  for (double v : RandomDoubles(200000)) {
    double stored = RoundToReal(v);
    if (std::fabs(v) < RealMin / 2 || std::fabs(v) > RealMax) continue;
    // Within half a unit of the 40-bit significand.
    int e = 0;
    std::frexp(v, &e);
    double halfUlp = std::ldexp(1.0, e - 41);
    if (std::fabs(v) >= RealMin) {
      ASSERT_LE(std::fabs(stored - v), halfUlp) << std::hexfloat << v;
    }
    ASSERT_EQ(RoundToReal(stored), stored);
  }
}

}  // namespace
