/*
 * Gives views their common behaviour: drawing, events, state, geometry, Z order and the command
 * set. Most of it works by climbing the owner chain: coordinates add up origins, colours pass
 * through each palette, and events are fetched from the owner. Output goes through PutBlock, which
 * tests each cell against the owners and the views in front, so a Draw method need not know what
 * covers it. The variables in run are shared with the event loop.
 */
#include "platform/views/view.h"

#include <algorithm>
#include <climits>

#include "platform/views/group.h"
#include "platform/views/program.h"
#include "platform/views/runstate.h"

namespace tv {

namespace run {
std::bitset<256> disabledCommands;
bool commandSetChanged = false;
TView* topView = nullptr;
int execDepth = 0;
std::vector<TView*> graveyard;
TView* openMenu = nullptr;

void FreeGraveyard() {
  // A destructor may put further views into the graveyard. Swapping the list out first keeps the
  // loop below from walking a vector that grows, and the outer loop takes the newcomers.
  while (!graveyard.empty()) {
    std::vector<TView*> dead;
    dead.swap(graveyard);
    for (TView* v : dead) delete v;
  }
}
}  // namespace run

TView::TView(const TRect& bounds) {
  Origin = bounds.a;
  Size = bounds.b - bounds.a;
}

TView::~TView() {
  // Leaves the owner first, so that its list keeps no pointer to a dead view.
  if (Owner) Owner->Remove(this);
  if (run::topView == this) run::topView = nullptr;
}

// ---- drawing ----

namespace {

enum class CellSight { Hidden, Shown, Shadowed };

// Whether `p` lies in the shadow a view casts: two columns to its right and
// one line below, offset by one line and two columns.
bool InShadowOf(const TView* s, TPoint p) {
  // For a view from (10, 5) to (20, 10) the shadow is columns 20 and 21 on rows 6 to 10, and row
  // 10 from column 12 on.
  TRect r = s->GetBounds();
  return !r.Contains(p) && p.x >= r.a.x + 2 && p.x < r.b.x + 2 && p.y >= r.a.y + 1 &&
         p.y < r.b.y + 1;
}

// How the cell at `p` (in v's coordinates) can be seen: inside every owner,
// under no visible view in front, and the chain reaching the program. A
// visible cell in the shadow of a view in front is drawn darkened.
CellSight SightOfCell(const TView* v, TPoint p) {
  if (!(v->State & sfVisible)) return CellSight::Hidden;
  bool shadowed = false;
  while (v->Owner) {
    const TGroup* g = v->Owner;
    // From here on p is in the owner's coordinates, the same ones the bounds of the siblings use.
    p = p + v->Origin;
    if (p.x < 0 || p.y < 0 || p.x >= g->Size.x || p.y >= g->Size.y) return CellSight::Hidden;
    // The list runs from front to back, so the search ends at the view itself; those after it lie
    // behind.
    for (TView* s : g->Subviews()) {
      if (s == v) break;
      if (!(s->State & sfVisible)) continue;
      if (s->GetBounds().Contains(p)) return CellSight::Hidden;
      // Only noted, not returned: a view further along or higher up may still hide the cell.
      if ((s->State & sfShadow) && InShadowOf(s, p)) shadowed = true;
    }
    v = g;
    if (!(v->State & sfVisible)) return CellSight::Hidden;
  }
  // Only what hangs under the program reaches the screen.
  if (v != Application) return CellSight::Hidden;
  // The program has no owner, so its own origin is added here to reach screen coordinates.
  p = p + v->Origin;
  if (p.x < 0 || p.y < 0 || p.x >= Screen().Columns() || p.y >= Screen().Rows())
    return CellSight::Hidden;
  return shadowed ? CellSight::Shadowed : CellSight::Shown;
}

bool CellVisible(const TView* v, TPoint p) { return SightOfCell(v, p) != CellSight::Hidden; }

// Writes the w x h block at (x, y) of v, the cells taken row by row from
// `cells` (a row stride of 0 repeats one line), as they can be seen.
void PutBlock(const TView* v, int x, int y, int w, int h, const TCell* cells, int stride) {
  TPoint g = v->MakeGlobal({0, 0});
  for (int r = 0; r < h; ++r) {
    int ly = y + r;
    if (ly < 0 || ly >= v->Size.y) continue;
    for (int c = 0; c < w; ++c) {
      int lx = x + c;
      if (lx < 0 || lx >= v->Size.x) continue;
      CellSight sight = SightOfCell(v, {lx, ly});
      if (sight == CellSight::Hidden) continue;
      // With a stride of 10, row 2 and column 3 take cell 23; with a stride of 0 each row takes
      // cell 3.
      TCell cell = cells[static_cast<size_t>(r) * stride + c];
      // The character stays and only its colour changes, so text remains readable in a shadow.
      if (sight == CellSight::Shadowed) cell.attr = ShadowAttr;
      Screen().Put(g.x + lx, g.y + ly, cell);
    }
  }
}

}  // namespace

void TView::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', GetColor(uint8_t{1}), Size.x);
  WriteLine(0, 0, Size.x, Size.y, b);
}

