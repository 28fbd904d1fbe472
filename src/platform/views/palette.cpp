#include "platform/views/palette.h"

namespace tv {

namespace {

// Window block: 32 attributes in the order of the window palette.
std::string WindowBlock(uint8_t frameP, uint8_t frameA, uint8_t icon, uint8_t scroll, uint8_t text,
                        uint8_t textSel, uint8_t labelSel, uint8_t labelHot, uint8_t inputN,
                        uint8_t inputS, uint8_t listN, uint8_t listF, uint8_t listS) {
  const uint8_t b[32] = {
      frameP,
      frameA,
      icon,
      scroll,
      scroll,  // 1-5 frame, scroll bar
      text,
      textSel,
      labelSel,
      labelHot,  // 6-9 static text, labels
      0x20,
      0x2B,
      0x2F,
      0x78,
      0x2E,
      static_cast<uint8_t>(text & 0xF0),  // 10-15 buttons (green), shadow
      text,
      labelSel,
      labelHot,  // 16-18 clusters
      inputN,
      inputS,
      0x1A,  // 19-21 input line
      0x31,
      0x31,
      0x30,
      0x31,  // 22-25 history
      listN,
      listF,
      listS,
      listN,  // 26-29 lists
      0x3F,
      static_cast<uint8_t>((text & 0xF0) | 0x08),
      0x00,  // 30-32
  };
  return std::string(reinterpret_cast<const char*>(b), 32);
}

std::string DefaultPalette() {
  std::string p;
  // 1 desktop: light gray on blue with a shade pattern.
  p += '\x71';
  // 2-7 menus and status line: black on light gray, red hot letters,
  // selection in green.
  p += "\x70\x78\x74\x20\x28\x24";
  // Blue windows: white frame on blue, yellow text.
  p += WindowBlock(0x17, 0x1F, 0x1A, 0x31, 0x1E, 0x71, 0x1F, 0x1E, 0x1F, 0x2F, 0x1E, 0x30, 0x3F);
  // Cyan windows.
  p += WindowBlock(0x37, 0x3F, 0x3A, 0x13, 0x3E, 0x21, 0x3F, 0x3E, 0x1F, 0x2F, 0x30, 0x1F, 0x1E);
  // Gray windows and dialogs: black text on light gray, red hot letters,
  // input lines in white on blue, lists in black on cyan.
  p += WindowBlock(0x70, 0x7F, 0x7A, 0x13, 0x70, 0x7F, 0x7F, 0x74, 0x1F, 0x2F, 0x30, 0x1F, 0x3F);
  return p;
}

std::string& Storage() {
  static std::string palette = DefaultPalette();
  return palette;
}

}  // namespace

std::string& AppPalette() { return Storage(); }

void ResetPalette() { Storage() = DefaultPalette(); }
std::string DefaultAppPalette() { return DefaultPalette(); }

bool SetAppPalette(const std::string& stored) {
  if (stored.size() != Storage().size()) return false;
  Storage() = stored;
  return true;
}

static_assert(AppPaletteSize == 1 + 6 + 3 * 32);

}  // namespace tv
