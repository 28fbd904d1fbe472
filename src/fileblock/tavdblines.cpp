/*
 * Turns a stream's bytes into lines, and a load line into its keys and data. LineReader::Next
 * takes lines out of block_, which Fill reloads once it is used up, and gathers in long_ a line
 * that crosses a block's end. SplitLoadLine cuts at the tabs first and runs Unescape on the pieces
 * afterwards, so a tab written \x09 stays inside its key.
 */
#include "fileblock/tavdblines.h"

#include <algorithm>
#include <cstring>

namespace tavdb {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Unescape(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound makes sure both digits are there: "\x4" at the end of the text is copied as it
    // stands, while "\x41" becomes "A".
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      const int hi = HexDigit(text[i + 2]), lo = HexDigit(text[i + 3]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi << 4 | lo);
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

LineReader::LineReader(std::istream& in, std::size_t maxLength, std::size_t blockSize)
    : in_(in), max_(maxLength), block_(blockSize) {}

bool LineReader::Fill() {
  if (eof_) return false;
  in_.read(block_.data(), static_cast<std::streamsize>(block_.size()));
  end_ = static_cast<std::size_t>(in_.gcount());
  pos_ = 0;
  // A short read means the stream has ended, so later calls return false without reading again.
  if (end_ < block_.size()) eof_ = true;
  return end_ > 0;
}

bool LineReader::Next(std::string_view& line) {
  // The line without its CR; one longer than max_ cut to max_ + 1 bytes,
  // enough to tell that it is too long.
  bool dropped = false;  // bytes of the line not kept
  auto hand = [&](std::string_view l) {
    // After a cut the last byte kept is not the line's end, so a CR there is left alone.
    if (!dropped && !l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (dropped || l.size() > max_) l = l.substr(0, max_ + 1);
    line = l;
    ++number_;
    return true;
  };
  long_.clear();
  bool started = false;
  for (;;) {
    if (pos_ == end_ && !Fill()) {
      if (!started) return false;
      return hand(long_);  // the last line, without LF
    }
    started = true;
    const char* start = block_.data() + pos_;
    const void* nl = std::memchr(start, '\n', end_ - pos_);
    const std::size_t n =
        nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - start) : end_ - pos_;
    pos_ += n + (nl ? 1 : 0);
    if (nl && long_.empty() && !dropped) return hand(std::string_view(start, n));  // no copy
    // Keeping max_ + 1 bytes lets a line of exactly max_ bytes with its CR pass. With max_ 10 and
    // 8 bytes held, room is 3: a piece of 5 adds 3 and sets dropped.
    const std::size_t room = max_ + 1 - std::min(long_.size(), max_ + 1);
    long_.append(start, std::min(n, room));
    dropped = dropped || n > room;
    if (nl) return hand(long_);
  }
}

std::string SplitLoadLine(std::string_view line, int keyCount, LoadLine& out) {
  if (line.empty()) return "blank line";
  out.Keys.resize(static_cast<std::size_t>(keyCount));
  std::size_t at = 0;
  for (int k = 0; k < keyCount; ++k) {
    const std::size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos && k + 1 < keyCount)
      return "fewer fields than keys (" + std::to_string(k + 1) + " of " +
             std::to_string(keyCount) + ")";
    const std::size_t end = tab == std::string_view::npos ? line.size() : tab;
    out.Keys[static_cast<std::size_t>(k)] = Unescape(line.substr(at, end - at));
    // With no tab left, at goes one past the size to mark the data as absent: "A", a tab and "B"
    // for two keys end with at 4 and size 3, so Data is empty.
    at = tab == std::string_view::npos ? line.size() + 1 : tab + 1;
  }
  out.Data = at <= line.size() ? Unescape(line.substr(at)) : std::string();
  return "";
}

}  // namespace tavdb
