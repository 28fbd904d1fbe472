/*
 * Draws the lines from top_ downwards and scrolls them by changing top_. HandleEvent and SetLines
 * both hold top_ between 0 and the line count less the view's height, or at 0 when all the lines
 * fit.
 */
#include "services/ui/linesview.h"

#include <algorithm>

TLinesView::TLinesView(const tv::TRect& bounds, std::vector<std::string> lines)
    : tv::TView(bounds), lines_(std::move(lines)) {
  Options |= tv::ofSelectable;
  GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
  EventMask |= tv::evMouseWheel;
}

void TLinesView::Draw() {
  uint8_t color = GetColor(static_cast<uint8_t>(6));
  for (int y = 0; y < Size.y; ++y) {
    tv::TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.x);
    std::size_t line = static_cast<std::size_t>(top_ + y);
    if (line < lines_.size()) b.MoveStr(0, lines_[line], color);
    WriteLine(0, y, Size.x, 1, b);
  }
}

void TLinesView::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  // With 16 rows, top_ at 14 and a new list of 20 lines, the limit is 4 and top_ becomes 4.
  top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(lines_.size()) - Size.y));
  DrawView();
}

void TLinesView::HandleEvent(tv::TEvent& event) {
  tv::TView::HandleEvent(event);
  int last = std::max(0, static_cast<int>(lines_.size()) - Size.y);
  int top = top_;
  if (event.what == tv::evMouseWheel) {
    top += 3 * event.mouse.wheel;
  } else if (event.what == tv::evKeyDown) {
    switch (event.keyDown.keyCode) {
      case tv::kbUp: --top; break;
      case tv::kbDown: ++top; break;
      case tv::kbPgUp: top -= Size.y; break;
      case tv::kbPgDn: top += Size.y; break;
      case tv::kbHome:
      case tv::kbCtrlPgUp: top = 0; break;
      case tv::kbEnd:
      case tv::kbCtrlPgDn: top = last; break;
      // Returns before ClearEvent, so a key that does not scroll is left for other handlers.
      default: return;
    }
  } else {
    return;
  }
  // The steps above may overshoot: PgDn from 12 with 16 rows gives 28, cut to last.
  top_ = std::clamp(top, 0, last);
  DrawView();
  ClearEvent(event);
}
