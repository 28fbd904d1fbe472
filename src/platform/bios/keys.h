// BIOS keyboard words (scan code high byte, character low byte), the
// keyboard's shift flags, the 16-word key ring that stuffed keys go through,
// and the Alt/Ctrl letter tables that menus and hot keys use.
#pragma once
#include <cstdint>

namespace bios {

inline namespace keycodes {
constexpr uint16_t kbNoKey = 0x0000;
constexpr uint16_t kbEsc = 0x011B, kbEnter = 0x1C0D, kbBack = 0x0E08, kbTab = 0x0F09,
                   kbShiftTab = 0x0F00, kbSpace = 0x3920;
constexpr uint16_t kbCtrlEnter = 0x1C0A, kbCtrlBack = 0x0E7F;
constexpr uint16_t kbUp = 0x4800, kbDown = 0x5000, kbLeft = 0x4B00, kbRight = 0x4D00;
constexpr uint16_t kbHome = 0x4700, kbEnd = 0x4F00, kbPgUp = 0x4900, kbPgDn = 0x5100;
constexpr uint16_t kbIns = 0x5200, kbDel = 0x5300;
constexpr uint16_t kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlHome = 0x7700,
                   kbCtrlEnd = 0x7500, kbCtrlPgUp = 0x8400, kbCtrlPgDn = 0x7600, kbCtrlUp = 0x8D00,
                   kbCtrlDown = 0x9100, kbCtrlIns = 0x0400, kbCtrlDel = 0x0600;
constexpr uint16_t kbShiftIns = 0x0500, kbShiftDel = 0x0700;
constexpr uint16_t kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
                   kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
                   kbF11 = 0x8500, kbF12 = 0x8600;
constexpr uint16_t kbShiftF1 = 0x5400, kbShiftF10 = 0x5D00, kbShiftF11 = 0x8700,
                   kbShiftF12 = 0x8800;
constexpr uint16_t kbCtrlF1 = 0x5E00, kbCtrlF10 = 0x6700, kbCtrlF11 = 0x8900, kbCtrlF12 = 0x8A00;
constexpr uint16_t kbAltF1 = 0x6800, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00, kbAltF5 = 0x6C00,
                   kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00, kbAltF9 = 0x7000,
                   kbAltF10 = 0x7100, kbAltF11 = 0x8B00, kbAltF12 = 0x8C00;
constexpr uint16_t kbAlt0 = 0x8100, kbAlt1 = 0x7800, kbAltMinus = 0x8200, kbAltEqual = 0x8300;
constexpr uint16_t kbAltA = 0x1E00, kbAltB = 0x3000, kbAltC = 0x2E00, kbAltD = 0x2000,
                   kbAltE = 0x1200, kbAltF = 0x2100, kbAltG = 0x2200, kbAltH = 0x2300,
                   kbAltI = 0x1700, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
                   kbAltM = 0x3200, kbAltN = 0x3100, kbAltO = 0x1800, kbAltP = 0x1900,
                   kbAltQ = 0x1000, kbAltR = 0x1300, kbAltS = 0x1F00, kbAltT = 0x1400,
                   kbAltU = 0x1600, kbAltV = 0x2F00, kbAltW = 0x1100, kbAltX = 0x2D00,
                   kbAltY = 0x1500, kbAltZ = 0x2C00;
constexpr uint16_t kbCtrlA = 0x1E01, kbCtrlC = 0x2E03, kbCtrlE = 0x1205, kbCtrlF = 0x2106,
                   kbCtrlL = 0x260C, kbCtrlT = 0x1414, kbCtrlY = 0x1519;
}  // namespace keycodes

// Shift-state bits as the BIOS keeps them (flag byte 0040h:0017h).
constexpr uint8_t kbRightShift = 0x01, kbLeftShift = 0x02, kbShift = 0x03, kbCtrlShift = 0x04,
                  kbAltShift = 0x08, kbScrollState = 0x10, kbNumState = 0x20, kbCapsState = 0x40,
                  kbInsState = 0x80;

// The keyboard flag byte; the calculator switches the Num Lock bit.
uint8_t KeyboardFlags();
void SetKeyboardFlags(uint8_t flags);

// Scan code of a letter or digit key ('A'..'Z', 'a'..'z', '0'..'9'; 0 otherwise).
uint8_t ScanCodeOf(char ch);
// A plain key word for a character as typed (scan code from the US layout).
uint16_t KeyWordOf(char ch);
// The letter or digit of an Alt key word (Alt+F 2100h -> 'F'), 0 when none.
char GetAltChar(uint16_t keyCode);
// The Alt key word of a letter or digit ('f' -> 2100h), 0 when none.
uint16_t GetAltCode(char ch);
// The capital letter of a Ctrl key word (Ctrl+E 1205h -> 'E'), 0 when none.
char GetCtrlChar(uint16_t keyCode);

// The BIOS type-ahead ring: 16 words, one always free, so 15 keys fit.
// Keys put here arrive before anything the terminal sends.
bool KeyRingPut(uint16_t keyCode);  // false (key dropped) when full
bool KeyRingGet(uint16_t& keyCode);
void KeyRingFlush();
bool KeyRingEmpty();

}  // namespace bios
