// How the cells' code page 437 characters reach a terminal. In a UTF-8
// locale every byte is its Unicode glyph. In any other locale a wide glyph
// cannot be written, so the frames, shades, arrows and marks go through the
// terminal's line-drawing set (the alternate character set curses knows as
// ACS, which falls back to ASCII by itself where the terminal has none), and
// whatever that set lacks becomes a plain ASCII stand-in. TAV_GLYPHS forces
// a choice: "unicode", "linedraw" or "ascii".
#pragma once
#include <cstdint>

namespace tv {

enum class TGlyphSet { Unicode, LineDrawing, Ascii };

// The set for a TAV_GLYPHS value (nullptr or anything unknown: automatic)
// in a locale whose character set is UTF-8 or not.
TGlyphSet ChooseGlyphSet(const char* setting, bool utf8Locale);

// The line-drawing set's character for a CP437 byte (the VT100 letter curses
// indexes its ACS table with: 'l' top-left corner, 'q' line, ...), or 0 when
// the set has no such glyph. Double lines become single ones.
char LineDrawingGlyph(uint8_t ch);

// A printable ASCII character that stands for a CP437 byte (the byte itself
// for 20h..7Eh): '+' '-' '|' for the box pieces, letters without their
// accents, '#' for blocks, a blank for half blocks (the shadows of buttons).
char AsciiGlyph(uint8_t ch);

}  // namespace tv
