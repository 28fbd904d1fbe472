/*
 * Finds which line ends a file's bytes use and converts between those bytes and the editor's CR LF
 * form. The kind that DetectLineEnds returns steers the other three: EditorTextLength gives the
 * room ToEditorText needs for its output, and ToFileBytes turns CR LF back into the single end.
 * For CrLf and Mixed the bytes pass unchanged.
 */
#include "editor/lineends.h"

#include <algorithm>
#include <cstring>

TLineEnds DetectLineEnds(std::string_view b) {
  bool crlf = false, cr = false, lf = false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\r') {
      if (i + 1 < b.size() && b[i + 1] == '\n') {
        crlf = true;
        // Steps over the LF of the pair; counted as a lone LF, it would turn a pure CR LF file
        // into Mixed.
        ++i;
      } else {
        cr = true;
      }
    } else if (b[i] == '\n') {
      lf = true;
    }
  }
  if (lf && !cr && !crlf) return TLineEnds::Lf;
  if (cr && !lf && !crlf) return TLineEnds::Cr;
  // Also the answer for an empty file or one without a line end.
  if (!cr && !lf) return TLineEnds::CrLf;
  return TLineEnds::Mixed;
}

uint64_t EditorTextLength(std::string_view b, TLineEnds ends) {
  if (ends == TLineEnds::Lf)
    return b.size() + static_cast<uint64_t>(std::count(b.begin(), b.end(), '\n'));
  if (ends == TLineEnds::Cr)
    return b.size() + static_cast<uint64_t>(std::count(b.begin(), b.end(), '\r'));
  return b.size();
}

void ToEditorText(std::string_view b, TLineEnds ends, char* out) {
  if (ends != TLineEnds::Lf && ends != TLineEnds::Cr) {
    std::memcpy(out, b.data(), b.size());
    return;
  }
  const char end = ends == TLineEnds::Lf ? '\n' : '\r';
  for (char c : b) {
    if (c == end) {
      *out++ = '\r';
      *out++ = '\n';
    } else {
      *out++ = c;
    }
  }
}

std::string ToFileBytes(std::string_view t, TLineEnds ends) {
  if (ends != TLineEnds::Lf && ends != TLineEnds::Cr) return std::string(t);
  const char end = ends == TLineEnds::Lf ? '\n' : '\r';
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      out.push_back(end);
      ++i;
    } else {
      out.push_back(t[i]);
    }
  }
  return out;
}
