/*
 * Checks CommandAllowed against a table that ties groups of commands to one bit of one of four
 * rights words. An allowed command comes back unchanged and a forbidden one as 0. The tests clear
 * one bit at a time, then all words, then only the bits that the table does not use. They work on
 * the global ConfigRecord, so the fixture resets it around each test.
 */
#include "services/permission.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "services/config.h"

namespace {

// The commands that one bit governs: word is the rights word, 1 to 4, and bit the mask within it.
struct Row {
  std::vector<uint16_t> commands;
  int word;
  uint16_t bit;
};

// Both ends are included; the wider counter lets a range ending at 0xFFFF finish.
std::vector<uint16_t> Range(uint16_t a, uint16_t b) {
  std::vector<uint16_t> v;
  for (uint32_t c = a; c <= b; ++c) v.push_back(static_cast<uint16_t>(c));
  return v;
}

// Lets a row have gaps: 61000, 61002 to 61009 and 61011 make ten commands, without 61001 and
// 61010.
std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// The filter as the permission words are documented, one row per bit.
const std::vector<Row> Rows = {
    {{51000}, 1, 0x0001},
    {{52000}, 1, 0x0002},
    {{55000}, 1, 0x0004},
    {{53000}, 1, 0x0008},
    {{56000}, 1, 0x0010},
    {Join({{61000}, Range(61002, 61009), {61011}}), 1, 0x0020},
    {{59000}, 1, 0x0040},
    {{57100}, 1, 0x0080},
    {{57101}, 1, 0x0100},
    {{57102}, 1, 0x0200},
    {{57103}, 1, 0x0400},
    {{237, 59050}, 2, 0x0001},
    {{238, 241, 59051, 59068}, 2, 0x0002},
    {{239, 59052}, 2, 0x0004},
    {{59053, 59055}, 2, 0x0008},
    {{59057}, 2, 0x0010},
    {Range(59062, 59064), 2, 0x0020},
    {{59066}, 2, 0x0040},
    {{240, 59067}, 2, 0x0080},
    {Range(59069, 59073), 2, 0x0100},
    {{242, 59074}, 2, 0x0200},
    {{59075}, 2, 0x0400},
    {{59077}, 2, 0x0800},
    {{59078}, 2, 0x1000},
    {{59079}, 2, 0x2000},
    {{243, 59080}, 2, 0x4000},
    {{59020}, 3, 0x0001},
    {{59021}, 3, 0x0002},
    {{59022}, 3, 0x0004},
    {{59023}, 3, 0x0008},
    {{59025}, 3, 0x0010},
    {{59026}, 3, 0x0020},
    {{59027}, 3, 0x0040},
    {{59028}, 3, 0x0080},
    {Range(59029, 59031), 3, 0x0100},
    {{59032}, 3, 0x0200},
    {{59033}, 3, 0x0400},
    {{59034}, 3, 0x0800},
    {{59035}, 3, 0x1000},
    {{59036}, 3, 0x2000},
    {{65036}, 4, 0x0001},
    {{65006}, 4, 0x0002},
    {Range(65030, 65033), 4, 0x0004},
    {{65007}, 4, 0x0008},
    {{65034}, 4, 0x0010},
    {{65035}, 4, 0x0020},
    {{65037, 65038}, 4, 0x0040},
};

class PermissionTest : public ::testing::Test {
 protected:
  void SetUp() override { ConfigRecord.SetDefaults(); }
  void TearDown() override { ConfigRecord.SetDefaults(); }
};

TEST_F(PermissionTest, EachBitForbidsExactlyItsCommands) {
  std::set<uint16_t> filtered;
  for (const Row& r : Rows) filtered.insert(r.commands.begin(), r.commands.end());
  for (const Row& r : Rows) {
    ConfigRecord.SetDefaults();
    // Every bit but the row's own: for 0x0020 the word becomes 0xFFDF. The reset before it gives
    // back what the previous row took away.
    ConfigRecord.SetRights(r.word, static_cast<uint16_t>(0xFFFF & ~r.bit));
    std::set<uint16_t> mine(r.commands.begin(), r.commands.end());
    for (uint16_t c : filtered) {
      // Commands of the other rows must still pass, so a bit that forbids too much fails as well
      // as one that forbids too little.
      uint16_t expected = mine.count(c) ? 0 : c;
      EXPECT_EQ(CommandAllowed(c), expected)
          << "command " << c << " word " << r.word << " bit " << std::hex << r.bit;
    }
  }
}

TEST_F(PermissionTest, UnlistedCommandsPassEvenWithNoRights) {
  std::set<uint16_t> filtered;
  for (const Row& r : Rows) filtered.insert(r.commands.begin(), r.commands.end());
  // With all four words at zero, whatever still passes is outside the filter.
  for (int n = 1; n <= 4; ++n) ConfigRecord.SetRights(n, 0);
  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    auto cmd = static_cast<uint16_t>(c);
    // Command 0 expects 0 either way, so it cannot tell allowed from forbidden.
    EXPECT_EQ(CommandAllowed(cmd), filtered.count(cmd) ? 0 : cmd) << c;
  }
}

TEST_F(PermissionTest, UnusedBitsDoNotMatter) {
  // Rights1 0x0800 and 0x1000 are tested directly by the exit and clock
  // routines, not by the filter.
  ConfigRecord.SetRights(1, 0x07FF);
  // Each mask is the sum of its word's bits in Rows, here 0x0001 to 0x4000, so a row with a new
  // bit needs its mask widened too.
  ConfigRecord.SetRights(2, 0x7FFF);
  ConfigRecord.SetRights(3, 0x3FFF);
  ConfigRecord.SetRights(4, 0x007F);
  for (const Row& r : Rows)
    for (uint16_t c : r.commands) EXPECT_EQ(CommandAllowed(c), c);
}

}  // namespace
