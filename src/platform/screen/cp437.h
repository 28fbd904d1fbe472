// Code page 437 <-> Unicode. Every one of the 256 bytes has its glyph
// (00h shows as a blank, 01h..1Fh as the PC's symbols, 7Fh as the house).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

char32_t Cp437ToUnicode(uint8_t ch);
// The CP437 byte of a code point, or '?' when the page has none.
// Control characters 01h..1Fh map to themselves, not to the symbols.
uint8_t UnicodeToCp437(char32_t cp);
// A CP437 string as UTF-8 (every byte as its glyph).
std::string Cp437ToUtf8(std::string_view cp437);
// UTF-8 text as CP437 ('?' for what the page lacks; bad bytes as '?').
std::string Utf8ToCp437(std::string_view utf8);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace tv
