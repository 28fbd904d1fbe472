/*
 * Draws a strip with the cursor's line and column set into a fill character. SetValue takes
 * zero-based numbers and redraws on a change; Draw then picks the colour and gets its text from
 * Row. Both depend on whether the owner is being dragged, so SetState redraws when that flag is
 * set or cleared.
 */
#include "editor/indicator.h"

#include <algorithm>

#include "editor/editor.h"
#include "platform/views/group.h"

TLineIndicator::TLineIndicator(const tv::TRect& bounds, uint8_t style)
    : tv::TView(bounds), Style(style) {
  GrowMode = tv::gfGrowLoY | tv::gfGrowHiY;  // keeps its place above the owner's bottom edge
}

tv::TPalette TLineIndicator::GetPalette() const { return tv::TPalette("\x02\x03", 2); }

std::string TLineIndicator::Row(int width) const {
  const bool dragging = Owner && Owner->GetState(tv::sfDragging);
  const char fill = (dragging || Style == PlainStyle) ? '\xC4' : '\xCD';
  std::string row(static_cast<std::size_t>(std::max(0, width)), fill);
  int first = 0;
  if (Style == WindowStyle && Modified && width > 0) {
    row[0] = '\x0F';
    first = 1;
  }
  // Widened to 64 bits before adding 1, so the largest 32-bit value does not wrap to 0.
  const std::string text =
      " " + std::to_string(uint64_t{Line} + 1) + ":" + std::to_string(uint64_t{Column} + 1) + " ";
  const int colon = static_cast<int>(text.find(':'));
  // The colon at column 7 (window style) or 5 (plain); a wider number moves
  // the text left, and never over the modified mark or out of the view.
  int start = (Style == WindowStyle ? 7 : 5) - colon;
  start = std::max(start, first);
  start = std::min(start, std::max(first, width - static_cast<int>(text.size())));
  for (int i = 0; i < static_cast<int>(text.size()) && start + i < width; ++i)
    row[static_cast<std::size_t>(start + i)] = text[static_cast<std::size_t>(i)];
  return row;
}

void TLineIndicator::Draw() {
  const bool dragging = Owner && Owner->GetState(tv::sfDragging);
  const uint8_t color = GetColor(static_cast<uint8_t>(dragging ? 2 : 1));
  tv::TDrawBuffer b;
  const int width = std::min(Size.x, tv::TDrawBuffer::MaxWidth);
  b.MoveStr(0, Row(width), color);
  WriteLine(0, 0, width, Size.y, b);
}

void TLineIndicator::SetState(uint16_t state, bool enable) {
  tv::TView::SetState(state, enable);
  if (state & tv::sfDragging) DrawView();
}

void TLineIndicator::SetValue(uint32_t line, uint32_t column, bool modified) {
  if (line == Line && column == Column && modified == Modified) return;
  Line = line;
  Column = column;
  Modified = modified;
  DrawView();
}
