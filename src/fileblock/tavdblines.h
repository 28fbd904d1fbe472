// The lines tavdb reads: KEY1<TAB>KEY2...<TAB>DATA for load, a key for the
// lookups of find. Bytes may be written \xHH (two hex digits), as tavdb
// writes every byte outside 21h..7Eh and the backslash (FbEscapeKey).
#pragma once
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tavdb {

// \xHH becomes the byte; anything else, a backslash not followed by x and
// two hex digits included, stands for itself.
std::string Unescape(std::string_view text);

// The lines of a stream, read in blocks. A line ends at LF (a CR before it
// is dropped) or at the end of the stream. A line longer than maxLength is
// handed out cut to maxLength + 1 bytes, the rest skipped, so that memory
// stays bounded whatever the input.
class LineReader {
 public:
  LineReader(std::istream& in, std::size_t maxLength, std::size_t blockSize = 1 << 16);
  // The next line (valid until the next call); false at the end.
  bool Next(std::string_view& line);
  long Number() const { return number_; }  // of the line last handed out, from 1

 private:
  bool Fill();
  std::istream& in_;
  std::size_t max_;
  std::vector<char> block_;
  std::size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
  std::string long_;  // a line that runs across blocks
  long number_ = 0;
};

// A load line split for keyCount keys: the keys and the data, unescaped.
struct LoadLine {
  std::vector<std::string> Keys;
  std::string Data;
};
// "" when the line holds keyCount keys (the data may be empty), else why it
// is refused: a blank line, fewer fields than keys.
std::string SplitLoadLine(std::string_view line, int keyCount, LoadLine& out);

}  // namespace tavdb
