// Events as the back ends deliver them and the views pass them on.
// A message is a command word plus an info pointer (or an info number).
#pragma once
#include <cstdint>

#include "platform/screen/geometry.h"

namespace tv {

enum : uint16_t {
  evNothing = 0x0000,
  evMouseDown = 0x0001,
  evMouseUp = 0x0002,
  evMouseMove = 0x0004,
  evMouseAuto = 0x0008,
  evKeyDown = 0x0010,
  evMouseWheel = 0x0020,
  evCommand = 0x0100,
  evBroadcast = 0x0200,
  evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
  evKeyboard = evKeyDown,
  evMessage = 0xFF00,
};

// Mouse buttons.
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };

struct TMouseEvent {
  TPoint where;         // screen cell
  uint8_t buttons = 0;  // buttons held (for evMouseUp: the one released)
  bool doubleClick = false;
  int wheel = 0;      // evMouseWheel: -1 up, +1 down
  uint8_t shift = 0;  // bios shift bits held
};

struct TKeyEvent {
  uint16_t keyCode = 0;  // BIOS word: scan code high, character low
  uint8_t shift = 0;     // bios shift bits held
  uint8_t CharCode() const { return keyCode & 0xFF; }
};

struct TMessageEvent {
  uint16_t command = 0;
  void* infoPtr = nullptr;
  long infoLong = 0;
};

struct TEvent {
  uint16_t what = evNothing;
  TMouseEvent mouse;
  TKeyEvent keyDown;
  TMessageEvent message;
};

// The command event a view posts (a button pressed, a menu item chosen).
inline TEvent CommandEvent(uint16_t command, void* info = nullptr) {
  TEvent e;
  e.what = evCommand;
  e.message.command = command;
  e.message.infoPtr = info;
  return e;
}

}  // namespace tv
