/*
 * Keeps a value inside a range and shows it as an indicator between two arrows. Mouse, wheel and
 * keys each work out a new value and hand it to SetValue, which, like the other setters, ends in
 * SetParams; there the value is clamped, stored, redrawn and announced to the owner. Drawing and
 * hit testing share the same geometry helpers, so a click is judged by the positions that were
 * drawn.
 */
#include <algorithm>

#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

namespace {
// Parts of a scroll bar, as ScrollStep takes them.
enum {
  sbLeftArrow,
  sbRightArrow,
  sbPageLeft,
  sbPageRight,
  sbUpArrow,
  sbDownArrow,
  sbPageUp,
  sbPageDown,
  sbIndicator
};
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  if (Size.x == 1)
    GrowMode = gfGrowLoX | gfGrowHiX | gfGrowHiY;
  else
    GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

TPalette TScrollBar::GetPalette() const { return TPalette("\x04\x05\x05", 3); }

namespace {
bool Vertical(const TScrollBar* s) { return s->Size.x == 1; }
int Length(const TScrollBar* s) { return Vertical(s) ? s->Size.y : s->Size.x; }
// Maps the value to a cell from 1 to len - 2, so the indicator never covers an arrow. With len 10,
// range 0 to 100 and value 50 it is 1 + 50 * 7 / 100 = 4; at 100 it is 8.
int IndicatorPos(const TScrollBar* s) {
  int len = Length(s);
  if (len < 3) return 0;
  // An empty range parks the indicator beside the first arrow and keeps the division below from
  // dividing by zero.
  if (s->Max <= s->Min) return 1;
  return 1 + static_cast<int>(static_cast<long>(s->Value - s->Min) * (len - 3) / (s->Max - s->Min));
}
}  // namespace

void TScrollBar::Draw() {
  bool v = Vertical(this);
  int len = Length(this);
  uint8_t page = GetColor(uint8_t{1}), arrow = GetColor(uint8_t{2}), thumb = GetColor(uint8_t{3});
  TCell cells[TDrawBuffer::MaxWidth];
  // The cell array has a fixed size, so a longer bar is cut to it.
  len = std::min(len, TDrawBuffer::MaxWidth);
  for (int i = 0; i < len; ++i) cells[i] = {0xB1, page};
  if (len >= 2) {
    cells[0] = {static_cast<uint8_t>(v ? 0x1E : 0x11), arrow};
    cells[len - 1] = {static_cast<uint8_t>(v ? 0x1F : 0x10), arrow};
  }
  if (len >= 3) cells[IndicatorPos(this)] = {0xFE, thumb};
  if (v)
    WriteBuf(0, 0, 1, len, cells);
  else
    WriteBuf(0, 0, len, 1, cells);
}

void TScrollBar::ScrollDraw() { Message(Owner, evBroadcast, cmScrollBarChanged, this); }

// The size comes from page or arrow, the sign from the direction: left and up parts count down.
// The indicator has no step of its own; HandleEvent drags it instead.
int TScrollBar::ScrollStep(int part) {
  int step = (part == sbPageLeft || part == sbPageRight || part == sbPageUp || part == sbPageDown)
                 ? PgStep
                 : ArStep;
  return (part == sbLeftArrow || part == sbPageLeft || part == sbUpArrow || part == sbPageUp)
             ? -step
             : step;
}

void TScrollBar::SetParams(int value, int min, int max, int pageStep, int arStep) {
  // Must come before the clamp, because std::clamp needs min <= max.
  if (max < min) max = min;
  value = std::clamp(value, min, max);
  bool changed = value != Value;
  bool any = changed || min != Min || max != Max;
  // Stored before the redraw and the broadcast, so that whoever answers the broadcast reads the
  // new value.
  Value = value, Min = min, Max = max, PgStep = pageStep, ArStep = arStep;
  // A new range moves the indicator and needs a redraw, but the owner hears of it only if the
  // value changed too. New steps alone do neither.
  if (any) DrawView();
  if (changed) ScrollDraw();
}

void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }
void TScrollBar::SetStep(int pageStep, int arStep) { SetParams(Value, Min, Max, pageStep, arStep); }
void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

void TScrollBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  bool v = Vertical(this);
  if (event.what == evMouseWheel) {
    // With ofPostProcess the bar also takes the wheel while the mouse is elsewhere.
    if (MouseInView(event.mouse.where) || (Options & ofPostProcess)) {
      // Three arrow steps per wheel unit; an arrow step below 1 counts as 1, so the wheel still
      // moves the value.
      SetValue(Value + event.mouse.wheel * 3 * std::max(1, ArStep));
      ClearEvent(event);
    }
    return;
  }
  if (event.what == evMouseDown) {
    Message(Owner, evBroadcast, cmScrollBarClicked, this);
    auto partAt = [&](TPoint global) {
      TPoint p = MakeLocal(global);
      int at = v ? p.y : p.x;
      // Asked afresh on each call, since the indicator moves while the button is held.
      int pos = IndicatorPos(this);
      int len = Length(this);
      if (at <= 0) return v ? sbUpArrow : sbLeftArrow;
      if (at >= len - 1) return v ? sbDownArrow : sbRightArrow;
      if (at == pos) return sbIndicator;
      if (at < pos) return v ? sbPageUp : sbPageLeft;
      return v ? sbPageDown : sbPageRight;
    };
    int part = partAt(event.mouse.where);
    TEvent e = event;
    if (part == sbIndicator) {
      int len = Length(this);
      while (MouseEvent(e, evMouseMove)) {
        TPoint p = MakeLocal(e.mouse.where);
        int at = std::clamp((v ? p.y : p.x) - 1, 0, std::max(0, len - 3));
        // Adding half the divisor rounds to the nearest value: len 13, range 0 to 25 and at 3 give
        // (75 + 5) / 10 = 8. The test on len avoids dividing by zero.
        if (len > 3) SetValue(Min + (at * (Max - Min) + (len - 3) / 2) / (len - 3));
      }
    } else {
      // Steps once at the press, then on each auto event while the mouse is over the same part.
      // Paging therefore stops when the indicator reaches the mouse.
      do {
        if (partAt(e.mouse.where) == part) SetValue(Value + ScrollStep(part));
      } while (MouseEvent(e, evMouseAuto));
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && (State & sfVisible)) {
    int to = Value;
    uint16_t key = event.keyDown.keyCode;
    if (v) {
      switch (key) {
        case kbUp: to -= ArStep; break;
        case kbDown: to += ArStep; break;
        case kbPgUp: to -= PgStep; break;
        case kbPgDn: to += PgStep; break;
        case kbCtrlPgUp: to = Min; break;
        case kbCtrlPgDn: to = Max; break;
        // Other keys leave the event uncleared, so it can still be used elsewhere.
        default: return;
      }
    } else {
      switch (key) {
        case kbLeft: to -= ArStep; break;
        case kbRight: to += ArStep; break;
        case kbCtrlLeft: to -= PgStep; break;
        case kbCtrlRight: to += PgStep; break;
        case kbHome: to = Min; break;
        case kbEnd: to = Max; break;
        default: return;
      }
    }
    SetValue(to);
    ClearEvent(event);
  }
}

}  // namespace tv
