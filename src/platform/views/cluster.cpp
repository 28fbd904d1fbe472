/*
 * Shows a list of items in columns, each with a mark, and turns keys and clicks into changes of
 * one 16-bit Value. TCluster does the layout, drawing and event handling; the subclasses decide
 * through Mark, Press and MovedTo what Value means, a bit set or a chosen index. HandleEvent moves
 * Sel, calls those hooks and then redraws, so Value and Sel together are the state on which
 * drawing and input rely.
 */
#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/base/littleendian.h"
#include "platform/bios/keys.h"
#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

namespace {
// Cluster colours (entries of its palette).
enum : uint8_t { ccNormal = 1, ccSelected = 2, ccNormalHot = 3, ccSelectedHot = 4, ccDisabled = 5 };
}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), Items(std::move(items)) {
  // The pre- and post-process bits let the owner offer keys while another view has the focus,
  // which the hot letters need.
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  State |= sfCursorVis;
}

TPalette TCluster::GetPalette() const { return TPalette("\x10\x11\x12\x12\x1F", 5); }

namespace {
// Items fill a column top to bottom, then the next column.
int ColumnWidth(const TCluster* c) {
  int w = 0;
  for (const std::string& s : c->Items) w = std::max(w, CStrLen(s));
  // Five columns for the icon, the widest text without its tildes, and one blank: a longest item
  // of 4 characters gives columns 10 wide.
  return w + 6;
}
TPoint ItemPos(const TCluster* c, int item) {
  // A view of height zero counts as one row, which keeps the divisions below from dividing by
  // zero.
  int rows = std::max(1, c->Size.y);
  // With 3 rows, item 7 lands in column 7 / 3 = 2, row 7 % 3 = 1.
  return {item / rows * ColumnWidth(c), item % rows};
}
int ItemAt(const TCluster* c, TPoint p) {
  int rows = std::max(1, c->Size.y);
  int col = p.x / ColumnWidth(c);
  int item = col * rows + p.y;
  // The row test is needed besides the item range: with 3 rows, a point at row 3 of column 0 would
  // otherwise count as item 3, the top of column 1.
  return p.y >= 0 && p.y < rows && item >= 0 && item < static_cast<int>(c->Items.size()) ? item
                                                                                         : -1;
}
}  // namespace

void TCluster::DrawBox(const char* icon, char marker) {
  bool disabled = State & sfDisabled;
  // Packed as MoveCStr expects it: the high byte colours the text between tildes, the low byte the
  // rest.
  uint16_t normal = static_cast<uint16_t>(GetColor(uint8_t{ccNormalHot}) << 8 |
                                          GetColor(uint8_t{disabled ? ccDisabled : ccNormal}));
  uint16_t selected =
      static_cast<uint16_t>(GetColor(uint8_t{ccSelectedHot}) << 8 | GetColor(uint8_t{ccSelected}));
  int rows = Size.y;
  for (int y = 0; y < rows; ++y) {
    TDrawBuffer b;
    b.MoveChar(0, ' ', static_cast<uint8_t>(normal), Size.x);
    for (int item = 0; item < static_cast<int>(Items.size()); ++item) {
      TPoint p = ItemPos(this, item);
      if (p.y != y) continue;
      uint16_t color = (item == Sel && (State & sfFocused)) ? selected : normal;
      int w = ColumnWidth(this);
      // Blanks the full column width first, so that the selected colour also covers the space
      // after a short text.
      b.MoveChar(p.x, ' ', static_cast<uint8_t>(color), w);
      b.MoveStr(p.x, icon, static_cast<uint8_t>(color));
      // Overwrites the middle of the five-character icon and keeps its colour, as PutChar sets no
      // attribute.
      if (Mark(item)) b.PutChar(p.x + 2, static_cast<uint8_t>(marker));
      b.MoveCStr(p.x + 5, Items[static_cast<size_t>(item)], color);
    }
    WriteLine(0, y, Size.x, 1, b);
  }
  TPoint c = ItemPos(this, Sel);
  SetCursor(c.x + 2, c.y);
}

void TCluster::Draw() {}

