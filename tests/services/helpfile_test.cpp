// The help file's topics.
#include <gtest/gtest.h>

#include "platform/stream/stream.h"
#include "services/ui/helpfile.h"

namespace {

using Lines = std::vector<std::string>;

TEST(HelpFile, TopicsByContext) {
  THelpFile file(std::string(
      "; comment\r\n"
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
