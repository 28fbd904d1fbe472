/*
 * Fills one row of character cells before it is written to the screen, and reads the tilde markup
 * of hot letters. Positions outside the buffer are skipped, so callers may pass text that starts
 * left of it or runs past its end.
 */
#include "platform/views/view.h"

namespace tv {

void TDrawBuffer::MoveChar(int indent, uint8_t ch, uint8_t attr, int count) {
  for (int i = indent; i < indent + count && i < MaxWidth; ++i) {
    if (i < 0) continue;
    // A zero character or attribute keeps what the cell had, so text and colour can be laid down
    // separately.
    if (ch) cells[i].ch = ch;
    if (attr) cells[i].attr = attr;
  }
}

void TDrawBuffer::MoveStr(int indent, std::string_view str, uint8_t attr) {
  for (size_t k = 0; k < str.size(); ++k) {
    int i = indent + static_cast<int>(k);
    if (i >= MaxWidth) break;
    if (i < 0) continue;
    cells[i].ch = static_cast<uint8_t>(str[k]);
    if (attr) cells[i].attr = attr;
  }
}

int TDrawBuffer::MoveCStr(int indent, std::string_view str, uint16_t attrs) {
  bool hot = false;
  int i = indent;
  for (char c : str) {
    if (c == '~') {
      hot = !hot;
      continue;
    }
    if (i >= 0 && i < MaxWidth) {
      cells[i].ch = static_cast<uint8_t>(c);
      cells[i].attr = hot ? static_cast<uint8_t>(attrs >> 8) : static_cast<uint8_t>(attrs);
    }
    ++i;
  }
  // Counts the columns the text takes without tildes, including those cut off at the edges.
  return i - indent;
}

void TDrawBuffer::PutAttribute(int indent, uint8_t attr) {
  if (indent >= 0 && indent < MaxWidth) cells[indent].attr = attr;
}

void TDrawBuffer::PutChar(int indent, uint8_t ch) {
  if (indent >= 0 && indent < MaxWidth) cells[indent].ch = ch;
}

int CStrLen(std::string_view str) {
  int n = 0;
  for (char c : str)
    if (c != '~') ++n;
  return n;
}

char HotKey(std::string_view str) {
  size_t p = str.find('~');
  // A tilde at the very end marks nothing and gives 0.
  if (p == std::string_view::npos || p + 1 >= str.size()) return 0;
  unsigned char c = static_cast<unsigned char>(str[p + 1]);
  // Only ASCII letters are raised: "S~a~ve" gives 'A'.
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
}

}  // namespace tv
