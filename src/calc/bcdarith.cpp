// The four operations of BcdReal. Their rounding is part of the design and is
// kept exactly: addition keeps one guard digit and no sticky digit, products
// round half up on the first dropped digit, quotients whose first digit is 0
// are truncated, all others round half up.
#include <cstring>

#include "calc/bcdcells.h"
#include "calc/bcdreal.h"

using namespace bcdcells;

bool CalcError = false;

BcdReal BcdZero() { return BcdReal{}; }

bool BcdIsZero(const BcdReal& x) { return x.Bytes[0] == 0; }

bool BcdIsNegative(const BcdReal& x) { return !BcdIsZero(x) && (x.Bytes[0] & 0x80) != 0; }

namespace {

constexpr int MinExponent = 1;
constexpr int MaxExponent = 127;

// An exponent outside 1..127 gives zero (underflow) or the overflow; false
// then, and the result is set. True when the caller may pack.
bool ExponentFits(int exponent, BcdReal& result) {
  if (exponent >= MinExponent && exponent <= MaxExponent) return true;
  if (exponent > MaxExponent) CalcError = true;
  result = BcdZero();
  return false;
}

void Finish(const Cells cells, bool negative, int exponent, BcdReal& result) {
  if (ExponentFits(exponent, result)) Pack(cells, negative, exponent, result);
}

// Adds one at cell `from` and carries upward through cell `top`; returns the
// carry out of `top`.
bool CarryUp(Cells cells, int from, int top) {
  for (int i = from; i <= top; ++i) {
    if (++cells[i] < 10) return false;
    cells[i] = 0;
  }
  return true;
}

void SetOneFollowedByZeros(Cells cells) {
  for (int i = 0; i < CellCount; ++i) cells[i] = 0;
  cells[18] = 1;
}

}  // namespace

void BcdAdd(BcdReal a, BcdReal b, BcdReal& result) {
  if (BcdIsZero(a)) {
    result = b;
    return;
  }
  if (BcdIsZero(b)) {
    result = a;
    return;
  }
  Cells ca, cb;
  Unpack(a, ca);
  Unpack(b, cb);
  bool negA = (a.Bytes[0] & 0x80) != 0;
  bool negB = (b.Bytes[0] & 0x80) != 0;
  int ea = Exponent(a);
  int eb = Exponent(b);
  // From here on `big` is the operand with the larger (or equal) exponent.
  std::uint8_t* big = ca;
  std::uint8_t* small = cb;
  bool negBig = negA, negSmall = negB;
  if (eb > ea) {
    big = cb;
    small = ca;
    negBig = negB;
    negSmall = negA;
  }
  int exponent = ea > eb ? ea : eb;
  int shift = ea > eb ? ea - eb : eb - ea;
  // Align: digits shifted below cell 0 are lost; no sticky digit is kept.
  for (int i = 0; i <= 18; ++i) small[i] = (i + shift <= 18) ? small[i + shift] : 0;

  Cells sum;
  sum[19] = 0;
  bool negative;
  if (negBig == negSmall) {
    int carry = 0;
    for (int i = 0; i <= 18; ++i) {
      int t = big[i] + small[i] + carry;
      carry = t >= 10;
      sum[i] = static_cast<std::uint8_t>(carry ? t - 10 : t);
    }
    if (carry) {
      sum[19] = 1;
      ++exponent;
    }
    negative = negBig;
  } else {
    int order = 0;
    for (int i = 18; i >= 0 && order == 0; --i) order = (big[i] > small[i]) - (big[i] < small[i]);
    if (order == 0) {
      result = BcdZero();
      return;
    }
    const std::uint8_t* larger = order > 0 ? big : small;
    const std::uint8_t* smaller = order > 0 ? small : big;
    negative = order > 0 ? negBig : negSmall;
    int borrow = 0;
    for (int i = 0; i <= 18; ++i) {
      int t = larger[i] - smaller[i] - borrow;
      borrow = t < 0;
      sum[i] = static_cast<std::uint8_t>(borrow ? t + 10 : t);
    }
  }

  if (sum[19] != 0) {
    // The carry digit is already counted in the exponent; round by cell 1.
    if (sum[1] >= 5) CarryUp(sum, 2, 19);
    for (int i = 1; i <= 18; ++i) sum[i] = sum[i + 1];
  } else if (sum[18] != 0) {
    if (sum[0] >= 5 && CarryUp(sum, 1, 18)) {
      SetOneFollowedByZeros(sum);
      ++exponent;
    }
  } else {
    int k = 17;
    while (k >= 0 && sum[k] == 0) --k;
    if (k < 0) {
      result = BcdZero();
      return;
    }
    int shiftUp = 18 - k;
    for (int i = 18; i >= 0; --i) sum[i] = (i - shiftUp >= 0) ? sum[i - shiftUp] : 0;
    exponent -= shiftUp;
  }
  Finish(sum, negative, exponent, result);
}

