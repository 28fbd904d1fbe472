// Terminal input bytes -> BIOS key words and mouse events. Kept apart from
// the terminal back end so that the tables can be tested without a terminal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen/event.h"

namespace tv {

struct TDecoded {
  enum Kind { kNone, kKey, kMouse, kIncomplete } kind = kNone;
  size_t length = 0;     // bytes used
  uint16_t keyCode = 0;  // kKey
  uint8_t shift = 0;     // bios shift bits
  // kMouse (SGR 1006): the cell, the button (0 left, 1 middle, 2 right,
  // 64/65 wheel), press or release, motion.
  TPoint where;
  int button = 0;
  bool press = false, motion = false;
};

// Decodes the first key or mouse report of `in` (UTF-8 text, escape
// sequences of xterm-like terminals, an ESC prefix for Alt). A lone ESC is
// kIncomplete until the caller knows no more bytes follow; then call with
// `final` true and it is the Esc key.
TDecoded DecodeInput(std::string_view in, bool final);

// Turns decoded mouse reports into mouse events: the buttons held, a move
// only when the cell changes, a double click when the same button goes down
// again on the same cell within bios::DoubleDelay ticks (a third press
// starts over).
class TMouseTracker {
 public:
  // false when the report gives no event (a move within the same cell).
  bool Track(const TDecoded& report, uint32_t ticks, TEvent& event);
  uint8_t Buttons() const { return buttons_; }
  TPoint Where() const { return where_; }
  void Reset() { *this = TMouseTracker{}; }

 private:
  uint8_t buttons_ = 0;
  TPoint where_{-1, -1};
  uint32_t lastDownTicks_ = 0;
  TPoint lastDownWhere_{-1, -1};
  uint8_t lastDownButton_ = 0;
  bool lastWasDouble_ = false;
};

}  // namespace tv
