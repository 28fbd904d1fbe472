/*
 * Translates between code page 437 bytes and Unicode, for single characters and whole strings. One
 * constant table of 256 glyphs is the source for both directions: it is indexed straight for byte
 * to glyph, and a hash map derived from it serves the way back. The string functions work one
 * character at a time through these lookups, and what cannot be translated comes out as '?' so
 * that conversion never fails.
 */
#include "platform/screen/cp437.h"

#include <array>
#include <unordered_map>

namespace tv {

namespace {

// The glyph of every byte of code page 437 as the PC's screen shows it.
constexpr std::array<char32_t, 256> kGlyph = {
    // 00h-0Fh
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    // 10h-1Fh
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 20h-7Fh: ASCII, 7Fh the house
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
    // 80h-8Fh
    U'Ç',
    U'ü',
    U'é',
    U'â',
    U'ä',
    U'à',
    U'å',
    U'ç',
    U'ê',
    U'ë',
    U'è',
    U'ï',
    U'î',
    U'ì',
    U'Ä',
    U'Å',
    // 90h-9Fh
    U'É',
    U'æ',
    U'Æ',
    U'ô',
    U'ö',
    U'ò',
    U'û',
    U'ù',
    U'ÿ',
    U'Ö',
    U'Ü',
    U'¢',
    U'£',
    U'¥',
    U'₧',
    U'ƒ',
    // A0h-AFh
    U'á',
    U'í',
    U'ó',
    U'ú',
    U'ñ',
    U'Ñ',
    U'ª',
    U'º',
    U'¿',
    U'⌐',
    U'¬',
    U'½',
    U'¼',
    U'¡',
    U'«',
    U'»',
    // B0h-BFh
    U'░',
    U'▒',
    U'▓',
    U'│',
    U'┤',
    U'╡',
    U'╢',
    U'╖',
    U'╕',
    U'╣',
    U'║',
    U'╗',
    U'╝',
    U'╜',
    U'╛',
    U'┐',
    // C0h-CFh
    U'└',
    U'┴',
    U'┬',
    U'├',
    U'─',
    U'┼',
    U'╞',
    U'╟',
    U'╚',
    U'╔',
    U'╩',
    U'╦',
    U'╠',
    U'═',
    U'╬',
    U'╧',
    // D0h-DFh
    U'╨',
    U'╤',
    U'╥',
    U'╙',
    U'╘',
    U'╒',
    U'╓',
    U'╫',
    U'╪',
    U'┘',
    U'┌',
    U'█',
    U'▄',
    U'▌',
    U'▐',
    U'▀',
    // E0h-EFh
    U'α',
    U'ß',
    U'Γ',
    U'π',
    U'Σ',
    U'σ',
    U'µ',
    U'τ',
    U'Φ',
    U'Θ',
    U'Ω',
    U'δ',
    U'∞',
    U'φ',
    U'ε',
    U'∩',
    // F0h-FFh (FFh is the non-breaking space)
    U'≡',
    U'±',
    U'≥',
    U'≤',
    U'⌠',
    U'⌡',
    U'÷',
    U'≈',
    U'°',
    U'∙',
    U'·',
    U'√',
    U'ⁿ',
    U'²',
    U'■',
    U'\u00A0',
};

// The map is built on the first call and shared by all later ones; initialization of a function's
// static is thread-safe in C++.
const std::unordered_map<char32_t, uint8_t>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, uint8_t> t;
    // Since emplace keeps the entry already there, the order matters. The blank is glyph of both
    // 00h and 20h; starting at 20h, and leaving 00h out below, makes 20h its byte.
    for (int i = 0x20; i < 256; ++i) t.emplace(kGlyph[i], static_cast<uint8_t>(i));
    for (int i = 1; i < 0x20; ++i) t.emplace(kGlyph[i], static_cast<uint8_t>(i));
    // Look-alikes that terminals and editors produce.
    t.emplace(U'ß', 0xE1);
    // These entries only add code points the glyph table lacks and cannot displace one of its own:
    // Greek beta gets E1h, the byte displayed as sharp s.
    t.emplace(U'β', 0xE1);
    t.emplace(U'μ', 0xE6);
    t.emplace(U'Ω', 0xEA);
    t.emplace(U'∅', 0xED);
    t.emplace(U'ϕ', 0xED);
    t.emplace(U'∈', 0xEE);
    t.emplace(U'€', 0xEE);
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) { return kGlyph[ch]; }

uint8_t UnicodeToCp437(char32_t cp) {
  // ASCII passes unchanged, control characters included, so a newline stays 0Ah. The symbols drawn
  // for those bytes have code points above 7Fh and go through the map: the house, U+2302, gives
  // 7Fh.
  if (cp < 0x80) return static_cast<uint8_t>(cp);
  auto it = ReverseTable().find(cp);
  return it == ReverseTable().end() ? '?' : it->second;
}

// The lead byte carries the length and the top bits, each following byte six more. U+00E9 gives C3
// A9, and the full block U+2588 gives E2 96 88. The code point is not checked for being valid.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  // The cast matters where char is signed: B3h would otherwise be a negative index.
  for (char c : cp437) AppendUtf8(out, kGlyph[static_cast<uint8_t>(c)]);
  return out;
}

// Decodes one sequence per pass: C3 A9 gives 3 from the lead byte, then 3 << 6 | 29h = E9h, which
// becomes byte 82h.
std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c, len = 1;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F, len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F, len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07, len = 4;
    } else {
      out += '?';
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    bool ok = i + len <= utf8.size();
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = cp << 6 | (cc & 0x3F);
    }
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += static_cast<char>(UnicodeToCp437(cp));
    i += len;
  }
  return out;
}

}  // namespace tv
