// Positions in the text: characters (CR LF one step), lines, words, and
// display columns with tabs expanded to the next multiple of 8.
#include "editor/editor.h"

uint32_t TTextEditor::NextChar(uint32_t p) const {
  if (p >= BufLen) return BufLen;
  ++p;
  if (p < BufLen && CharAt(p - 1) == '\r' && CharAt(p) == '\n') ++p;
  return p;
}

uint32_t TTextEditor::PrevChar(uint32_t p) const {
  if (p == 0) return 0;
  --p;
  if (p > 0 && CharAt(p) == '\n' && CharAt(p - 1) == '\r') --p;
  return p;
}

uint32_t TTextEditor::LineStart(uint32_t p) const {
  uint32_t i = std::min(p, BufLen);
  while (i > 0 && CharAt(i - 1) != '\r') --i;
  if (i > 0 && i < p && CharAt(i) == '\n') ++i;
  return i;
}

uint32_t TTextEditor::LineEnd(uint32_t p) const {
  while (p < BufLen && CharAt(p) != '\r') ++p;
  return std::min(p, BufLen);
}

uint32_t TTextEditor::NextLine(uint32_t p) const { return NextChar(LineEnd(p)); }

uint32_t TTextEditor::PrevLine(uint32_t p) const { return LineStart(PrevChar(LineStart(p))); }

uint32_t TTextEditor::NextWord(uint32_t p) const {
  while (p < BufLen && IsWordChar(CharAt(p))) p = NextChar(p);
  while (p < BufLen && !IsWordChar(CharAt(p))) p = NextChar(p);
  return p;
}

uint32_t TTextEditor::PrevWord(uint32_t p) const {
  while (p > 0 && !IsWordChar(CharAt(PrevChar(p)))) p = PrevChar(p);
  while (p > 0 && IsWordChar(CharAt(PrevChar(p)))) p = PrevChar(p);
  return p;
}

int TTextEditor::CharPos(uint32_t p, uint32_t target) const {
  int col = 0;
  for (; p < target; ++p) col = CharAt(p) == '\t' ? (col | 7) + 1 : col + 1;
  return col;
}

uint32_t TTextEditor::CharPtr(uint32_t p, int col) const {
  int pos = 0;
  while (pos < col && p < BufLen && CharAt(p) != '\r') {
    pos = CharAt(p) == '\t' ? (pos | 7) + 1 : pos + 1;
    ++p;
  }
  if (pos > col) --p;
  return p;
}

uint32_t TTextEditor::LineMove(uint32_t p, int count) const {
  const uint32_t start = LineStart(p);
  const int col = CharPos(start, p);
  uint32_t i = start;
  bool moved = true;
  for (; count != 0; count += count < 0 ? 1 : -1) {
    const uint32_t before = i;
    i = count < 0 ? PrevLine(i) : NextLine(i);
    moved = i != before;
  }
  // A step that could not move (the first line going up, an empty last
  // line going down) leaves the cursor at that line's start.
  return moved ? CharPtr(i, col) : i;
}
