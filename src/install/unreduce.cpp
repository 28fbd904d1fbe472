// Methods 2 to 5, reduce with factor 1 to 4: a follower-set (Markov) stage
// feeding a run/back-reference stage with 144 as the escape byte.
//
// Compressed data: for byte values 255 down to 0 a 6-bit count N (at most 32)
// and N 8-bit followers; then per byte: when the previous byte has followers,
// one bit (1: eight literal bits follow; 0: an index of B(N) bits into the
// set), else eight literal bits.
#include "install/memberio.h"

namespace {

constexpr uint8_t Escape = 144;
constexpr int MaxFollowers = 32;

struct FollowerSet {
  uint8_t Count;
  uint8_t Follower[MaxFollowers];
};
static_assert(sizeof(FollowerSet) == 33);

// Bits of an index into a set of n followers.
int IndexBits(int n) {
  int bits = 1;
  while ((1 << bits) < n) ++bits;
  return bits;
}

}  // namespace

bool Unreduce(zipio::BitInput& in, zipio::MemberOutput& out, int factor) {
  FollowerSet sets[256];
  for (int i = 255; i >= 0; --i) {
    int n = int(in.Get(6));
    if (n > MaxFollowers) return false;
    sets[i].Count = uint8_t(n);
    for (int j = 0; j < n; ++j) sets[i].Follower[j] = uint8_t(in.Get(8));
  }
  if (in.Exhausted) return true;

  const uint32_t lengthMask = 0xFFu >> factor;
  enum { Plain, AfterEscape, LengthByte, DistanceByte } state = Plain;
  uint8_t last = 0;
  uint32_t code = 0, length = 0;
  while (!out.Done()) {
    uint8_t c;
    const FollowerSet& set = sets[last];
    if (set.Count == 0) {
      c = uint8_t(in.Get(8));
    } else if (in.Get(1)) {
      c = uint8_t(in.Get(8));
    } else {
      uint32_t index = in.Get(IndexBits(set.Count));
      if (index >= set.Count) return in.Exhausted;
      c = set.Follower[index];
    }
    if (in.Exhausted) break;
    last = c;

    switch (state) {
      case Plain:
        if (c == Escape)
          state = AfterEscape;
        else
          out.Put(c);
        break;
      case AfterEscape:
        if (c == 0) {
          out.Put(Escape);
          state = Plain;
        } else {
          code = c;
          length = c & lengthMask;
          state = length == lengthMask ? LengthByte : DistanceByte;
        }
        break;
      case LengthByte:
        length += c;
        state = DistanceByte;
        break;
      case DistanceByte:
        out.Copy(((code >> (8 - factor)) << 8) + c + 1, length + 3);
        state = Plain;
        break;
    }
  }
  return true;
}
