/*
 * Draws a push button and turns mouse clicks, keys and the cmDefault broadcast into its command,
 * which Press sends out. The role of default button moves by broadcasts through the owner: a
 * button that gains focus grabs it, the one built with bfDefault gives it up, and loss of focus
 * hands it back. AmDefault holds the current role, while the bfDefault flag stays fixed.
 */
#include <cctype>

#include "platform/bios/keys.h"
#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

namespace {
// Button colours (entries of its palette).
enum : uint8_t {
  cbNormal = 1,
  cbDefault = 2,
  cbSelected = 3,
  cbDisabled = 4,
  cbNormalHot = 5,
  cbDefaultHot = 6,
  cbSelectedHot = 7,
  cbShadow = 8
};
constexpr uint8_t kShadowRight = 0xDC, kShadowSide = 0xDB, kShadowBelow = 0xDF;
}  // namespace

TButton::TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags)
    : TView(bounds),
      Title(std::move(title)),
      Command(command),
      Flags(flags),
      AmDefault(flags & bfDefault) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
  // Sets the starting state only; the cmCommandSetChanged broadcast keeps it in step afterwards.
  if (!CommandEnabled(command)) State |= sfDisabled;
}

// Entries follow the order of the cb constants, so the three hot colours (5 to 7) share 0x0E and
// the shadow (8) is 0x0F.
TPalette TButton::GetPalette() const { return TPalette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F", 8); }

namespace {
void DrawButton(TButton* b, bool down) {
  uint8_t face, hot;
  if (b->State & sfDisabled) {
    face = hot = cbDisabled;
  } else if (b->State & sfSelected) {
    face = cbSelected, hot = cbSelectedHot;
  } else if (b->AmDefault) {
    face = cbDefault, hot = cbDefaultHot;
  } else {
    face = cbNormal, hot = cbNormalHot;
  }
  // The high byte colours the hot letter and the low byte the rest, so the cast to uint8_t below
  // picks the face colour.
  uint16_t colors = static_cast<uint16_t>(b->GetColor(hot) << 8 | b->GetColor(face));
  uint8_t cShadow = b->GetColor(uint8_t{cbShadow});
  int s = b->Size.x - 1;  // the face; the last column is the shadow
  bool shadow = b->Size.y > 1;
  // At 10 x 2 the face is 9 wide and 1 high; a title of 4 starts at column (9 - 4) / 2 = 2, or 3
  // while pressed. At height 4 the face has 3 rows and the title is on row 1.
  int faceRows = shadow ? b->Size.y - 1 : 1;
  int titleRow = faceRows > 1 ? (faceRows - 1) / 2 : 0;
  int x0 = down ? 1 : 0;
  TDrawBuffer line;
  for (int y = 0; y < faceRows; ++y) {
    line.MoveChar(0, ' ', cShadow, b->Size.x);
    line.MoveChar(x0, ' ', static_cast<uint8_t>(colors), shadow ? s : b->Size.x);
    if (shadow && !down) line.MoveChar(s, y == 0 ? kShadowRight : kShadowSide, cShadow, 1);
    if (y == titleRow) {
      int len = CStrLen(b->Title);
      int x = (b->Flags & bfLeftJust) ? 1 : (s - len) / 2;
      if (x < 0) x = 0;
      line.MoveCStr(x0 + x, b->Title, colors);
    }
    b->WriteLine(0, y, b->Size.x, 1, line);
  }
  if (shadow) {
    line.MoveChar(0, ' ', cShadow, b->Size.x);
    if (!down) line.MoveChar(1, kShadowBelow, cShadow, s);
    b->WriteLine(0, b->Size.y - 1, b->Size.x, 1, line);
  }
}
}  // namespace

void TButton::Draw() { DrawButton(this, false); }

void TButton::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      if (State & sfDisabled) {
        ClearEvent(event);
        break;
      }
      TRect click = GetExtent();
      // Leaves out the last column, which holds the side shadow.
      click.b.x -= 1;
      bool down = false;
      TEvent e = event;
      do {
        // The first pass handles the press itself; later passes follow the mouse and redraw only
        // when it crosses the edge of the face.
        bool in = click.Contains(MakeLocal(e.mouse.where));
        if (in != down) {
          down = in;
          DrawButton(this, down);
        }
      } while (MouseEvent(e, evMouseMove));
      // Releasing outside the face cancels the click. The raised face is drawn before the command
      // is sent.
      if (down) {
        DrawView();
        Press();
      }
      ClearEvent(event);
      break;
    }
    case evKeyDown: {
      char hot = tv::HotKey(Title);
      uint16_t key = event.keyDown.keyCode;
      uint8_t ch = event.keyDown.CharCode();
      bool byAlt = hot && key == bios::GetAltCode(hot);
      // A bare letter counts only in the post-process phase, so the focused view gets the chance
      // to use it as text first.
      bool byLetter = hot && Owner && Owner->Phase == TGroup::phPostProcess && ch &&
                      std::toupper(ch) == static_cast<unsigned char>(hot);
      bool bySpace = (State & sfFocused) && ch == ' ';
      // A disabled button leaves the key uncleared, unlike a mouse click, which it swallows.
      if (!(State & sfDisabled) && (byAlt || byLetter || bySpace)) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case evBroadcast:
      switch (event.message.command) {
        case cmDefault:
          if (AmDefault && !(State & sfDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case cmGrabDefault:
        case cmReleaseDefault:
          if (Flags & bfDefault) {
            AmDefault = event.message.command == cmReleaseDefault;
            DrawView();
          }
          break;
        case cmCommandSetChanged:
          // Acts only on a real change. SetState does not redraw for sfDisabled, hence the
          // explicit DrawView.
          if (bool off = !CommandEnabled(Command); off != bool(State & sfDisabled)) {
            SetState(sfDisabled, off);
            DrawView();
          }
          break;
        default: break;
      }
      break;
    default: break;
  }
}

void TButton::MakeDefault(bool enable) {
  // The bfDefault button changes its role only through the grab and release broadcasts, so it
  // sends none itself.
  if (Flags & bfDefault) return;
  if (Owner) Message(Owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  AmDefault = enable;
  DrawView();
}

void TButton::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & (sfSelected | sfActive)) DrawView();
  if (state & sfFocused) MakeDefault(enable);
}

void TButton::Press() {
  // Goes out before the command, so history is recorded before anything acts on it.
  if (Owner) Message(Owner, evBroadcast, cmRecordHistory, nullptr);
  if (Flags & bfBroadcast) {
    Message(Owner, evBroadcast, Command, this);
  } else {
    PutEvent(CommandEvent(Command, this));
  }
}

}  // namespace tv
