/*
 * Compares HintText with a fixture table over the whole 16-bit context range, then pins some texts
 * literally and checks the contexts answered by a callback. That callback is state shared between
 * tests, so the test that sets it clears it before it ends.
 */
#include "services/hints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

// A missing file gives an empty table, which the caller's size check catches; a repeated number
// keeps its last text.
std::map<int, std::string> HintsAsWritten() {
  std::ifstream in(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/hints.tsv");
  std::map<int, std::string> table;
  std::string line;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    table[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
  }
  return table;
}

TEST(HintText, EveryContextAsWritten) {
  auto table = HintsAsWritten();
  ASSERT_EQ(table.size(), 216u);
  EXPECT_EQ(HintTableSize(), 216);
  // The counter is wider than a context, as a 16-bit one would wrap at 0xFFFF and never end the
  // loop.
  for (uint32_t ctx = 0; ctx <= 0xFFFF; ++ctx) {
    if (ctx == hcUserMenuWindow || ctx == hcUserMenuItem) continue;
    auto it = table.find(static_cast<int>(ctx));
    EXPECT_EQ(HintText(static_cast<uint16_t>(ctx)), it == table.end() ? "" : it->second) << ctx;
  }
}

TEST(HintText, SharedAndTrailingBlankTexts) {
  EXPECT_EQ(HintText(147), HintText(148));
  for (uint16_t ctx : {301, 500, 600, 650, 1034, 1036, 1040})
    EXPECT_EQ(HintText(ctx), HintText(1038)) << ctx;
  EXPECT_EQ(HintText(1038), "Select Edit menu <Alt-E> to choose commands");
  EXPECT_EQ(HintText(308), "Delete the selected directory ");
  EXPECT_EQ(HintText(1006), "Goto he next database record");
  for (uint16_t ctx : {0, 202, 999, 1041}) EXPECT_EQ(HintText(ctx), "") << ctx;
}

TEST(HintText, UserMenuContextsAskTheWindow) {
  const std::string fallback = "Press highlighted letter or <Enter> to run a program";
  SetUserMenuHintSource(nullptr);
  EXPECT_EQ(HintText(201), fallback);
  EXPECT_EQ(HintText(203), fallback);
  std::string answer;
  // Captures answer by reference, so later assignments change the hint without setting the source
  // again.
  SetUserMenuHintSource([&] { return answer; });
  EXPECT_EQ(HintText(203), fallback) << "an item without a hint of its own";
  answer = "Runs the editor";
  EXPECT_EQ(HintText(203), "Runs the editor");
  EXPECT_EQ(HintText(201), "Runs the editor");
  SetUserMenuHintSource(nullptr);
}

}  // namespace
