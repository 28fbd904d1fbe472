// The help file TAV.HLP and the window that shows one of its topics.
//
// The file is plain text (code page 437, lines ending in CR LF or LF):
//
//   ; a comment line
//   .topic 118 119        starts a topic for these help contexts
//   text of the topic     shown as written, up to the next .topic line
//
// Contexts without a topic of their own show topic 0, when the file has one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tv {
class TStream;
class TWindow;
}  // namespace tv

class THelpFile {
 public:
  // Reads the whole file from the stream; a stream in error leaves the
  // object empty and the stream's status tells the caller.
  explicit THelpFile(tv::TStream& stream);
  // Builds the topics from the file's bytes (tests, the reader itself).
  explicit THelpFile(const std::string& text);

  // The lines of the topic for the context (topic 0 when it has none), or an
  // empty list when neither exists.
  const std::vector<std::string>& Topic(uint16_t helpCtx) const;
  std::size_t TopicCount() const { return topics_.size(); }
  // True when the context has a topic of its own (not topic 0's).
  bool HasTopic(uint16_t helpCtx) const { return index_.count(helpCtx) != 0; }

 private:
  void Parse(const std::string& text);
  std::vector<std::vector<std::string>> topics_;
  std::map<uint16_t, std::size_t> index_;
};

// The help window for a context: a scrolling window of the topic's lines,
// ended by Esc like a dialog. nullptr when there is no room for one.
std::unique_ptr<tv::TWindow> NewHelpWindow(const THelpFile& file, uint16_t helpCtx);