void BcdSub(BcdReal a, BcdReal b, BcdReal& result) {
  if (!BcdIsZero(b)) b.Bytes[0] ^= 0x80;
  BcdAdd(a, b, result);
}

namespace {

constexpr std::uint64_t Limb = 1000000000;                    // 10^9
constexpr std::uint64_t MantissaLimit = 1000000000000000000;  // 10^18

// The same for a mantissa below 10^18, normalised by the caller.
void FinishMantissa(std::uint64_t m, bool negative, int exponent, BcdReal& result) {
  if (ExponentFits(exponent, result)) PackMantissa(m, negative, exponent, result);
}

}  // namespace

void BcdMul(BcdReal a, BcdReal b, BcdReal& result) {
  if (BcdIsZero(a) || BcdIsZero(b)) {
    result = BcdZero();
    return;
  }
  // The exact 36-digit product in four limbs of nine digits, p3 on top;
  // product digit n (1..36) has the value 10^(n-1).
  std::uint64_t ma = Mantissa(a), mb = Mantissa(b);
  std::uint64_t a1 = ma / Limb, a0 = ma % Limb, b1 = mb / Limb, b0 = mb % Limb;
  std::uint64_t low = a0 * b0;
  std::uint64_t middle = a1 * b0 + a0 * b1 + low / Limb;  // below 2 * 10^18 + 10^9
  std::uint64_t high = a1 * b1 + middle / Limb;
  std::uint64_t p1 = middle % Limb;
  // high holds digits 36..19, p1 digits 18..10.
  std::uint64_t mantissa;
  unsigned roundDigit;
  int adjustment;
  if (high >= MantissaLimit / 10) {  // digit 36 is not zero
    mantissa = high;
    roundDigit = static_cast<unsigned>(p1 / (Limb / 10));
    adjustment = 0;
  } else {
    mantissa = high * 10 + p1 / (Limb / 10);
    roundDigit = static_cast<unsigned>(p1 / (Limb / 100) % 10);
    adjustment = -1;
  }
  // Half up on that single digit; a carry out of the top leaves 1 and zeros.
  if (roundDigit >= 5 && ++mantissa == MantissaLimit) {
    mantissa = MantissaLimit / 10;
    ++adjustment;
  }
  bool negative = ((a.Bytes[0] ^ b.Bytes[0]) & 0x80) != 0;
  FinishMantissa(mantissa, negative, Exponent(a) + Exponent(b) - 63 + adjustment, result);
}

void BcdDiv(BcdReal a, BcdReal b, BcdReal& result) {
  if (BcdIsZero(b)) {
    CalcError = true;
    result = BcdZero();
    return;
  }
  if (BcdIsZero(a)) {
    result = BcdZero();
    return;
  }
  // Long division, one quotient digit per step. The remainder window is held
  // as one integer: it stays below 10 times the divisor, so below 10^19, and
  // the digit the repeated subtraction would find is its quotient by the
  // divisor. The divisor's trailing zeros change neither digits nor remainders.
  const std::uint64_t divisor = Mantissa(b);
  std::uint64_t remainder = Mantissa(a);
  std::uint8_t quotient[19];
  for (int q = 0; q < 19; ++q) {
    std::uint64_t digit = remainder / divisor;
    remainder = (remainder - digit * divisor) * 10;
    quotient[q] = static_cast<std::uint8_t>(digit);
  }

  std::uint64_t mantissa = 0;
  int adjustment;
  if (quotient[0] == 0) {
    // The remaining 18 digits as they stand, without rounding.
    for (int q = 1; q < 19; ++q) mantissa = mantissa * 10 + quotient[q];
    adjustment = 1;
  } else {
    for (int q = 0; q < 18; ++q) mantissa = mantissa * 10 + quotient[q];
    adjustment = 0;
    if (quotient[18] >= 5 && ++mantissa == MantissaLimit) {
      mantissa = MantissaLimit / 10;
      adjustment = -1;
    }
  }
  bool negative = ((a.Bytes[0] ^ b.Bytes[0]) & 0x80) != 0;
  // The exponent is tested before and after the adjustment, as the design
  // does: a quotient just inside the range can still overflow at the first test.
  int exponent = Exponent(a) - Exponent(b) + 64;
  if (ExponentFits(exponent, result))
    FinishMantissa(mantissa, negative, exponent - adjustment, result);
}

bool BcdEqual(BcdReal a, BcdReal b) {
  if (BcdIsZero(a) || BcdIsZero(b)) return BcdIsZero(a) && BcdIsZero(b);
  return std::memcmp(a.Bytes, b.Bytes, sizeof a.Bytes) == 0;
}
