// The lines tavdb reads, on any bytes: \xHH texts give back every byte string
// the escaping writes; the block reader hands out the lines a plain split
// gives, cut only where they are too long, whatever the block size; and a
// load line split into fields and escaped again splits the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fileblock/check.h"
#include "fileblock/tavdblines.h"

namespace {

constexpr std::size_t MaxLine = 40;

// The lines of text split at LF, each without a CR before its LF.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = nl == std::string::npos ? text.size() : nl + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string escaped = FbEscapeKey(text);
  if (tavdb::Unescape(escaped) != text) std::abort();
  if (escaped.find_first_of("\t\n\r ") != std::string::npos) std::abort();
  const std::string once = tavdb::Unescape(text);
  if (tavdb::Unescape(FbEscapeKey(once)) != once || once.size() > text.size()) std::abort();

  const std::vector<std::string> expected = Split(text);
  std::istringstream in(text);
  tavdb::LineReader reader(in, MaxLine, 1 + size % 13);
  std::string_view line;
  std::size_t n = 0;
  while (reader.Next(line)) {
    if (n >= expected.size() || reader.Number() != static_cast<long>(n) + 1) std::abort();
    const std::string& want = expected[n++];
    if (want.size() <= MaxLine ? line != want : line.size() != MaxLine + 1) std::abort();

    tavdb::LoadLine fields;
    if (!tavdb::SplitLoadLine(line, 2, fields).empty()) continue;
    const std::string again = FbEscapeKey(fields.Keys[0]) + "\t" + FbEscapeKey(fields.Keys[1]) +
                              "\t" + FbEscapeKey(fields.Data);
    tavdb::LoadLine back;
    if (!tavdb::SplitLoadLine(again, 2, back).empty() || back.Keys != fields.Keys ||
        back.Data != fields.Data)
      std::abort();
  }
  if (n != expected.size()) std::abort();
  return 0;
}
