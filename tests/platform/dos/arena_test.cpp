#include "platform/dos/arena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using dos::Arena;

TEST(ArenaTest, FreeAtTheTopLowersTheUsedPart) {
  Arena a(1 << 20);
  ASSERT_TRUE(a.Valid());
  EXPECT_EQ(a.UsedSize(), 0u);
  void* p = a.MemAlloc(100);
  void* q = a.MemAlloc(100);
  std::size_t top = a.UsedSize();
  EXPECT_GE(top, 200u);
  a.MemFree(p);  // a hole below the top: the used part stays
  EXPECT_EQ(a.UsedSize(), top);
  EXPECT_EQ(a.MemAlloc(100), p);  // and is reused first
  a.MemFree(q);
  EXPECT_LT(a.UsedSize(), top);
  a.MemFree(p);
  EXPECT_EQ(a.UsedSize(), 0u);  // the hole merged into the top
  EXPECT_EQ(a.MemAvail(), a.Capacity());
}

TEST(ArenaTest, ReserveRule) {
  Arena a(64 * 1024);
  a.SetSafetyReserve(4096);
  std::size_t avail = a.MemAvail();
  // A block that would leave less than the reserve is refused by the safe call...
  EXPECT_EQ(a.MemAllocSafe(avail - 2048), nullptr);
  // ... but not by the plain one.
  void* big = a.MemAlloc(avail - 2048);
  EXPECT_NE(big, nullptr);
  EXPECT_TRUE(a.LowMemory());
  a.MemFree(big);
  void* ok = a.MemAllocSafe(avail - 8192);
  EXPECT_NE(ok, nullptr);
  EXPECT_GE(a.MemAvail(), a.SafetyReserve());
  EXPECT_EQ(a.MemAlloc(a.Capacity()), nullptr);  // never more than there is
  EXPECT_EQ(a.MemAlloc(SIZE_MAX), nullptr);
}

TEST(ArenaTest, RandomWorkloadKeepsBlocksIntact) {
  Arena a(4 << 20);
  std::mt19937 rng(7);
  struct Live {
    uint8_t* P;
    std::size_t N;
    uint8_t Fill;
  };
  std::vector<Live> live;
  for (int step = 0; step < 20000; ++step) {
    if (live.empty() || rng() % 3) {
      std::size_t n = 1 + rng() % 3000;
      auto* p = static_cast<uint8_t*>(a.MemAlloc(n));
      if (!p) continue;
      EXPECT_GE(a.BlockSize(p), n);
      uint8_t fill = static_cast<uint8_t>(rng());
      std::memset(p, fill, n);
      live.push_back({p, n, fill});
    } else {
      std::size_t i = rng() % live.size();
      for (std::size_t k = 0; k < live[i].N; ++k) ASSERT_EQ(live[i].P[k], live[i].Fill);
      a.MemFree(live[i].P);
      live.erase(live.begin() + static_cast<long>(i));
    }
  }
  for (auto& l : live) {
    for (std::size_t k = 0; k < l.N; ++k) ASSERT_EQ(l.P[k], l.Fill);
    a.MemFree(l.P);
  }
  EXPECT_EQ(a.UsedSize(), 0u);
  EXPECT_EQ(a.MemAvail(), a.Capacity());
}

TEST(ArenaTest, ForeignAndDoubleFreesAreIgnored) {
  Arena a(1 << 20);
  void* p = a.MemAlloc(64);
  void* q = a.MemAlloc(64);
  int onStack = 0;
  a.MemFree(&onStack);
  a.MemFree(p);
  a.MemFree(p);  // freed twice: the lists must stay sound
  void* r = a.MemAlloc(64);
  void* s = a.MemAlloc(64);
  EXPECT_EQ(r, p);
  EXPECT_NE(s, p);
  EXPECT_NE(s, q);
}

TEST(ArenaTest, ReleaseUsedDropsThePages) {
  Arena a(1 << 20);
  auto* p = static_cast<uint8_t*>(a.MemAlloc(100000));
  std::memset(p, 0xAB, 100000);
  ASSERT_TRUE(a.ReleaseUsed());
  EXPECT_EQ(p[0], 0);  // the contents are gone until written back (the swap engine's job)
  EXPECT_EQ(p[99999], 0);
}

TEST(ArenaTest, StdAllocator) {
  std::vector<int, dos::ArenaAllocator<int>> v;
  for (int i = 0; i < 1000; ++i) v.push_back(i);
  EXPECT_TRUE(Arena::Instance().Owns(v.data()));
  EXPECT_EQ(v[999], 999);
}

TEST(ArenaTest, ReserveAllocatorRefusesIntoTheReserve) {
  Arena& a = Arena::Instance();
  std::vector<char, dos::ReserveArenaAllocator<char>> v;
  bool refused = false;
  try {
    v.resize(a.MemAvail());  // everything: the reserve must stay free
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  EXPECT_TRUE(refused);
  EXPECT_GE(a.MemAvail(), a.SafetyReserve());
  v.resize(1000);
  EXPECT_TRUE(a.Owns(v.data()));
}
