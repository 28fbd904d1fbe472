/*
 * Draws bytes as a grid of characters, one cell a byte and row by row at the view's width, with
 * one run in the highlight colour; the pointer is kept, so the bytes must outlive the grid.
 */
#include "disk/ui/diskviews.h"

using namespace tv;

TByteGrid::TByteGrid(const TRect& bounds, const uint8_t* data, uint16_t count, uint16_t base,
                     int16_t highlightStart, uint16_t highlightLength)
    : TView(bounds),
      Data(data),
      Count(count),
      Base(base),
      HighlightStart(highlightStart),
      HighlightLength(highlightLength) {}

TPalette TByteGrid::GetPalette() const { return TPalette("\x1A\x13", 2); }

void TByteGrid::Draw() {
  const uint8_t normal = GetColor(uint8_t{1}), highlight = GetColor(uint8_t{2});
  TDrawBuffer b;
  for (int r = 0; r < Size.y; ++r) {
    for (int k = 0; k < Size.x; ++k) {
      // Counted from the start of Data, as HighlightStart is: at width 16 and Base 256, row 1,
      // column 2 is 16 + 2 + 256 = 274.
      const long index = static_cast<long>(r) * Size.x + k + Base;
      if (Data && index < long{Base} + Count) {
        const bool lit = index >= HighlightStart && index < long{HighlightStart} + HighlightLength;
        // Byte 00h is a blank (a 0 to the draw buffer keeps the old character).
        b.MoveChar(k, Data[index] ? Data[index] : ' ', lit ? highlight : normal, 1);
      } else {
        b.MoveChar(k, ' ', normal, 1);
      }
    }
    WriteLine(0, r, Size.x, 1, b);
  }
}

void TByteGrid::SetHighlight(int16_t start, uint16_t length) {
  HighlightStart = start;
  HighlightLength = length;
  DrawView();
}
