// Colours. Every view has a palette: a byte string whose entry i (1-based)
// is an index into its owner's palette; the application's palette holds the
// attributes themselves. An index of 0 or past the end gives the error colour.
//
// Application palette:
//   1        desktop background
//   2..7     menus and status line: normal, disabled, shortcut, selected,
//            selected disabled, selected shortcut
//   8..39    blue windows   (32 entries each, see below)
//   40..71   cyan windows
//   72..103  gray windows and dialogs
//
// Window and dialog palette (32 entries):
//   1 frame passive  2 frame active  3 frame icons  4 scroll bar page
//   5 scroll bar arrows  6 static text / text  7 label normal / selected text
//   8 label selected  9 label shortcut  10 button normal  11 button default
//   12 button selected  13 button disabled  14 button shortcut  15 button shadow
//   16 cluster normal  17 cluster selected  18 cluster shortcut
//   19 input line normal  20 input line selected  21 input line arrows
//   22 history arrow  23 history sides  24 history scroll bar page
//   25 history scroll bar arrows  26 list normal  27 list focused
//   28 list selected  29 list divider  30 info pane  31 cluster disabled
//   32 reserved
#pragma once
#include <cstdint>
#include <string>

namespace tv {

using TPalette = std::string;

constexpr int AppPaletteSize = 103;
constexpr uint8_t ErrorAttr = 0x4F;  // white on red
// What a window or menu box casts on the cells behind it: dark grey on black,
// the characters kept.
constexpr uint8_t ShadowAttr = 0x08;

// The application palette; the system may store it and put back a string of
// the same length.
std::string& AppPalette();
void ResetPalette();
// The built-in palette, whatever the application's is now.
std::string DefaultAppPalette();
// Replaces the palette when `stored` has the same length; false otherwise.
bool SetAppPalette(const std::string& stored);

}  // namespace tv
