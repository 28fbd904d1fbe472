// Replace all with whole words in a 60 KB file of CR LF lines, byte for byte
// against perl's s/\bWORD\b/NEW/g (and /gi for the case-insensitive form).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/editor.h"
#include "support/files.h"

namespace {

std::string SampleText() {
  // Underscores and digits count as word characters, so "cat_5" and "cat9" stay, while "cat-like"
  // and "(cat)" change. The last entry is spelled in hex because a \x escape would swallow the
  // "ca" of a plain "cat" as further digits.
  const char* words[] = {
      "cat",    "Cat",    "CAT",       "cats",
      "concat", "cat_5",  "_cat",      "cat9",
      "dog",    "the",    "a",         "scatter",
      "caT",    "bobcat", "cat-like",  "(cat)",
      "\tcat",  "x",      "catalogue", "\xE9\x63\x61\x74"};  // a byte past ASCII, then "cat"
  // The fixed seed gives the same text on every run.
  std::mt19937 random(1234);
  std::string text;
  while (text.size() < 60 * 1024) {
    // From 0 to 11 words; 0 makes an empty line.
    int n = static_cast<int>(random() % 12);
    for (int i = 0; i < n; ++i) {
      if (i) text += ' ';
      text += words[random() % (sizeof words / sizeof *words)];
    }
    text += "\r\n";
  }
  return text;
}

std::string Perl(const std::string& program, const std::string& input) {
  ScratchDir scratch;
  WriteBytes(scratch / "in.txt", input);
  // The program stands in single quotes for the command line, so it must not contain one itself.
  return RunTool("perl -pe '" + program + "' '" + (scratch / "in.txt") + "'");
}

std::string ReplaceAll(const std::string& text, const std::string& find, const std::string& with,
                       uint16_t options) {
  // Each "cat" turned into "tiger" adds two bytes; twice the text's size leaves room for them all.
  TTextEditor e(tv::TRect(0, 0, 80, 25), nullptr, nullptr, nullptr,
                static_cast<uint32_t>(text.size() * 2));
  // SetText takes the text from the end of the buffer, so the copy must come first and end on the
  // buffer's last byte.
  std::copy(text.begin(), text.end(), e.Buffer + e.BufSize - text.size());
  e.SetText(static_cast<uint32_t>(text.size()));
  int failed = 0;
  EditorDialog = [&](int code, void* info) -> uint16_t {
    if (code == edReplace) {
      auto* rec = static_cast<TReplaceDialogRec*>(info);
      rec->Find = find;
      rec->Replace = with;
      rec->Options = options;
      return tv::cmOK;
    }
    failed += code == edSearchFailed || code == edOutOfMemory;
    return tv::cmOK;
  };
  tv::TEvent replace = tv::CommandEvent(cmReplace);
  e.HandleEvent(replace);
  // The lambda above refers to locals of this function, so it must be replaced before returning.
  EditorDialog = [](int, void*) -> uint16_t { return tv::cmCancel; };
  EXPECT_EQ(failed, 0);
  return e.Text();
}

TEST(ReplaceOracle, WholeWordsAgainstPerl) {
  ASSERT_TRUE(HaveTool("perl")) << "scripts/deps installs perl";
  const std::string text = SampleText();
  struct Case {
    const char* perl;
    uint16_t options;
  } cases[] = {
      {"s/\\bcat\\b/tiger/g", efReplaceAll | efWholeWordsOnly | efCaseSensitive},
      {"s/\\bcat\\b/tiger/gi", efReplaceAll | efWholeWordsOnly},
  };
  for (const Case& c : cases) {
    std::string ours = ReplaceAll(text, "cat", "tiger", c.options);
    std::string theirs = Perl(c.perl, text);
    // Without this, a text in which neither side replaced a word would pass.
    EXPECT_NE(ours, text);
    // EXPECT_TRUE keeps a failure from printing both 60 KB texts.
    EXPECT_TRUE(ours == theirs) << c.perl << ": the results differ (" << ours.size() << " and "
                                << theirs.size() << " bytes)";
  }
}

}  // namespace
