#include "platform/screen/glyphs.h"

#include <cstring>

namespace tv {

namespace {

// The ASCII stand-in of every byte, sixteen to a line.
constexpr char kAscii[257] =
    " *******#o@oo***"   // 00h: 08h and 0Ah, the disk map's cells in use and current
    "><|!PS-|^v><L-^v"   // 10h
    " !\"#$%&'()*+,-./"  // 20h
    "0123456789:;<=>?"   // 30h
    "@ABCDEFGHIJKLMNO"   // 40h
    "PQRSTUVWXYZ[\\]^_"  // 50h
    "`abcdefghijklmno"   // 60h
    "pqrstuvwxyz{|}~^"   // 70h
    "CueaaaaceeeiiiAA"   // 80h
    "EaAooouuyOUcLYPf"   // 90h
    "aiounNao?--?\?!<>"  // A0h
    " :#|++++++|+++++"   // B0h
    "++++-++++++++-++"   // C0h
    "+++++++++++#    "   // D0h: half blocks (button shadows) are blanks
    "aBGpSsutFOOd8oen"   // E0h
    "=+><||/~o..vn2# ";  // F0h

// The box pieces B3h..DAh in the line-drawing set: every single, double and
// mixed piece as the single piece of the same shape.
constexpr char kBox[] =
    "xuuukkuxkjjjk"     // B3h │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqnttmlvwtqnv"  // C0h └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "vwwmmllnnjl";      // D0h ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
static_assert(sizeof kBox - 1 == 0xDA - 0xB3 + 1);

}  // namespace

TGlyphSet ChooseGlyphSet(const char* setting, bool utf8Locale) {
  if (setting && std::strcmp(setting, "unicode") == 0) return TGlyphSet::Unicode;
  if (setting && std::strcmp(setting, "linedraw") == 0) return TGlyphSet::LineDrawing;
  if (setting && std::strcmp(setting, "ascii") == 0) return TGlyphSet::Ascii;
  return utf8Locale ? TGlyphSet::Unicode : TGlyphSet::LineDrawing;
}

char LineDrawingGlyph(uint8_t ch) {
  if (ch >= 0xB3 && ch <= 0xDA) return kBox[ch - 0xB3];
  switch (ch) {
    case 0xB0:
    case 0xB1:
    case 0xB2: return 'a';  // shades: the checker board
    case 0xDB:
    case 0xFE: return '0';  // block
    case 0xF8: return 'f';  // degree
    case 0xF1: return 'g';  // plus/minus
    case 0x07:
    case 0xF9:
    case 0xFA: return '~';  // bullet
    case 0xF3: return 'y';  // less or equal
    case 0xF2: return 'z';  // greater or equal
    case 0xE3: return '{';  // pi
    case 0x9C: return '}';  // pound sign
    case 0x04: return '`';  // diamond
    case 0x18:
    case 0x1E: return '-';  // up arrow
    case 0x19:
    case 0x1F: return '.';  // down arrow
    case 0x1A:
    case 0x10: return '+';  // right arrow
    case 0x1B:
    case 0x11: return ',';  // left arrow
    default: return 0;
  }
}

char AsciiGlyph(uint8_t ch) { return kAscii[ch]; }

}  // namespace tv
