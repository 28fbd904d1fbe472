/*
 * Draws the border around a window and turns mouse presses on it, commands and keys into closing,
 * zooming, moving, resizing and focus changes. TFrame works from its owner's flags and state: an
 * icon click posts a command carrying the window's address, which TWindow::HandleEvent later
 * matches, while a drag runs DragView on the window directly. TWindow ties its active state to
 * selection and keeps ZoomRect, the bounds that a second zoom returns to. The icon columns in
 * TFrame::Draw and TFrame::HandleEvent must agree, or clicks miss what is drawn.
 */
#include "platform/views/window.h"

#include "platform/views/controls.h"
#include "platform/views/program.h"

namespace tv {

namespace {

// Frame line characters: double while active, single otherwise.
struct FrameChars {
  uint8_t tl, h, tr, v, bl, br;
};
constexpr FrameChars kDouble = {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC};
constexpr FrameChars kSingle = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};

// Also leaves room on the top line for both icons, which need widths of 6 and 8.
constexpr TPoint kMinWinSize = {16, 6};

}  // namespace

// ---- frame ----

TFrame::TFrame(const TRect& bounds) : TView(bounds) {
  // The far corner follows the owner's, so the frame keeps fitting when the window is resized.
  GrowMode = gfGrowHiX | gfGrowHiY;
  EventMask |= evBroadcast;
}

// Entry 1 is the passive frame, 2 the active one, 3 the icons and the frame during a drag.
TPalette TFrame::GetPalette() const { return TPalette("\x01\x02\x03", 3); }

void TFrame::Draw() {
  auto* w = dynamic_cast<TWindow*>(Owner);
  bool active = Owner && (Owner->State & sfActive);
  bool dragging = Owner && (Owner->State & sfDragging);
  uint8_t flags = w ? w->Flags : 0;
  // The uint8_t type picks the single-entry GetColor; a plain int would be ambiguous with the
  // uint16_t overload.
  uint8_t cFrame = GetColor(uint8_t{active ? uint8_t{2} : uint8_t{1}});
  uint8_t cIcon = GetColor(uint8_t{3});
  if (dragging) cFrame = cIcon;
  const FrameChars& fc = active && !dragging ? kDouble : kSingle;
  int wd = Size.x;
  TDrawBuffer b;

  // Top line: close icon, title, number, zoom icon.
  b.MoveChar(0, fc.h, cFrame, wd);
  b.PutChar(0, fc.tl);
  b.PutChar(wd - 1, fc.tr);
  int right = wd - 1;
  // Flags are nonzero only when the owner is a TWindow, so w is not null here.
  if (active && (flags & wfZoom) && wd >= 8) {
    TPoint min, max;
    w->SizeLimits(min, max);
    b.MoveStr(wd - 5, "[ ]", cIcon);
    // The icon differs at full size because the next zoom then restores the old bounds.
    b.PutChar(wd - 4, Owner->Size == max ? 0x12 : 0x18);
    right = wd - 5;
  }
  if (w && w->Number > 0 && w->Number < 10) {
    b.PutChar(right - 2, static_cast<uint8_t>('0' + w->Number));
    b.PutAttribute(right - 2, cFrame);
    right -= 3;
  }
  // left and right bound the space the icons and number leave for the title. With wd 20, both
  // icons and a number, right ends at 12 and left at 5, so room is 5: at most 3 title characters
  // plus two blanks, starting at column 7.
  int left = 1;
  if (active && (flags & wfClose) && wd >= 6) {
    b.MoveStr(2, "[ ]", cIcon);
    b.PutChar(3, 0xFE);
    left = 5;
  }
  if (w) {
    int room = right - left - 2;
    if (room > 0) {
      std::string title = w->GetTitle(room - 2);
      if (!title.empty()) {
        title = " " + title + " ";
        if (static_cast<int>(title.size()) > room) title.resize(static_cast<size_t>(room));
        int x = (wd - static_cast<int>(title.size())) / 2;
        // Centring ignores the icons, so a long title is pushed right to clear the close icon.
        if (x < left + 1) x = left + 1;
        b.MoveStr(x, title, cFrame);
      }
    }
  }
  WriteLine(0, 0, wd, 1, b);

  // Sides and interior.
  b.MoveChar(0, ' ', cFrame, wd);
  b.PutChar(0, fc.v);
  b.PutChar(wd - 1, fc.v);
  WriteLine(0, 1, wd, Size.y - 2, b);

  // Bottom line with the resize corner.
  b.MoveChar(0, fc.h, cFrame, wd);
  b.PutChar(0, fc.bl);
  b.PutChar(wd - 1, fc.br);
  if (active && (flags & wfGrow) && wd >= 4) {
    b.PutChar(wd - 2, 0xC4);
    b.PutChar(wd - 1, 0xD9);
    b.PutAttribute(wd - 2, cIcon);
    b.PutAttribute(wd - 1, cIcon);
  }
  WriteLine(0, Size.y - 1, wd, 1, b);
}

