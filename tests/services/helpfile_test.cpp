// The help file's topics.
#include "services/ui/helpfile.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/stream/stream.h"
#include "support/files.h"

namespace {

using Lines = std::vector<std::string>;

TEST(HelpFile, TopicsByContext) {
  THelpFile file(
      std::string("; comment\r\n"
                  "before any topic is ignored\n"
                  ".topic 0\r\n"
                  "general\r\n"
                  "\r\n"
                  ".topic 118, 119 120\n"
                  "system\n"
                  "  indented; kept\n"
                  "\n"
                  "\n"
                  ".topic 70000 5\n"  // not a context: the rest of the line is not read
                  "five?\n"
                  ".topic 121\n"));
  EXPECT_EQ(file.TopicCount(), 4u);
  EXPECT_EQ(file.Topic(0), Lines{"general"});
  EXPECT_EQ(file.Topic(119), (Lines{"system", "  indented; kept"}));
  EXPECT_EQ(file.Topic(120), file.Topic(118));
  EXPECT_EQ(file.Topic(5), Lines{"general"});  // 5 was not read
  EXPECT_EQ(file.Topic(121), Lines{});         // a topic of its own, empty
  EXPECT_EQ(file.Topic(999), Lines{"general"});
}

TEST(HelpFile, NoGeneralTopicGivesNothing) {
  THelpFile file(std::string(".topic 7\nseven\n"));
  EXPECT_EQ(file.Topic(7), Lines{"seven"});
  EXPECT_TRUE(file.Topic(8).empty());
  THelpFile empty(std::string{});
  EXPECT_TRUE(empty.Topic(0).empty());
}

TEST(HelpFile, ReadsFromAStream) {
  std::string text = ".topic 1\none\n";
  tv::TMemoryStream stream(std::vector<uint8_t>(text.begin(), text.end()));
  THelpFile file(stream);
  EXPECT_TRUE(stream.Ok());
  EXPECT_EQ(file.Topic(1), Lines{"one"});
}

}  // namespace

namespace {

// The system's own help file: a topic of its own for every help context the
// system defines, each line within the help window's 72 columns, and only
// code page 437 text a terminal can show (no control characters).
TEST(HelpFile, TheSystemsFileHasATopicForEveryContext) {
  const std::string source = TAV_SOURCE_DIR;
  THelpFile file(ReadBytes(source + "/src/tav/TAV.HLP"));
  std::string header = ReadBytes(source + "/src/services/helpcontexts.h");
  std::regex constant(R"(constexpr uint16_t (hc\w+) = (\d+);)");
  int contexts = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), constant);
       it != std::sregex_iterator(); ++it) {
    ++contexts;
    EXPECT_TRUE(file.HasTopic(static_cast<uint16_t>(std::stoi((*it)[2]))))
        << (*it)[1] << " = " << (*it)[2] << " has no topic";
  }
  EXPECT_GT(contexts, 100);
  EXPECT_TRUE(file.HasTopic(0));
  for (uint16_t ctx = 0; ctx < 2000; ++ctx) {
    if (!file.HasTopic(ctx)) continue;
    for (const std::string& line : file.Topic(ctx)) {
      EXPECT_LE(line.size(), 72u) << "topic " << ctx << ": " << line;
      for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "topic " << ctx;
    }
  }
}

}  // namespace