// Checks the visible flags up to the program, not whether other views cover this one. A covered
// view still draws, and PutBlock drops its cells.
bool TView::Exposed() const {
  if (Size.x <= 0 || Size.y <= 0) return false;
  const TView* v = this;
  while (v) {
    if (!(v->State & sfVisible)) return false;
    if (!v->Owner) return Application && v == Application;
    v = v->Owner;
  }
  return false;
}

void TView::DrawView() {
  if (Exposed()) {
    Draw();
    DrawCursor();
  }
}

void TView::WriteBuf(int x, int y, int w, int h, const TCell* cells) {
  PutBlock(this, x, y, w, h, cells, w);
}

void TView::WriteLine(int x, int y, int w, int h, const TDrawBuffer& buf) {
  // The buffer holds one line; stride 0 repeats it on each of the h rows. The width is cut to what
  // the buffer can hold.
  PutBlock(this, x, y, std::min(w, TDrawBuffer::MaxWidth), h, buf.cells, 0);
}

void TView::WriteChar(int x, int y, uint8_t ch, uint8_t color, int count) {
  if (count <= 0) return;
  TDrawBuffer b;
  // The colour is an index into the view's palette, not a screen attribute.
  b.MoveChar(0, ch, GetColor(color), std::min(count, TDrawBuffer::MaxWidth));
  WriteLine(x, y, std::min(count, TDrawBuffer::MaxWidth), 1, b);
}

void TView::WriteStr(int x, int y, std::string_view str, uint8_t color) {
  if (str.empty()) return;
  int n = std::min<int>(static_cast<int>(str.size()), TDrawBuffer::MaxWidth);
  TDrawBuffer b;
  b.MoveStr(0, str.substr(0, static_cast<size_t>(n)), GetColor(color));
  WriteLine(x, y, n, 1, b);
}

TPalette TView::GetPalette() const { return {}; }

// Each palette on the way up translates the index for the next owner. Static text turns 1 into 6,
// and the sixth entry of the next palette above is then looked up. A view with an empty palette
// passes the index on unchanged; an index of 0 or past the end gives ErrorAttr.
uint8_t TView::GetColor(uint8_t color) const {
  const TView* v = this;
  uint8_t index = color;
  while (v) {
    TPalette p = v->GetPalette();
    if (!p.empty()) {
      if (index == 0 || index > p.size()) return ErrorAttr;
      index = static_cast<uint8_t>(p[index - 1]);
      if (index == 0) return ErrorAttr;
    }
    v = v->Owner;
  }
  // Without the program above, the index stands for itself.
  return index;
}

uint16_t TView::GetColor(uint16_t colorPair) const {
  uint8_t lo = GetColor(static_cast<uint8_t>(colorPair & 0xFF));
  // A high byte of 0 means one colour for both halves.
  uint8_t hi = colorPair >> 8 ? GetColor(static_cast<uint8_t>(colorPair >> 8)) : lo;
  return static_cast<uint16_t>(hi << 8 | lo);
}

