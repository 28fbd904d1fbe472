/*
 * Shows a numbered list of items in one or more columns and lets the user move through it. Range
 * is the item count, Focused the current item and TopItem the item in the top left cell; items run
 * down each column before going on to the next. Keys, the wheel and the vertical scroll bar pass
 * through FocusItemNum, which clamps, to FocusItem, which scrolls, updates the bar and redraws.
 * TListBox supplies the texts from a vector of strings.
 */
#include <algorithm>

#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

namespace {
// List colours (entries of its palette).
enum : uint8_t { clActive = 1, clInactive = 2, clFocused = 3, clSelected = 4, clDivider = 5 };
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* h, TScrollBar* v)
    : TView(bounds), HScrollBar(h), VScrollBar(v), NumCols(numCols < 1 ? 1 : numCols) {
  Options |= ofFirstClick | ofSelectable;
  EventMask |= evBroadcast | evMouseWheel;
  // Both scroll bars are optional. The page step is 9 for one column of 10 rows, which keeps one
  // row in view, and 30 for three such columns.
  if (VScrollBar) {
    int pg = NumCols == 1 ? Size.y - 1 : Size.y * NumCols;
    VScrollBar->SetParams(0, 0, 0, pg > 0 ? pg : 1, 1);
  }
  if (HScrollBar) HScrollBar->SetParams(0, 0, Size.x / NumCols, NumCols, 1);
}

TPalette TListViewer::GetPalette() const { return TPalette("\x1A\x1A\x1B\x1C\x1D", 5); }

void TListViewer::Draw() {
  bool live = (State & (sfSelected | sfActive)) == (sfSelected | sfActive);
  uint8_t normal = GetColor(uint8_t{live ? clActive : clInactive});
  uint8_t focusedColor = GetColor(uint8_t{clFocused});
  uint8_t selectedColor = GetColor(uint8_t{clSelected});
  uint8_t divider = GetColor(uint8_t{clDivider});
  int colWidth = Size.x / NumCols + 1;
  int indent = HScrollBar ? HScrollBar->Value : 0;
  bool cursorSet = false;
  for (int i = 0; i < Size.y; ++i) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', normal, Size.x);
    for (int j = 0; j < NumCols; ++j) {
      // Column by column: with 5 rows and TopItem 10, row 3 of the second column (i = 3, j = 1)
      // shows item 18.
      int item = j * Size.y + i + TopItem;
      int curCol = j * colWidth;
      uint8_t color = normal;
      if (item < Range) {
        // When the view is not live, the focused item falls through to IsSelected, which by
        // default still marks it in the selected colour.
        if (live && item == Focused) {
          color = focusedColor;
          SetCursor(curCol + 1, i);
          cursorSet = true;
        } else if (IsSelected(item)) {
          color = selectedColor;
        }
      }
      b.MoveChar(curCol, ' ', color, colWidth);
      if (item < Range) {
        // Asks for indent extra characters, since that many are cut from the front for horizontal
        // scrolling.
        std::string text = GetText(item, colWidth + indent);
        text =
            indent < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(indent)) : "";
        if (static_cast<int>(text.size()) > colWidth - 1)
          text.resize(static_cast<size_t>(colWidth - 1));
        b.MoveStr(curCol + 1, text, color);
      }
      if (j < NumCols - 1) b.MoveChar(curCol + colWidth - 1, 0xB3, divider, 1);
    }
    WriteLine(0, i, Size.x, 1, b);
  }
  if (!cursorSet) SetCursor(-1, -1);
}

// Does not check the item against Range; FocusItemNum does that. Focused is set before the scroll
// bar, so a change broadcast coming back finds the two values equal and ends there.
void TListViewer::FocusItem(int item) {
  Focused = item;
  int page = Size.y * NumCols;
  if (item < TopItem) {
    TopItem = NumCols == 1 ? item : item - item % Size.y;
  } else if (item >= TopItem + page) {
    // The item lands in the last row, or in the last column when there are several: with 5 rows,
    // item 7 gives TopItem 3 for one column, and item 13 gives TopItem 5 for two.
    TopItem = NumCols == 1 ? item - Size.y + 1 : item - item % Size.y - Size.y * (NumCols - 1);
  }
  if (TopItem < 0) TopItem = 0;
  if (VScrollBar) VScrollBar->SetValue(item);
  DrawView();
}

void TListViewer::FocusItemNum(int item) {
  // With no items the upper limit would be -1, below the lower one, which std::clamp does not
  // allow.
  if (Range <= 0) return;
  FocusItem(std::clamp(item, 0, Range - 1));
}

std::string TListViewer::GetText(int, int) { return {}; }

bool TListViewer::IsSelected(int item) { return item == Focused; }

// The index is not passed on: receivers get this view as infoPtr and read Focused from it.
void TListViewer::SelectItem(int) { Message(Owner, evBroadcast, cmListItemSelected, this); }

