#include "services/ui/helpfile.h"

#include <cctype>

#include "platform/stream/stream.h"
#include "services/strings.h"

namespace {

// A help file is a few pages of text; more than this is not read.
constexpr int64_t HelpFileMaxSize = 512 * 1024;

const std::vector<std::string>& NoLines() {
  static const std::vector<std::string> none;
  return none;
}

// The contexts after ".topic": decimal numbers separated by blanks or commas.
// Anything else on the line ends the list.
std::vector<uint16_t> TopicContexts(const std::string& line, std::size_t from) {
  std::vector<uint16_t> contexts;
  std::size_t i = from;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '\t')) ++i;
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) break;
    uint32_t value = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
      value = value * 10 + static_cast<uint32_t>(line[i] - '0');
      if (value > 0xFFFF) return contexts;  // not a help context: the rest is ignored
      ++i;
    }
    contexts.push_back(static_cast<uint16_t>(value));
  }
  return contexts;
}

}  // namespace

THelpFile::THelpFile(tv::TStream& stream) {
  int64_t size = stream.GetSize();
  if (!stream.Ok() || size < 0) return;
  if (size > HelpFileMaxSize) size = HelpFileMaxSize;
  std::string text(static_cast<std::size_t>(size), '\0');
  stream.Read(text.data(), text.size());
  if (stream.Ok()) Parse(text);
}

THelpFile::THelpFile(const std::string& text) { Parse(text); }

void THelpFile::Parse(const std::string& text) {
  std::vector<std::string>* current = nullptr;
  for (std::string& line : SplitLines(text)) {
    if (line.rfind(".topic", 0) == 0) {
      std::vector<uint16_t> contexts = TopicContexts(line, 6);
      topics_.emplace_back();
      current = &topics_.back();
      for (uint16_t ctx : contexts) index_.emplace(ctx, topics_.size() - 1);
      continue;
    }
    if (!line.empty() && line[0] == ';') continue;
    if (current) current->push_back(std::move(line));
  }
  // Trailing blank lines of a topic are only the gap before the next one.
  for (auto& topic : topics_)
    while (!topic.empty() && topic.back().empty()) topic.pop_back();
}

const std::vector<std::string>& THelpFile::Topic(uint16_t helpCtx) const {
  auto found = index_.find(helpCtx);
  if (found == index_.end()) found = index_.find(0);
  return found == index_.end() ? NoLines() : topics_[found->second];
}
