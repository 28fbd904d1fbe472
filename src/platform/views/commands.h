// Command numbers, view state and option bits, grow and drag modes.
#pragma once
#include <cstdint>

#include "platform/bios/keys.h"

namespace tv {

using namespace ::bios::keycodes;

// Commands the system relies on by number.
enum : uint16_t {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,
};

// The framework's own broadcasts and notices (kept clear of the system's
// command sets at 224..255).
enum : uint16_t {
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmScrollBarClicked = 54,
  cmSelectWindowNum = 55,   // infoLong = window number
  cmListItemSelected = 56,  // infoPtr = the list
  cmRecordHistory = 57,
  cmGrabDefault = 61,
  cmReleaseDefault = 62,
};

// Help contexts.
enum : uint16_t { hcNoContext = 0, hcDragging = 1 };

// State bits (TView::State).
enum : uint16_t {
  sfVisible = 0x0001,
  sfCursorVis = 0x0002,
  sfCursorIns = 0x0004,
  sfShadow = 0x0008,
  sfActive = 0x0010,
  sfSelected = 0x0020,
  sfFocused = 0x0040,
  sfDragging = 0x0080,
  sfDisabled = 0x0100,
  sfModal = 0x0200,
  sfExposed = 0x0800,
};

// Option bits (TView::Options).
enum : uint16_t {
  ofSelectable = 0x0001,
  ofTopSelect = 0x0002,
  ofFirstClick = 0x0004,
  ofFramed = 0x0008,
  ofPreProcess = 0x0010,
  ofPostProcess = 0x0020,
  ofBuffered = 0x0040,
  ofTileable = 0x0080,
  ofCenterX = 0x0100,
  ofCenterY = 0x0200,
  ofCentered = 0x0300,
  ofValidate = 0x0400,
};

// Grow modes: which edges follow the owner's bottom-right corner.
enum : uint8_t {
  gfGrowLoX = 0x01,
  gfGrowLoY = 0x02,
  gfGrowHiX = 0x04,
  gfGrowHiY = 0x08,
  gfGrowAll = 0x0F,
  gfGrowRel = 0x10,
};

// Drag modes.
enum : uint8_t {
  dmDragMove = 0x01,
  dmDragGrow = 0x02,
  dmLimitLoX = 0x10,
  dmLimitLoY = 0x20,
  dmLimitHiX = 0x40,
  dmLimitHiY = 0x80,
  dmLimitAll = 0xF0,
};

// Window flags.
enum : uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };

// Window palettes (which block of the application palette a window uses).
enum : uint8_t { wpBlueWindow = 0, wpCyanWindow = 1, wpGrayWindow = 2 };

// Button flags.
enum : uint8_t { bfNormal = 0x00, bfDefault = 0x01, bfLeftJust = 0x02, bfBroadcast = 0x04 };

// Window number meaning "none".
constexpr int wnNoNumber = 0;

}  // namespace tv