// A shrinking list pulls Focused back to the last item, or to 0 when empty. The bar's maximum is
// the last index, not the count.
void TListViewer::SetRange(int range) {
  Range = range < 0 ? 0 : range;
  if (Focused >= Range) Focused = Range > 0 ? Range - 1 : 0;
  if (TopItem >= Range) TopItem = 0;
  if (VScrollBar) {
    int pg = NumCols == 1 ? Size.y - 1 : Size.y * NumCols;
    VScrollBar->SetParams(Focused, 0, Range > 0 ? Range - 1 : 0, pg > 0 ? pg : 1, 1);
  }
  DrawView();
}

void TListViewer::ChangeBounds(const TRect& bounds) {
  TView::ChangeBounds(bounds);
  if (HScrollBar) HScrollBar->SetStep(Size.x / NumCols, 1);
}

void TListViewer::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive | sfFocused)) DrawView();
}

void TListViewer::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  int page = Size.y * NumCols;
  if (event.what == evMouseDown) {
    int colWidth = Size.x / NumCols + 1;
    auto itemAt = [&](TPoint global) {
      TPoint p = MakeLocal(global);
      return p.y + Size.y * (p.x / colWidth) + TopItem;
    };
    int item = itemAt(event.mouse.where);
    if (item < Range) FocusItem(item);
    if (event.mouse.doubleClick && item < Range) {
      SelectItem(Focused);
    } else {
      TEvent e = event;
      while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        TPoint p = MakeLocal(e.mouse.where);
        int n;
        // Dragging above or below the view moves one item at a time, and evMouseAuto repeats the
        // step while the button is held.
        if (p.y < 0 && TopItem > 0)
          n = Focused - 1;
        else if (p.y >= Size.y)
          n = Focused + 1;
        else
          n = itemAt(e.mouse.where);
        if (n >= 0 && n < Range && n != Focused) FocusItem(n);
      }
    }
    ClearEvent(event);
  } else if (event.what == evMouseWheel) {
    FocusItemNum(Focused + event.mouse.wheel * 3);
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    uint16_t key = event.keyDown.keyCode;
    int to = Focused;
    // In an empty list Focused is 0 and not below Range, so Space selects nothing and the event
    // stays uncleared.
    if (event.keyDown.CharCode() == ' ' && Focused < Range) {
      SelectItem(Focused);
      ClearEvent(event);
      return;
    }
    switch (key) {
      case kbUp: to = Focused - 1; break;
      case kbDown: to = Focused + 1; break;
      case kbRight:
        // With one column, Left and Right are left uncleared for other views to use.
        if (NumCols == 1) return;
        to = Focused + Size.y;
        break;
      case kbLeft:
        if (NumCols == 1) return;
        to = Focused - Size.y;
        break;
      case kbPgDn: to = Focused + page; break;
      case kbPgUp: to = Focused - page; break;
      // Home and End go to the first and last items in view; Ctrl+PgUp and Ctrl+PgDn go to the
      // ends of the list. FocusItemNum clamps targets past either end.
      case kbHome: to = TopItem; break;
      case kbEnd: to = TopItem + page - 1; break;
      case kbCtrlPgDn: to = Range - 1; break;
      case kbCtrlPgUp: to = 0; break;
      default: return;
    }
    FocusItemNum(to);
    ClearEvent(event);
  } else if (event.what == evBroadcast) {
    if ((Options & ofSelectable) && event.message.command == cmScrollBarClicked &&
        (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar)) {
      Select();
    } else if (event.message.command == cmScrollBarChanged) {
      // The null test keeps a broadcast with a null infoPtr from matching an absent bar.
      if (VScrollBar && event.message.infoPtr == VScrollBar) {
        if (VScrollBar->Value != Focused) FocusItemNum(VScrollBar->Value);
      } else if (HScrollBar && event.message.infoPtr == HScrollBar) {
        DrawView();
      }
    }
  }
}

// ---- list box ----

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar)
    : TListViewer(bounds, numCols, nullptr, vScrollBar) {
  SetRange(0);
}

// An index outside the list gives an empty string, and a negative maxLen means no limit.
std::string TListBox::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(Items.size())) return {};
  const std::string& s = Items[static_cast<size_t>(item)];
  return maxLen >= 0 && static_cast<int>(s.size()) > maxLen
             ? s.substr(0, static_cast<size_t>(maxLen))
             : s;
}

void TListBox::NewList(std::vector<std::string> items) {
  Items = std::move(items);
  // Reset before SetRange, so that the old position is not carried into the new list.
  Focused = 0;
  TopItem = 0;
  SetRange(static_cast<int>(Items.size()));
  if (Range > 0) FocusItem(0);
  DrawView();
}

size_t TListBox::DataSize() { return sizeof(TListBoxRec); }

void TListBox::GetData(void* rec) {
  auto* r = static_cast<TListBoxRec*>(rec);
  // Hands out a pointer to the box's own vector, not a copy; it is good only while the box exists.
  r->items = &Items;
  r->selection = Focused;
}

void TListBox::SetData(const void* rec) {
  auto* r = static_cast<const TListBoxRec*>(rec);
  // NewList takes its list by value, so even a record filled by GetData, pointing at Items itself,
  // can be set back. A null list keeps the items and only moves the focus.
  if (r->items) NewList(*r->items);
  FocusItemNum(r->selection);
}

}  // namespace tv