void TFrame::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto* w = dynamic_cast<TWindow*>(Owner);
  if (!w || event.what != evMouseDown) return;
  // Reached only if the base handler left the mouse press uncleared.
  TPoint p = MakeLocal(event.mouse.where);
  bool active = w->State & sfActive;
  // The window's address as infoPtr keeps other windows from acting on the command.
  auto post = [&](uint16_t command) { PutEvent(CommandEvent(command, w)); };
  // An icon acts when the button goes up over it.
  auto clickOn = [&](int x1, int x2) {
    TEvent e = event;
    // Swallows the drag until the button goes up; e then holds the release position, so sliding
    // off the icon cancels the click.
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {}
    TPoint q = MakeLocal(e.mouse.where);
    return q.y == 0 && q.x >= x1 && q.x <= x2;
  };
  if (p.y == 0) {
    if (active && (w->Flags & wfClose) && p.x >= 2 && p.x <= 4) {
      if (clickOn(2, 4)) post(cmClose);
      ClearEvent(event);
      return;
    }
    if (active && (w->Flags & wfZoom) && p.x >= Size.x - 5 && p.x <= Size.x - 3) {
      if (clickOn(Size.x - 5, Size.x - 3)) post(cmZoom);
      ClearEvent(event);
      return;
    }
    // Tested before the move, since a double click on the title line would otherwise start a drag.
    if ((w->Flags & wfZoom) && event.mouse.doubleClick) {
      post(cmZoom);
      ClearEvent(event);
      return;
    }
    if (w->Flags & wfMove) {
      TPoint min, max;
      w->SizeLimits(min, max);
      w->DragView(event, w->DragMode | dmDragMove, w->Owner->GetExtent(), min, max);
      ClearEvent(event);
    }
    return;
  }
  // The corner is two cells wide, matching the two that Draw colours as icons.
  if (active && (w->Flags & wfGrow) && p.y == Size.y - 1 && p.x >= Size.x - 2) {
    TPoint min, max;
    w->SizeLimits(min, max);
    w->DragView(event, w->DragMode | dmDragGrow, w->Owner->GetExtent(), min, max);
    ClearEvent(event);
  }
}

void TFrame::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfActive | sfDragging)) DrawView();
}

// ---- window ----

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), Number(number), Title(std::move(title)) {
  State |= sfShadow;
  Options |= ofSelectable | ofTopSelect;
  GrowMode = gfGrowAll | gfGrowRel;
  ZoomRect = GetBounds();
  Frame = InitFrame(GetExtent());
  if (Frame) Insert(Frame);
}

TWindow::~TWindow() = default;

TFrame* TWindow::InitFrame(const TRect& r) { return new TFrame(r); }

void TWindow::Close() {
  // A refusal by Valid leaves the window open. After the destruction below, no member may be
  // touched.
  if (!Valid(cmClose)) return;
  if (Owner)
    Owner->Destroy(this);
  else
    delete this;
}

std::string TWindow::GetTitle(int maxSize) {
  // A negative maxSize returns the whole title; TFrame::Draw can pass -1 and cuts the result
  // itself.
  if (maxSize >= 0 && static_cast<int>(Title.size()) > maxSize)
    return Title.substr(0, static_cast<size_t>(maxSize));
  return Title;
}

// Maps the window's 32 entries to a block of the owner's palette: Palette 0 gives 8 to 39, Palette
// 1 gives 40 to 71.
TPalette TWindow::GetPalette() const {
  TPalette p(32, '\0');
  for (int i = 0; i < 32; ++i) p[static_cast<size_t>(i)] = static_cast<char>(8 + Palette * 32 + i);
  return p;
}

void TWindow::HandleEvent(TEvent& event) {
  // The subviews go first, so a Tab that one of them clears does not move the focus.
  TGroup::HandleEvent(event);
  if (event.what == evCommand) {
    // A command without an infoPtr is meant for whichever window receives it.
    bool forMe = !event.message.infoPtr || event.message.infoPtr == this;
    switch (event.message.command) {
      case cmResize:
        if ((Flags & (wfMove | wfGrow)) && forMe && Owner) {
          TPoint min, max;
          SizeLimits(min, max);
          // The window flags are passed as drag mode bits, so wfMove and wfGrow must keep the
          // values of dmDragMove and dmDragGrow.
          DragView(event, DragMode | (Flags & (wfMove | wfGrow)), Owner->GetExtent(), min, max);
          ClearEvent(event);
        }
        break;
      case cmClose:
        if ((Flags & wfClose) && forMe) {
          // Cleared before Close, which may delete this window.
          ClearEvent(event);
          if (!(State & sfModal)) {
            Close();
          } else {
            // A modal window is not destroyed here; it asks for cancellation through the event
            // queue.
            PutEvent(CommandEvent(cmCancel));
          }
        }
        break;
      case cmZoom:
        if ((Flags & wfZoom) && forMe) {
          Zoom();
          ClearEvent(event);
        }
        break;
      default: break;
    }
  } else if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbTab) {
      FocusNext(false);
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbShiftTab) {
      FocusNext(true);
      ClearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmSelectWindowNum &&
             event.message.infoLong == Number && Number != 0 && (Options & ofSelectable)) {
    Select();
    ClearEvent(event);
  }
}

void TWindow::SetState(uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  // The nested call carries sfActive alone, so it does not recurse further.
  if (state & sfSelected) SetState(sfActive, enable);
}

void TWindow::SizeLimits(TPoint& min, TPoint& max) {
  TView::SizeLimits(min, max);
  min = kMinWinSize;
}

void TWindow::Zoom() {
  TPoint min, max;
  SizeLimits(min, max);
  // Size alone decides: a window at full size goes back to ZoomRect, any other is remembered and
  // enlarged from the owner's origin.
  if (Size != max) {
    ZoomRect = GetBounds();
    Locate(TRect({0, 0}, max));
  } else {
    Locate(ZoomRect);
  }
}

TScrollBar* TWindow::StandardScrollBar(uint16_t options) {
  // The bar lies on the frame line. In an 80 by 25 window the vertical one covers column 79, rows
  // 1 to 23, and the horizontal one row 24, columns 2 to 77, leaving the resize corner free.
  TRect r = GetExtent();
  if (options & sbVertical)
    r = TRect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1);
  else
    r = TRect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  auto* s = new TScrollBar(r);
  Insert(s);
  if (options & sbHandleKeyboard) s->Options |= ofPostProcess;
  return s;
}

}  // namespace tv
