/*
 * Translates between characters and BIOS key words through US-layout scan code tables, and queues
 * key words in a small ring. The conversions keep no state: the letter table is indexed by letter
 * and searched backwards to get from a scan code to its letter. The flag byte and the ring are
 * shared by the whole process, and neither affects the other or the conversions.
 */
#include "platform/bios/keys.h"

#include <array>
#include <cctype>

namespace bios {

namespace {

uint8_t keyboardFlags = 0;

// Scan codes of the letter keys A..Z and the digit keys 0..9 (US layout).
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr std::array<uint8_t, 10> kDigitScan = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                                0x06, 0x07, 0x08, 0x09, 0x0A};

// Punctuation keys of the US layout with their scan codes.
struct PunctKey {
  char plain, shifted;
  uint8_t scan;
};
constexpr PunctKey kPunct[] = {
    {'-', '_', 0x0C}, {'=', '+', 0x0D},  {'[', '{', 0x1A}, {']', '}', 0x1B},
    {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
    {',', '<', 0x33}, {'.', '>', 0x34},  {'/', '?', 0x35}, {' ', ' ', 0x39},
};
// Indexed by digit like kDigitScan: '!' at index 1 yields scan 02h, so its key word is 0221h.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The ring: 16 words, head == tail means empty; one slot stays free.
std::array<uint16_t, 16> ring{};
unsigned ringHead = 0, ringTail = 0;

}  // namespace

uint8_t KeyboardFlags() { return keyboardFlags; }
void SetKeyboardFlags(uint8_t flags) { keyboardFlags = flags; }

uint8_t ScanCodeOf(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (std::isalpha(c)) return kLetterScan[std::toupper(c) - 'A'];
  if (std::isdigit(c)) return kDigitScan[c - '0'];
  return 0;
}

uint16_t KeyWordOf(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  uint8_t scan = ScanCodeOf(ch);
  if (c == '\r') return kbEnter;
  if (c == 0x1B) return kbEsc;
  if (c == '\t') return kbTab;
  if (c == 0x08) return kbBack;
  if (c >= 1 && c <= 26) scan = kLetterScan[c - 1];  // Ctrl+letter
  if (!scan) {
    for (const PunctKey& k : kPunct)
      if (k.plain == ch || k.shifted == ch) scan = k.scan;
    // Stops at ten to leave out the string's closing NUL. A character found in no table keeps scan
    // 0.
    for (int d = 0; d < 10; ++d)
      if (kShiftedDigits[d] == ch) scan = kDigitScan[d];
  }
  return static_cast<uint16_t>(scan << 8 | c);
}

char GetAltChar(uint16_t keyCode) {
  // An Alt word has a zero character byte; anything else is an ordinary or Ctrl key.
  if (keyCode & 0xFF) return 0;
  uint8_t scan = keyCode >> 8;
  for (int i = 0; i < 26; ++i)
    if (kLetterScan[i] == scan) return static_cast<char>('A' + i);
  // Alt+digits have their own scan codes 78h..81h (Alt+1 .. Alt+0).
  if (scan >= 0x78 && scan <= 0x80) return static_cast<char>('1' + scan - 0x78);
  if (scan == 0x81) return '0';
  return 0;
}

uint16_t GetAltCode(char ch) {
  unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(ch)));
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(kLetterScan[c - 'A'] << 8);
  if (c == '0') return kbAlt0;
  if (c >= '1' && c <= '9') return static_cast<uint16_t>((0x78 + c - '1') << 8);
  return 0;
}

char GetCtrlChar(uint16_t keyCode) {
  uint8_t ch = keyCode & 0xFF;
  // The scan code must match too: Enter (1C0Dh) has character 13 but not M's scan 32h, so it gives
  // 0.
  if (ch >= 1 && ch <= 26 && (keyCode >> 8) == kLetterScan[ch - 1])
    return static_cast<char>('A' + ch - 1);
  return 0;
}

bool KeyRingPut(uint16_t keyCode) {
  unsigned next = (ringTail + 1) % ring.size();
  // With head 0 and tail 15, next wraps to 0 and the key is refused; storing it would make a full
  // ring look empty.
  if (next == ringHead) return false;
  ring[ringTail] = keyCode;
  ringTail = next;
  return true;
}

bool KeyRingGet(uint16_t& keyCode) {
  // When empty, keyCode is left unchanged.
  if (ringHead == ringTail) return false;
  keyCode = ring[ringHead];
  ringHead = (ringHead + 1) % ring.size();
  return true;
}

void KeyRingFlush() { ringHead = ringTail = 0; }
bool KeyRingEmpty() { return ringHead == ringTail; }

}  // namespace bios
