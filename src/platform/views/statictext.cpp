/*
 * Shows wrapped text, and a one-line label tied to another view. Static text is wrapped again on
 * each draw from what GetText answers, so a changed text or width needs no other bookkeeping. A
 * label passes clicks and its hot key on as focus for the linked view, and follows that view's
 * focus broadcasts to choose its own colours.
 */
#include <cctype>

#include "platform/bios/keys.h"
#include "platform/views/controls.h"
#include "platform/views/group.h"

namespace tv {

// ---- static text ----

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {
  GrowMode |= gfGrowHiX;
}

TPalette TStaticText::GetPalette() const { return TPalette("\x06", 1); }

std::string TStaticText::GetText() { return Text; }

// Each pass of the loop makes one line. "one two three" at width 8 stops before the second "t",
// goes back to the blank at 7 and yields "one two", then "three".
std::vector<std::string> WrapStaticText(const std::string& s, int width) {
  std::vector<std::string> lines;
  // Without any width the loop could not advance.
  if (width <= 0) return lines;
  size_t w = static_cast<size_t>(width);
  size_t p = 0, n = s.size();
  auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  while (p < n) {
    bool center = false;
    if (s[p] == '\x03') {
      center = true;
      ++p;
    }
    // A line break within the width (or right after it) ends the line there.
    size_t end = p;
    while (end < n && end - p < w && !isBreak(s[end])) ++end;
    size_t next;
    if (end < n && isBreak(s[end])) {
      next = end + 1;
      // CR and LF together count as one break, not as an extra empty line.
      if (s[end] == '\r' && next < n && s[next] == '\n') ++next;
    } else if (end >= n) {
      next = n;
    } else {
      // Too long: break after the last blank that fits, else at the width.
      size_t blank = std::string::npos;
      // Starts at the character just past the width, so a word that exactly fills the line stays
      // whole: "four five" at width 4 breaks at the blank at 4.
      for (size_t k = end; k > p; --k)
        if (s[k] == ' ') {
          blank = k;
          break;
        }
      if (blank != std::string::npos && blank > p) {
        end = blank;
        next = blank + 1;
      } else {
        // A word longer than the width is cut there and loses no character.
        next = end;
      }
    }
    std::string line = s.substr(p, end - p);
    // The mark holds for one output line: "ab" at width 7 gets (7 - 2) / 2 = 2 blanks in front.
    if (center && line.size() < w) line.insert(0, (w - line.size()) / 2, ' ');
    lines.push_back(std::move(line));
    p = next;
  }
  return lines;
}

void TStaticText::Draw() {
  uint8_t color = GetColor(uint8_t{1});
  std::vector<std::string> lines = WrapStaticText(GetText(), Size.x);
  TDrawBuffer b;
  for (int y = 0; y < Size.y; ++y) {
    // Rows below the text are blanked too, so nothing old stays visible there.
    b.MoveChar(0, ' ', color, Size.x);
    if (y < static_cast<int>(lines.size())) b.MoveStr(0, lines[static_cast<size_t>(y)], color);
    WriteLine(0, y, Size.x, 1, b);
  }
}

// ---- label ----

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link) {
  Options |= ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
}

TPalette TLabel::GetPalette() const { return TPalette("\x07\x08\x09\x09", 4); }

void TLabel::Draw() {
  uint16_t colors = Light ? static_cast<uint16_t>(GetColor(uint8_t{4}) << 8 | GetColor(uint8_t{2}))
                          : static_cast<uint16_t>(GetColor(uint8_t{3}) << 8 | GetColor(uint8_t{1}));
  TDrawBuffer b;
  b.MoveChar(0, ' ', static_cast<uint8_t>(colors), Size.x);
  b.MoveCStr(1, Text, colors);
  WriteLine(0, 0, Size.x, 1, b);
}

void TLabel::HandleEvent(TEvent& event) {
  TStaticText::HandleEvent(event);
  auto focusLink = [&] {
    // The event is cleared even when the link is absent or cannot be selected.
    if (Link && (Link->Options & ofSelectable)) Link->Focus();
    ClearEvent(event);
  };
  if (event.what == evMouseDown) {
    focusLink();
  } else if (event.what == evKeyDown) {
    char hot = tv::HotKey(Text);
    if (!hot) return;
    uint16_t key = event.keyDown.keyCode;
    uint8_t ch = event.keyDown.CharCode();
    // The Alt key works in any phase, the bare letter only in the post-process phase, so that the
    // focused view can use typed letters first.
    if (key == bios::GetAltCode(hot) || (Owner && Owner->Phase == TGroup::phPostProcess && ch &&
                                         std::toupper(ch) == static_cast<unsigned char>(hot)))
      focusLink();
  } else if (event.what == evBroadcast && Link && event.message.infoPtr == Link &&
             (event.message.command == cmReceivedFocus ||
              event.message.command == cmReleasedFocus)) {
    // Reads the link's state instead of the command, so both broadcasts share one path.
    Light = Link->State & sfFocused;
    DrawView();
  }
}

}  // namespace tv