void TCheckBoxes::Draw() { DrawBox(" [ ] ", 'X'); }
// Value has 16 bits, so items from 16 on never show a mark and Press ignores them.
bool TCheckBoxes::Mark(int item) { return item < 16 && (Value & (1u << item)); }
void TCheckBoxes::Press(int item) {
  if (item < 16) Value ^= static_cast<uint16_t>(1u << item);
}

void TRadioButtons::Draw() {
  // Value can be set from outside, so Sel is brought in line before drawing and before each event.
  // An index past the items leaves Sel where it was.
  if (Value < Items.size()) Sel = Value;
  DrawBox(" ( ) ", '\x07');
}
void TRadioButtons::HandleEvent(TEvent& event) {
  if (Value < Items.size()) Sel = Value;
  TCluster::HandleEvent(event);
}
bool TRadioButtons::Mark(int item) { return item == Value; }
void TRadioButtons::Press(int item) { Value = static_cast<uint16_t>(item); }
// Moving the cursor is already choosing, so the arrows change Value without a press.
void TRadioButtons::MovedTo(int item) { Value = static_cast<uint16_t>(item); }

void TCluster::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfFocused)) DrawView();
}

size_t TCluster::DataSize() { return sizeof(uint16_t); }

// The data record is a little-endian word.
void TCluster::GetData(void* rec) { base::PutWord(rec, Value); }

void TCluster::SetData(const void* rec) {
  Value = base::GetWord(rec);
  DrawView();
}

void TCluster::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(Options & ofSelectable)) return;
  int n = static_cast<int>(Items.size());
  auto moveTo = [&](int item) {
    // Wraps in both directions; adding n is needed because % keeps the sign. With 5 items, going
    // up from 0 gives -1 % 5 + 5 = 4.
    Sel = (item % n + n) % n;
    MovedTo(Sel);
    DrawView();
  };
  if (event.what == evMouseDown) {
    int item = ItemAt(this, MakeLocal(event.mouse.where));
    TEvent e = event;
    // Follows the mouse in a copy of the event. The item is pressed only if the pointer ends on
    // the one where it started, so dragging away cancels.
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {}
    if (item >= 0 && item == ItemAt(this, MakeLocal(e.mouse.where))) {
      Sel = item;
      Press(item);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  // An empty cluster stops here, which keeps moveTo from taking a remainder by zero.
  if (event.what != evKeyDown || n == 0) return;
  uint16_t key = event.keyDown.keyCode;
  // Arrows and space count only with the focus, since unfocused clusters also see keys in the pre-
  // and post-process phases.
  if (State & sfFocused) {
    switch (key) {
      case kbUp:
        moveTo(Sel - 1);
        ClearEvent(event);
        return;
      case kbDown:
        moveTo(Sel + 1);
        ClearEvent(event);
        return;
      case kbLeft:
        moveTo(Sel - std::max(1, Size.y));
        ClearEvent(event);
        return;
      case kbRight:
        moveTo(Sel + std::max(1, Size.y));
        ClearEvent(event);
        return;
      default: break;
    }
    if (event.keyDown.CharCode() == ' ') {
      Press(Sel);
      DrawView();
      ClearEvent(event);
      return;
    }
  }
  uint8_t ch = event.keyDown.CharCode();
  for (int i = 0; i < n; ++i) {
    char hot = tv::HotKey(Items[static_cast<size_t>(i)]);
    if (!hot) continue;
    bool byAlt = key == bios::GetAltCode(hot);
    // A plain letter is taken without the focus only in the post-process phase, after the focused
    // view had its chance to use it as text. An Alt code matches in any phase.
    bool byLetter = (Owner && Owner->Phase == TGroup::phPostProcess) || (State & sfFocused);
    // HotKey returns capitals, so the typed character is raised before comparing.
    byLetter = byLetter && ch && std::toupper(ch) == static_cast<unsigned char>(hot);
    if (byAlt || byLetter) {
      // When Focus fails, the item stays unpressed, yet the key is still used up.
      if (Focus()) {
        Sel = i;
        MovedTo(i);
        Press(i);
        DrawView();
      }
      ClearEvent(event);
      return;
    }
  }
}

}  // namespace tv
