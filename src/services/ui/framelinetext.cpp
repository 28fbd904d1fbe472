/*
 * Draws a text over a frame line and remembers it in Shown, so that Refresh can ask the callback
 * again and redraw only after a change.
 */
#include "services/ui/framelinetext.h"

#include <utility>

#include "platform/views/group.h"
#include "services/strings.h"

using namespace tv;

TFrameLineText::TFrameLineText(const TRect& bounds, std::function<std::string()> text)
    : TView(bounds), Text(std::move(text)) {
  // Both rows follow the owner's bottom edge, and only the right side follows its width.
  GrowMode = gfGrowLoY | gfGrowHiY | gfGrowHiX;
}

// The window's passive frame, active frame and frame icons.
TPalette TFrameLineText::GetPalette() const { return TPalette("\x01\x02\x03", 3); }

void TFrameLineText::Draw() {
  const bool dragging = Owner && Owner->GetState(sfDragging);
  const bool active = Owner && Owner->GetState(sfActive);
  // Dragging wins over active, here and in the line character below.
  const uint8_t color = GetColor(uint8_t{dragging ? uint8_t{3} : active ? uint8_t{2} : uint8_t{1}});
  TDrawBuffer b;
  // Fills the whole width first, so the frame line continues after a short text.
  b.MoveChar(0, active && !dragging ? 0xCD : 0xC4, color, Size.x);
  // Kept uncut, because Refresh compares it with the callback's full text.
  Shown = Text ? Text() : std::string();
  b.MoveStr(0, CutTo(Shown, Size.x), color);
  WriteLine(0, 0, Size.x, 1, b);
}

void TFrameLineText::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Colour and line character depend on these two states, so other changes need no redraw here.
  if (state & (sfActive | sfDragging)) DrawView();
}

void TFrameLineText::Refresh() {
  if ((Text ? Text() : std::string()) != Shown) DrawView();
}