void TView::ShowCursor() { SetState(sfCursorVis, true); }
void TView::HideCursor() { SetState(sfCursorVis, false); }
void TView::BlockCursor() { SetState(sfCursorIns, true); }
void TView::NormalCursor() { SetState(sfCursorIns, false); }

void TView::SetCursor(int x, int y) {
  Cursor = {x, y};
  DrawCursor();
}

void TView::DrawCursor() {
  // The screen has one cursor, which belongs to the focused view; the others must not move it.
  if (!(State & sfFocused)) return;
  bool visible = (State & sfCursorVis) && Cursor.x >= 0 && Cursor.y >= 0 && Cursor.x < Size.x &&
                 Cursor.y < Size.y && CellVisible(this, Cursor);
  Screen().SetCursor(MakeGlobal(Cursor), visible, (State & sfCursorIns) != 0);
}

void TView::DrawHide(TView*) {
  // The owner redraws, since what lay behind the view has to appear in its place.
  if (Owner) Owner->DrawView();
}

void TView::DrawShow(TView*) {
  if (Owner)
    Owner->DrawView();
  else
    DrawView();
}

// ---- events ----

void TView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    // The first click on an unselected view serves to focus it. The view sees that click as input
    // only if the focus was granted and ofFirstClick is set.
    if (!(State & (sfSelected | sfDisabled)) && (Options & ofSelectable)) {
      if (!Focus() || !(Options & ofFirstClick)) ClearEvent(event);
    }
  }
}

void TView::ClearEvent(TEvent& event) {
  event.what = evNothing;
  // Records who took the event; Message returns this pointer to its sender.
  event.message.infoPtr = this;
}

// Climbs until an owner overrides it; a view without an owner gets evNothing.
void TView::GetEvent(TEvent& event) {
  if (Owner)
    Owner->GetEvent(event);
  else
    event.what = evNothing;
}

void TView::PutEvent(const TEvent& event) {
  if (Owner) Owner->PutEvent(event);
}

// Takes an event and puts it back, so the owner's PutEvent must keep it for the next GetEvent.
bool TView::EventAvail() {
  TEvent e;
  GetEvent(e);
  if (e.what != evNothing) PutEvent(e);
  return e.what != evNothing;
}

// Waits for an event in the mask or for the release of the button; other events that arrive
// meanwhile are dropped. False means released, and the event then holds the place of the release.
bool TView::MouseEvent(TEvent& event, uint16_t mask) {
  do {
    GetEvent(event);
  } while (!(event.what & (mask | evMouseUp)));
  return event.what != evMouseUp;
}

TPoint TView::MakeGlobal(TPoint p) const {
  for (const TView* v = this; v; v = v->Owner) p = p + v->Origin;
  return p;
}

TPoint TView::MakeLocal(TPoint p) const {
  for (const TView* v = this; v; v = v->Owner) p = p - v->Origin;
  return p;
}

bool TView::MouseInView(TPoint global) const { return GetExtent().Contains(MakeLocal(global)); }

bool TView::ContainsMouse(const TEvent& event) const {
  return (State & sfVisible) && MouseInView(event.mouse.where);
}

bool TView::Valid(uint16_t) { return true; }

void TView::EndModal(uint16_t command) {
  // The request goes to the innermost modal view. If that is this view, nothing happens here, so a
  // view that runs modally has to override the method.
  if (TView* top = TopView(); top && top != this) top->EndModal(command);
}

uint16_t TView::Execute() { return cmCancel; }

// ---- state ----

