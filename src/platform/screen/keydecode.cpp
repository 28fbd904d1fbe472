/*
 * Reads one key or mouse report off the front of a terminal's input bytes, and turns mouse reports
 * into events. DecodeInput looks at the first byte or two and hands ESC [ to DecodeCsi and ESC O
 * to DecodeSs3; the length in the result tells the caller how many bytes to drop before the next
 * call. Decoding keeps no state: a sequence cut short gives kIncomplete with length 0, and the
 * caller returns with more bytes or with final set. TMouseTracker does remember: the buttons held,
 * the last cell and the last press.
 */
#include "platform/screen/keydecode.h"

#include "platform/bios/keys.h"
#include "platform/bios/mouse.h"
#include "platform/screen/cp437.h"

namespace tv {

namespace {

using namespace bios::keycodes;

// The BIOS words of the keys a terminal sends as sequences: plain, Shift,
// Ctrl, Alt. Shift of a cursor key keeps the plain word (the shift bits
// tell it apart), except Ins and Del, which have words of their own.
struct KeyRow {
  uint16_t plain, shift, ctrl, alt;
};

constexpr KeyRow kUp = {0x4800, 0x4800, 0x8D00, 0x9800};
constexpr KeyRow kDown = {0x5000, 0x5000, 0x9100, 0xA000};
constexpr KeyRow kRight = {0x4D00, 0x4D00, 0x7400, 0x9D00};
constexpr KeyRow kLeft = {0x4B00, 0x4B00, 0x7300, 0x9B00};
constexpr KeyRow kHomeRow = {0x4700, 0x4700, 0x7700, 0x9700};
constexpr KeyRow kEndRow = {0x4F00, 0x4F00, 0x7500, 0x9F00};
constexpr KeyRow kPgUpRow = {0x4900, 0x4900, 0x8400, 0x9900};
constexpr KeyRow kPgDnRow = {0x5100, 0x5100, 0x7600, 0xA100};
constexpr KeyRow kInsRow = {0x5200, 0x0500, 0x0400, 0xA200};
constexpr KeyRow kDelRow = {0x5300, 0x0700, 0x0600, 0xA300};

// F1 to F10 run on from one base in each column, while F11 and F12 have a block of their own. F5
// gives i = 4: 0x3F00 plain, 0x5800 with Shift, 0x6200 with Ctrl, 0x6C00 with Alt. F12 gives i = 1
// and 0x8600 plain.
KeyRow FunctionKey(int n) {  // n = 1..12
  if (n <= 10) {
    uint16_t i = static_cast<uint16_t>(n - 1);
    return {static_cast<uint16_t>((0x3B + i) << 8), static_cast<uint16_t>((0x54 + i) << 8),
            static_cast<uint16_t>((0x5E + i) << 8), static_cast<uint16_t>((0x68 + i) << 8)};
  }
  uint16_t i = static_cast<uint16_t>(n - 11);
  return {static_cast<uint16_t>((0x85 + i) << 8), static_cast<uint16_t>((0x87 + i) << 8),
          static_cast<uint16_t>((0x89 + i) << 8), static_cast<uint16_t>((0x8B + i) << 8)};
}

// The xterm modifier parameter (1 + shift 1 + alt 2 + ctrl 4) as BIOS shift bits.
uint8_t ShiftBits(int mod) {
  // An empty parameter arrives as 0; without this test m would be -1, with every modifier bit set.
  // A value of 6 gives m = 5, Shift and Ctrl.
  if (mod < 2) return 0;
  int m = mod - 1;
  uint8_t bits = 0;
  if (m & 1) bits |= bios::kbLeftShift;
  if (m & 2) bits |= bios::kbAltShift;
  if (m & 4) bits |= bios::kbCtrlShift;
  return bits;
}

// A row has no word for combined modifiers, so Ctrl wins over Alt and Alt over Shift; the shift
// bits still carry them all. Left with modifier 6 gives 0x7300 with the Shift and Ctrl bits.
TDecoded Key(size_t length, const KeyRow& row, int mod) {
  TDecoded d;
  d.kind = TDecoded::kKey;
  d.length = length;
  d.shift = ShiftBits(mod);
  if (d.shift & bios::kbCtrlShift)
    d.keyCode = row.ctrl;
  else if (d.shift & bios::kbAltShift)
    d.keyCode = row.alt;
  else if (d.shift & bios::kbShift)
    d.keyCode = row.shift;
  else
    d.keyCode = row.plain;
  return d;
}

TDecoded Plain(size_t length, uint16_t keyCode, uint8_t shift = 0) {
  TDecoded d;
  d.kind = TDecoded::kKey;
  d.length = length;
  d.keyCode = keyCode;
  d.shift = shift;
  return d;
}

TDecoded Incomplete() {
  TDecoded d;
  d.kind = TDecoded::kIncomplete;
  return d;
}

// A single byte (no escape) as its key word.
uint16_t ByteKey(uint8_t c, uint8_t& shift) {
  // Tab, LF, Enter and 0x08 are also the codes of Ctrl+I, J, M and H. Returning from the switch
  // keeps the Ctrl bit off them.
  switch (c) {
    // Enter; a keypad Enter comes as LF from some terminals (tmux among them).
    case 0x0D:
    case 0x0A: return kbEnter;
    case 0x09: return kbTab;
    case 0x08:
    case 0x7F: return kbBack;
    case 0x00: shift = bios::kbCtrlShift; return 0x0300;  // Ctrl+Space / Ctrl+2
    case 0x1C: shift = bios::kbCtrlShift; return 0x2B1C;
    case 0x1D: shift = bios::kbCtrlShift; return 0x1B1D;
    case 0x1E: shift = bios::kbCtrlShift; return 0x071E;
    case 0x1F: shift = bios::kbCtrlShift; return 0x0C1F;
    default: break;
  }
  // The byte brings no shift state, so it is inferred: Ctrl for the codes 1 to 26, Shift for
  // capitals. Shifted punctuation such as '!' gets no bit.
  if (c >= 1 && c <= 26) shift = bios::kbCtrlShift;
  if (c >= 'A' && c <= 'Z') shift = bios::kbLeftShift;
  return bios::KeyWordOf(static_cast<char>(c));
}

// SS3 and CSI final letters shared by both forms.
bool LetterKey(char f, KeyRow& row) {
  // The row is written only for a known letter, so callers may read it only after true.
  switch (f) {
    case 'A': row = kUp; return true;
    case 'B': row = kDown; return true;
    case 'C': row = kRight; return true;
    case 'D': row = kLeft; return true;
    case 'H': row = kHomeRow; return true;
    case 'F': row = kEndRow; return true;
    case 'P': row = FunctionKey(1); return true;
    case 'Q': row = FunctionKey(2); return true;
    case 'R': row = FunctionKey(3); return true;
    case 'S': row = FunctionKey(4); return true;
    default: return false;
  }
}

// Gathers the numbers up to the final byte (0x40 to 0x7E), which then selects the key. If the
// input ends first, the answer is kIncomplete, or with final set Alt+[, which uses two bytes and
// leaves the rest to be decoded as typed keys. A finished but unknown sequence is kNone with its
// full length, so that none of it shows up as text.
TDecoded DecodeCsi(std::string_view in, bool final) {
  // in starts with ESC [
  size_t i = 2;
  // The Linux console's F1-F5: ESC [ [ A .. ESC [ [ E.
  if (in.size() > 2 && in[2] == '[') {
    // The second '[' is itself in the range of final bytes: the loop below would stop on it and
    // leave the letter behind as typed text.
    if (in.size() < 4) return final ? Plain(2, 0x1A00, bios::kbAltShift) : Incomplete();
    char f = in[3];
    if (f >= 'A' && f <= 'E') return Key(4, FunctionKey(f - 'A' + 1), 1);
    TDecoded d;
    d.length = 4;
    return d;
  }
  bool sgrMouse = i < in.size() && in[i] == '<';
  if (sgrMouse) ++i;
  int params[8] = {0};
  int count = 0;
  bool any = false;
  while (i < in.size()) {
    char c = in[i];
    if (c >= '0' && c <= '9') {
      // The limit keeps a long run of digits from overflowing: a value below 100000 grows to
      // 999999 at most. As count stops at 7, digits of surplus parameters land in the last slot,
      // not past the array.
      if (count < 8 && params[count] < 100000) params[count] = params[count] * 10 + (c - '0');
      any = true;
      ++i;
    } else if (c == ';') {
      if (count < 7) ++count;
      ++i;
    } else if (c >= 0x40 && c <= 0x7E) {
      break;
    } else if (c >= 0x20 && c <= 0x3F) {
      ++i;  // other parameter and intermediate bytes
    } else {
      // Not a sequence after all: ESC [ was Alt+[.
      return Plain(2, 0x1A00, bios::kbAltShift);
    }
  }
  if (i >= in.size()) {
    if (!final) return Incomplete();
    return Plain(2, 0x1A00, bios::kbAltShift);
  }
  char f = in[i];
  size_t length = i + 1;
  // ESC [ A gives 0, ESC [ 5 ~ gives 1 and ESC [ 1 ; 5 C gives 2. An empty field before or after a
  // semicolon counts, with the value 0.
  int nparams = any || count ? count + 1 : 0;
  if (sgrMouse) {
    TDecoded d;
    if ((f != 'M' && f != 'm') || nparams < 3) {
      d.kind = TDecoded::kNone;
      d.length = length;
      return d;
    }
    // One number packs the button (bits 0 and 1), Shift, Alt and Ctrl (bits 2 to 4), motion (bit
    // 5) and the wheel (bit 6); cells count from 1. ESC [ < 20 ; 10 ; 5 M is the left button
    // pressed with Shift and Ctrl at x 9, y 4.
    int b = params[0];
    d.kind = TDecoded::kMouse;
    d.length = length;
    d.where = {params[1] - 1, params[2] - 1};
    d.motion = b & 32;
    d.press = f == 'M';
    d.button = (b & 64) ? 64 + (b & 1) : (b & 3);
    if (b & 4) d.shift |= bios::kbLeftShift;
    if (b & 8) d.shift |= bios::kbAltShift;
    if (b & 16) d.shift |= bios::kbCtrlShift;
    return d;
  }
  int mod = nparams >= 2 ? params[1] : 1;
  KeyRow row;
  if (f == '~') {
    switch (params[0]) {
      case 1:
      case 7: row = kHomeRow; break;
      case 2: row = kInsRow; break;
      case 3: row = kDelRow; break;
      case 4:
      case 8: row = kEndRow; break;
      case 5: row = kPgUpRow; break;
      case 6: row = kPgDnRow; break;
      case 11:
      case 12:
      case 13:
      case 14:
      // The numbering leaves out 16 and 22, so the offset grows after each gap: 15 - 10 is F5, 17
      // - 11 is F6, 23 - 12 is F11.
      case 15: row = FunctionKey(params[0] - 10); break;
      case 17:
      case 18:
      case 19:
      case 20:
      case 21: row = FunctionKey(params[0] - 11); break;
      case 23:
      case 24: row = FunctionKey(params[0] - 12); break;
      default: {
        TDecoded d;
        d.length = length;
        return d;
      }
    }
    return Key(length, row, mod);
  }
  if (f == 'Z') return Plain(length, kbShiftTab, bios::kbLeftShift);
  // rxvt: Shift+arrows as lower-case finals.
  if (f >= 'a' && f <= 'd' && nparams == 0) {
    // The letters follow the order of these rows, and modifier 2 is Shift: ESC [ b is Down, 0x5000
    // with the Shift bit.
    const KeyRow* rows[] = {&kUp, &kDown, &kRight, &kLeft};
    return Key(length, *rows[f - 'a'], 2);
  }
  if (LetterKey(f, row)) return Key(length, row, mod);
  TDecoded d;
  d.length = length;  // a sequence we do not know: skipped
  return d;
}

TDecoded DecodeSs3(std::string_view in, bool final) {
  // in starts with ESC O
  size_t i = 2;
  // Digits before the letter give the modifier, the last one counting: ESC O 5 P is Ctrl+F1,
  // 0x5E00.
  int mod = 1;
  while (i < in.size() && in[i] >= '0' && in[i] <= '9') mod = in[i++] - '0';
  if (i >= in.size()) {
    if (!final) return Incomplete();
    return Plain(2, bios::GetAltCode('O'), bios::kbAltShift);
  }
  char f = in[i];
  KeyRow row;
  if (LetterKey(f, row)) return Key(i + 1, row, mod);
  // rxvt: Ctrl+arrows as lower-case finals.
  if (f >= 'a' && f <= 'd') {
    const KeyRow* rows[] = {&kUp, &kDown, &kRight, &kLeft};
    return Key(i + 1, *rows[f - 'a'], 5);
  }
  // The keypad in application mode; its Enter is the Enter key the views know.
  if (f == 'M') return Plain(i + 1, kbEnter);
  // 'p' to 'y' stand for the digits 0 to 9, so 's' gives the key word of '3'.
  if (f >= 'p' && f <= 'y') return Plain(i + 1, bios::KeyWordOf(static_cast<char>('0' + f - 'p')));
  switch (f) {
    // The low byte of each word is the character: * + - . and / in this order.
    case 'j': return Plain(i + 1, 0x372A);
    case 'k': return Plain(i + 1, 0x4E2B);
    case 'm': return Plain(i + 1, 0x4A2D);
    case 'n': return Plain(i + 1, 0x342E);
    case 'o': return Plain(i + 1, 0x352F);
    default: break;
  }
  TDecoded d;
  d.length = i + 1;
  return d;
}

}  // namespace

TDecoded DecodeInput(std::string_view in, bool final) {
  if (in.empty()) return {};
  auto c = static_cast<uint8_t>(in[0]);
  if (c == 0x1B) {
    if (in.size() == 1) return final ? Plain(1, kbEsc) : Incomplete();
    char n = in[1];
    if (n == '[') return DecodeCsi(in, final);
    if (n == 'O') return DecodeSs3(in, final);
    // Only the first escape is used up, as the second may begin a sequence of its own.
    if (n == 0x1B) return Plain(1, kbEsc);
    // ESC before a key: that key with Alt.
    auto k = static_cast<uint8_t>(n);
    uint16_t code = 0;
    if (k == 0x7F || k == 0x08)
      code = 0x0E00;
    else if (k == 0x0D)
      code = 0x1C00;
    else if (k == 0x09)
      code = 0xA500;
    else if (k < 0x80)
      code = bios::GetAltCode(static_cast<char>(k));
    // Without an Alt word of its own, the key keeps its scan code and loses its character.
    if (!code && k > ' ' && k < 0x7F) code = bios::KeyWordOf(static_cast<char>(k)) & 0xFF00;
    if (code) return Plain(2, code, bios::kbAltShift);
    // No word was found, as for the first byte of a UTF-8 character: ESC counts as the Esc key and
    // the next byte is decoded by itself.
    return Plain(1, kbEsc);
  }
  if (c >= 0x80) {
    // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3. A stray continuation byte counts
    // as 1, so decoding always moves on.
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (in.size() < len) {
      if (!final) return Incomplete();
      len = in.size();
    }
    std::string cp = Utf8ToCp437(in.substr(0, len));
    uint8_t ch = cp.empty() ? '?' : static_cast<uint8_t>(cp[0]);
    return Plain(len, ch < 0x80 ? bios::KeyWordOf(static_cast<char>(ch)) : ch);
  }
  uint8_t shift = 0;
  uint16_t code = ByteKey(c, shift);
  return Plain(1, code, shift);
}

bool TMouseTracker::Track(const TDecoded& d, uint32_t ticks, TEvent& e) {
  e = TEvent{};
  e.mouse.where = d.where;
  e.mouse.shift = d.shift;
  // Returns before any state changes, so a turn of the wheel between two presses does not spoil a
  // double click.
  if (d.button >= 64) {
    e.what = evMouseWheel;
    e.mouse.wheel = d.button == 64 ? -1 : 1;
    return true;
  }
  uint8_t bit = d.button == 0 ? mbLeftButton : d.button == 1 ? mbMiddleButton : mbRightButton;
  if (d.motion) {
    // Presses and releases set where_ too, so a motion report for the cell just clicked gives no
    // event.
    if (d.where == where_) return false;
    where_ = d.where;
    e.what = evMouseMove;
    e.mouse.buttons = buttons_;
    return true;
  }
  if (d.press) {
    // The unsigned difference stays right when the tick counter wraps: 2 - 0xFFFFFFFF is 3.
    bool dbl = !lastWasDouble_ && bit == lastDownButton_ && d.where == lastDownWhere_ &&
               ticks - lastDownTicks_ <= bios::DoubleDelay;
    lastWasDouble_ = dbl;
    lastDownTicks_ = ticks;
    lastDownWhere_ = d.where;
    lastDownButton_ = bit;
    buttons_ |= bit;
    where_ = d.where;
    e.what = evMouseDown;
    e.mouse.buttons = buttons_;
    e.mouse.doubleClick = dbl;
  } else {
    // A release reports just the button that went up, while a press reports all that are held. The
    // others stay in buttons_ for the moves that follow.
    buttons_ &= static_cast<uint8_t>(~bit);
    where_ = d.where;
    e.what = evMouseUp;
    e.mouse.buttons = bit;
  }
  return true;
}

}  // namespace tv
