// The tree and the file lists send a typed lower-case letter on in upper
// case, so that it reaches the local menu's letter keys.
#pragma once

#include "platform/views/view.h"

// True (the event cleared, the upper-case key put back) for a letter a..z
// typed without Alt.
inline bool PutBackUpperCase(tv::TView& view, tv::TEvent& event) {
  if (event.what != tv::evKeyDown || (event.keyDown.shift & bios::kbAltShift)) return false;
  uint8_t ch = event.keyDown.CharCode();
  if (ch < 'a' || ch > 'z') return false;
  tv::TEvent upper = event;
  upper.keyDown.keyCode = static_cast<uint16_t>((event.keyDown.keyCode & 0xFF00) | (ch - 32));
  view.PutEvent(upper);
  view.ClearEvent(event);
  return true;
}