void TView::SetState(uint16_t state, bool enable) {
  if (enable)
    State |= state;
  else
    State &= static_cast<uint16_t>(~state);
  // Without an owner only the bits change; nobody is there to redraw or to tell.
  if (!Owner) return;
  // Compares the whole argument, so a caller must pass one flag at a time to get its side effects.
  // Combined flags are merely stored.
  switch (state) {
    case sfVisible:
      if (enable)
        DrawShow(nullptr);
      else
        DrawHide(nullptr);
      if (Options & ofSelectable) {
        // A hidden current view hands the selection on.
        if (!enable && Owner->Current == this) Owner->SelectNext(false);
        // A view that appears in a group without a current view becomes the current one.
        if (enable && !Owner->Current) Owner->SetCurrent(this, TSelectMode::Normal);
      }
      break;
    case sfCursorVis:
    case sfCursorIns: DrawCursor(); break;
    case sfFocused:
      DrawCursor();
      // The focus bit is already off, so DrawCursor does nothing; the cursor is switched off here
      // instead.
      if (!enable && Screen().Backend()) Screen().SetCursor({0, 0}, false);
      if (enable) DrawCursor();
      Message(Owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
      break;
    default: break;
  }
}

void TView::Select() {
  if (!(Options & ofSelectable)) return;
  // Such a view comes to the front, and PutInFrontOf then makes the front-most selectable view
  // current.
  if (Options & ofTopSelect)
    MakeFirst();
  else if (Owner)
    Owner->SetCurrent(this, TSelectMode::Normal);
}

void TView::Show() {
  if (!(State & sfVisible)) SetState(sfVisible, true);
}

void TView::Hide() {
  if (State & sfVisible) SetState(sfVisible, false);
}

bool TView::Focus() {
  if (State & (sfSelected | sfModal)) return true;
  if (!Owner) return true;
  // Focus is gained from the outside in: if an owner cannot get it, this view does not try.
  if (!Owner->Focus()) return false;
  TView* cur = Owner->Current;
  // The current view may refuse to let go, for instance while its input is not valid. It is asked
  // before anything changes, so a refusal leaves the selection as it was.
  if (cur && (cur->Options & ofValidate) && !cur->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

uint16_t TView::GetHelpCtx() {
  if (State & sfDragging) return hcDragging;
  return HelpCtx;
}

// ---- geometry ----

TRect TView::GetBounds() const { return TRect(Origin, Origin + Size); }
TRect TView::GetExtent() const { return TRect({0, 0}, Size); }

void TView::SizeLimits(TPoint& min, TPoint& max) {
  min = {0, 0};
  if (Owner)
    max = Owner->Size;
  else
    max = {INT_MAX, INT_MAX};
}

// Limits the size and keeps the top left corner. The inner std::max keeps the upper bound from
// falling below the lower one, which std::clamp requires.
void TView::Locate(TRect bounds) {
  TPoint min, max;
  SizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
  if (bounds == GetBounds()) return;
  ChangeBounds(bounds);
  // The owner redraws as well, because the view may have uncovered cells at its old place.
  if (Owner && (State & sfVisible)) Owner->DrawView();
}

void TView::ChangeBounds(const TRect& bounds) {
  Origin = bounds.a;
  Size = bounds.b - bounds.a;
  DrawView();
}

// Works out the bounds after the owner changed by delta. The owner must already have its new size,
// since the old one is taken as size minus delta.
void TView::CalcBounds(TRect& bounds, TPoint delta) {
  bounds = GetBounds();
  auto grow = [&](int& i, int s, int d) {
    if (GrowMode & gfGrowRel) {
      // Scales the edge with the owner, adding half the divisor to round: edge 40, old width 80
      // and new width 100 give (4000 + 40) / 80 = 50. An old size of 0 is skipped, as it would
      // divide by zero.
      if (s != d) i = (i * s + ((s - d) >> 1)) / (s - d);
    } else {
      i += d;
    }
  };
  int sx = Owner ? Owner->Size.x : 0, sy = Owner ? Owner->Size.y : 0;
  // An edge without its flag stays. Both flags of one axis move the view, the high one alone
  // stretches it.
  if (GrowMode & gfGrowLoX) grow(bounds.a.x, sx, delta.x);
  if (GrowMode & gfGrowHiX) grow(bounds.b.x, sx, delta.x);
  if (GrowMode & gfGrowLoY) grow(bounds.a.y, sy, delta.y);
  if (GrowMode & gfGrowHiY) grow(bounds.b.y, sy, delta.y);
  TPoint min, max;
  SizeLimits(min, max);
  // Growing may break the size limits, for instance when the owner shrinks, so they are applied
  // again before centring uses the width and height.
  bounds.b.x = bounds.a.x + std::clamp(bounds.b.x - bounds.a.x, min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.b.y - bounds.a.y, min.y, std::max(min.y, max.y));
  // A centred view stays centred in its owner's new size.
  if ((Options & ofCenterX) && Owner) bounds.Move((sx - bounds.Width()) / 2 - bounds.a.x, 0);
  if ((Options & ofCenterY) && Owner) bounds.Move(0, (sy - bounds.Height()) / 2 - bounds.a.y);
}

void TView::GrowTo(int x, int y) { Locate(TRect(Origin, {Origin.x + x, Origin.y + y})); }

void TView::MoveTo(int x, int y) { Locate(TRect({x, y}, {x + Size.x, y + Size.y})); }

namespace {

void MoveGrow(TView* v, TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
              uint8_t mode) {
  // The size is settled first, because the limits on the position below depend on it.
  s.x = std::clamp(s.x, minSize.x, std::max(minSize.x, maxSize.x));
  s.y = std::clamp(s.y, minSize.y, std::max(minSize.y, maxSize.y));
  // Keeps at least one column inside the limits: for 0 to 80 and a width of 20, x may run from -19
  // to 79.
  p.x = std::min(std::max(p.x, limits.a.x - s.x + 1), limits.b.x - 1);
  p.y = std::min(std::max(p.y, limits.a.y - s.y + 1), limits.b.y - 1);
  if (mode & dmLimitLoX) p.x = std::max(p.x, limits.a.x);
  if (mode & dmLimitLoY) p.y = std::max(p.y, limits.a.y);
  // With dmLimitHiX the same view stops at 60. The high limits come after the low ones, so they
  // win when the view is larger than the limits.
  if (mode & dmLimitHiX) p.x = std::min(p.x, limits.b.x - s.x);
  if (mode & dmLimitHiY) p.y = std::min(p.y, limits.b.y - s.y);
  v->Locate(TRect(p, p + s));
}

}  // namespace

// Runs its own event loop until the button is released, or Enter or Esc is pressed. With the mouse
// it moves or sizes by the mode; with the keys, arrows move and Shift with arrows sizes.
void TView::DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize) {
  SetState(sfDragging, true);
  // Where the user puts a view it stays, also when the owner changes size.
  if (mode & dmDragMove) Options &= static_cast<uint16_t>(~ofCentered);
  if (event.what == evMouseDown) {
    if (mode & dmDragMove) {
      // The distance from mouse to origin stays fixed during the drag. With the origin at 10 and
      // the mouse at 14 it is -4, so the mouse at 20 puts the origin at 16.
      TPoint p = Origin - event.mouse.where;
      do {
        event.mouse.where = event.mouse.where + p;
        MoveGrow(this, event.mouse.where, Size, limits, minSize, maxSize, mode);
        // Undone again, so that the event carries the true mouse position when MouseEvent reuses
        // it.
        event.mouse.where = event.mouse.where - p;
      } while (MouseEvent(event, evMouseMove));
      if (event.what == evMouseUp) {
        // The release may come at a place no move event reported, so the view is placed once more.
        MoveGrow(this, event.mouse.where + p, Size, limits, minSize, maxSize, mode);
      }
    } else {
      // The same trick for the size: the corner keeps its distance to the mouse.
      TPoint p = Size - event.mouse.where;
      do {
        MoveGrow(this, Origin, event.mouse.where + p, limits, minSize, maxSize, mode);
      } while (MouseEvent(event, evMouseMove));
      if (event.what == evMouseUp)
        MoveGrow(this, Origin, event.mouse.where + p, limits, minSize, maxSize, mode);
    }
  } else {
    // Kept for Esc, which puts the view back.
    TRect saved = GetBounds();
    for (;;) {
      // Read again for each key, since MoveGrow may have limited the last step.
      TPoint p = Origin, s = Size;
      do {
        GetEvent(event);
      } while (event.what != evKeyDown);
      uint16_t key = event.keyDown.keyCode;
      bool shift = event.keyDown.shift & bios::kbShift;
      if (key == kbEnter) break;
      if (key == kbEsc) {
        Locate(saved);
        break;
      }
      int dx = 0, dy = 0;
      switch (key) {
        case kbLeft: dx = -1; break;
        case kbRight: dx = 1; break;
        case kbUp: dy = -1; break;
        case kbDown: dy = 1; break;
        case kbCtrlLeft: dx = -8; break;
        case kbCtrlRight: dx = 8; break;
        case kbHome: p.x = limits.a.x; break;
        case kbEnd: p.x = limits.b.x - s.x; break;
        case kbPgUp: p.y = limits.a.y; break;
        case kbPgDn: p.y = limits.b.y - s.y; break;
        // Goes back for the next key without moving anything.
        default: continue;
      }
      if (shift && (mode & dmDragGrow)) {
        s.x += dx;
        s.y += dy;
      } else if (mode & dmDragMove) {
        p.x += dx;
        p.y += dy;
      }
      MoveGrow(this, p, s, limits, minSize, maxSize, mode);
    }
  }
  SetState(sfDragging, false);
}

// ---- data ----

size_t TView::DataSize() { return 0; }
// In keeping with a DataSize of 0, the buffer is neither filled nor read.
void TView::GetData(void*) {}
void TView::SetData(const void*) {}

// ---- Z order ----

void TView::MakeFirst() { PutInFrontOf(Owner ? Owner->First() : nullptr); }

void TView::PutInFrontOf(TView* target) {
  // A target in another group is refused, as the order only has meaning among siblings.
  if (!Owner || target == this || (target && target->Owner != Owner)) return;
  auto& subs = Owner->subviews_;
  auto it = std::find(subs.begin(), subs.end(), this);
  if (it == subs.end()) return;
  // Erasing makes iterators into the list invalid, so the target is looked up only afterwards.
  subs.erase(it);
  if (target)
    subs.insert(std::find(subs.begin(), subs.end(), target), this);
  else
    subs.push_back(this);
  if (State & sfVisible) Owner->DrawView();
  if (Options & ofSelectable) {
    // The front-most selectable view becomes the current one.
    TView* front = Owner->FirstThat(
        [](TView* v) { return (v->Options & ofSelectable) && (v->State & sfVisible); });
    Owner->SetCurrent(front, TSelectMode::Normal);
  }
}

TView* TView::TopView() {
  // While a modal run is recorded it answers for any view; otherwise the nearest modal owner does.
  if (run::topView) return run::topView;
  TView* v = this;
  while (v && !(v->State & sfModal)) v = v->Owner;
  return v;
}

// ---- commands ----

bool TView::CommandEnabled(uint16_t command) {
  // Commands above 255 are tested first, so the bitset is never indexed past its end.
  return command > 255 || !run::disabledCommands[command];
}

void TView::EnableCommand(uint16_t command) {
  // The flag is set only on a real change, so enabling an enabled command causes no broadcast.
  if (command <= 255 && run::disabledCommands[command]) {
    run::disabledCommands[command] = false;
    run::commandSetChanged = true;
  }
}

void TView::DisableCommand(uint16_t command) {
  if (command <= 255 && !run::disabledCommands[command]) {
    run::disabledCommands[command] = true;
    run::commandSetChanged = true;
  }
}

// Sends the event straight to the receiver and returns the view that cleared it, or nullptr when
// none did. A missing receiver is allowed, so callers can pass an Owner that may be null.
TView* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
  if (!receiver) return nullptr;
  TEvent e;
  e.what = what;
  e.message.command = command;
  e.message.infoPtr = infoPtr;
  receiver->HandleEvent(e);
  if (e.what == evNothing) return static_cast<TView*>(e.message.infoPtr);
  return nullptr;
}

}  // namespace tv
