/*
 * Edits one line of text that may be longer than the view. Data holds the text, CurPos the cursor,
 * SelStart and SelEnd a half-open selection, and FirstPos the first character shown; all four
 * positions are character indexes into Data. Keys and mouse change these in HandleEvent, whose
 * adjust step then brings the cursor back into sight and redraws. The first and last cells of the
 * view are kept for the scroll arrows, so the text has Size.x - 2 cells.
 */
#include <algorithm>
#include <cstring>

#include "platform/bios/keys.h"
#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

namespace {
// Input line colours (entries of its palette).
enum : uint8_t { ciPassive = 1, ciActive = 2, ciSelected = 3, ciArrows = 4 };

bool WordChar(char c) { return c != ' '; }
}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), MaxLen(maxLen < 0 ? 0 : maxLen) {
  State |= sfCursorVis;
  Options |= ofSelectable | ofFirstClick;
}

TPalette TInputLine::GetPalette() const { return TPalette("\x13\x13\x14\x15", 4); }

void TInputLine::Draw() {
  uint8_t color = GetColor(uint8_t{(State & sfFocused) ? ciActive : ciPassive});
  TDrawBuffer b;
  b.MoveChar(0, ' ', color, Size.x);
  int room = std::max(0, Size.x - 2);
  std::string shown =
      Data.substr(std::min(static_cast<size_t>(FirstPos), Data.size()), static_cast<size_t>(room));
  if (Mask) shown.assign(shown.size(), Mask);  // the real characters never reach the screen
  b.MoveStr(1, shown, color);
  if ((State & sfFocused) && SelStart < SelEnd) {
    // Turns the selection into visible cells: with FirstPos 5 and a selection from 3 to 9, l is 0
    // and r is 4, so cells 1 to 4 are coloured.
    int l = std::max(SelStart - FirstPos, 0), r = std::min(SelEnd - FirstPos, room);
    for (int i = l; i < r; ++i) b.PutAttribute(1 + i, GetColor(uint8_t{ciSelected}));
  }
  uint8_t arrows = GetColor(uint8_t{ciArrows});
  if (FirstPos > 0) b.MoveChar(0, 0x11, arrows, 1);
  if (static_cast<int>(Data.size()) - FirstPos > room) b.MoveChar(Size.x - 1, 0x10, arrows, 1);
  WriteLine(0, 0, Size.x, Size.y, b);
  SetCursor(CurPos - FirstPos + 1, 0);
}

void TInputLine::SelectAll(bool enable) {
  SelStart = 0;
  SelEnd = enable ? static_cast<int>(Data.size()) : 0;
  CurPos = enable ? SelEnd : 0;
  // Shows the end of a long text: 20 characters in a view 10 wide give FirstPos 12, so the last 8
  // show and the cursor stands in the last cell.
  FirstPos = std::max(0, CurPos - Size.x + 2);
  DrawView();
}

// Text beyond MaxLen is cut off. A selected line ends up with all its text selected; otherwise
// SelectAll has put the cursor at 0, so it is moved to the end here.
void TInputLine::SetText(std::string text) {
  if (static_cast<int>(text.size()) > MaxLen) text.resize(static_cast<size_t>(MaxLen));
  Data = std::move(text);
  SelectAll(State & sfSelected);
  if (!(State & sfSelected)) {
    CurPos = static_cast<int>(Data.size());
    FirstPos = std::max(0, CurPos - Size.x + 2);
    DrawView();
  }
}

size_t TInputLine::DataSize() { return static_cast<size_t>(MaxLen) + 1; }

// The record is a length byte followed by MaxLen bytes, zero-filled after the text. The caller
// must provide DataSize() bytes, and at most 255 characters are stored because the length has to
// fit its byte.
void TInputLine::GetData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  size_t n = std::min(Data.size(), std::min<size_t>(static_cast<size_t>(MaxLen), 255));
  std::memset(p, 0, DataSize());
  p[0] = static_cast<uint8_t>(n);
  std::memcpy(p + 1, Data.data(), n);
}

void TInputLine::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  // A stored length above MaxLen is cut, so no more than DataSize() bytes are read.
  size_t n = std::min<size_t>(p[0], static_cast<size_t>(MaxLen));
  SetText(std::string(reinterpret_cast<const char*>(p + 1), n));
}

void TInputLine::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Gaining selection selects the whole text, so typing replaces it; losing it drops the selection
  // and returns the cursor to the start.
  if (state == sfSelected || (state == sfActive && (State & sfSelected))) SelectAll(enable);
  if (state & sfFocused) DrawView();
}

void TInputLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!(State & sfSelected)) return;
  int len = static_cast<int>(Data.size());
  // Run after every edit or cursor move. It clamps the cursor to the text and scrolls just far
  // enough: in a view 10 wide, cursor 9 with FirstPos 0 gives FirstPos 1.
  auto adjust = [&] {
    CurPos = std::clamp(CurPos, 0, static_cast<int>(Data.size()));
    int room = std::max(1, Size.x - 2);
    if (CurPos < FirstPos) FirstPos = CurPos;
    // The cursor may stand on the cell after the text, where the arrow goes.
    if (CurPos - FirstPos > room) FirstPos = CurPos - room;
    if (FirstPos < 0) FirstPos = 0;
    DrawView();
  };
  // Leaves the cursor where the removed text began and does not redraw; callers go on to adjust.
  auto deleteSelection = [&] {
    if (SelStart < SelEnd) {
      Data.erase(static_cast<size_t>(SelStart), static_cast<size_t>(SelEnd - SelStart));
      CurPos = SelStart;
    }
    SelStart = SelEnd = 0;
  };
  if (event.what == evMouseDown) {
    // Maps a mouse point to a text index, less 1 for the arrow cell. A point on or past an edge
    // also scrolls one character per call, so the repeated evMouseAuto events keep scrolling while
    // the button is held there.
    auto posAt = [&](TPoint global) {
      int x = MakeLocal(global).x;
      if (x <= 0 && FirstPos > 0) --FirstPos;
      if (x >= Size.x - 1 && FirstPos + Size.x - 2 < static_cast<int>(Data.size())) ++FirstPos;
      return std::clamp(FirstPos + x - 1, 0, static_cast<int>(Data.size()));
    };
    if (event.mouse.doubleClick) {
      SelectAll(true);
    } else {
      int anchor = posAt(event.mouse.where);
      CurPos = anchor;
      SelStart = SelEnd = 0;
      TEvent e = event;
      while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        CurPos = posAt(e.mouse.where);
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
        adjust();
      }
      adjust();
    }
    ClearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  uint16_t key = event.keyDown.keyCode;
  bool shift = event.keyDown.shift & bios::kbShift;
  // The anchor is the end of the selection that stays put: with 2 to 5 selected and the cursor at
  // 5 it is 2, so Shift+Left leaves 2 to 4 selected.
  int anchor = (SelStart < SelEnd) ? (CurPos == SelStart ? SelEnd : SelStart) : CurPos;
  auto move = [&](int to) {
    to = std::clamp(to, 0, len);
    if (shift) {
      SelStart = std::min(anchor, to);
      SelEnd = std::max(anchor, to);
    } else {
      SelStart = SelEnd = 0;
    }
    CurPos = to;
    adjust();
    ClearEvent(event);
  };
  switch (key) {
    case kbLeft: move(CurPos - 1); return;
    case kbRight: move(CurPos + 1); return;
    case kbHome: move(0); return;
    case kbEnd: move(len); return;
    case kbCtrlLeft: {
      // Spaces are skipped first, then the word: in "one two" the cursor goes from 7 to 4, then to
      // 0.
      int p = CurPos;
      while (p > 0 && !WordChar(Data[static_cast<size_t>(p - 1)])) --p;
      while (p > 0 && WordChar(Data[static_cast<size_t>(p - 1)])) --p;
      move(p);
      return;
    }
    case kbCtrlRight: {
      int p = CurPos;
      while (p < len && WordChar(Data[static_cast<size_t>(p)])) ++p;
      while (p < len && !WordChar(Data[static_cast<size_t>(p)])) ++p;
      move(p);
      return;
    }
    case kbBack:
      if (SelStart < SelEnd)
        deleteSelection();
      else if (CurPos > 0)
        Data.erase(static_cast<size_t>(--CurPos), 1);
      adjust();
      ClearEvent(event);
      return;
    case kbDel:
      if (SelStart < SelEnd)
        deleteSelection();
      else if (CurPos < len)
        Data.erase(static_cast<size_t>(CurPos), 1);
      adjust();
      ClearEvent(event);
      return;
    case kbIns:
      SetState(sfCursorIns, !(State & sfCursorIns));
      ClearEvent(event);
      return;
    case kbCtrlY:
      Data.clear();
      CurPos = 0;
      SelStart = SelEnd = 0;
      adjust();
      ClearEvent(event);
      return;
    default: break;
  }
  uint8_t ch = event.keyDown.CharCode();
  if (ch >= ' ' && ch != 0x7F && key != kbCtrlBack) {
    deleteSelection();
    bool overwrite = State & sfCursorIns;
    // Overwriting needs no room and so works in a full line; at the end of the text it becomes an
    // insert, which MaxLen limits.
    if (overwrite && CurPos < static_cast<int>(Data.size())) {
      Data[static_cast<size_t>(CurPos++)] = static_cast<char>(ch);
    } else if (static_cast<int>(Data.size()) < MaxLen) {
      Data.insert(static_cast<size_t>(CurPos++), 1, static_cast<char>(ch));
    }
    adjust();
    ClearEvent(event);
  }
}

TPasswordLine::TPasswordLine(const TRect& bounds, int maxLen, char mask)
    : TInputLine(bounds, maxLen) {
  // A zero mask would make Draw show the real text, so it is replaced.
  Mask = mask ? mask : '*';
}

}  // namespace tv
