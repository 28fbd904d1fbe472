// The stored MenuItem record, 266 bytes (a string[n] is a length byte and n
// bytes of room; bytes behind the length are written as zeros):
//
//  offset size  field
//       0   21  Title     string[20]
//      21   11  Password  string[10], characters shifted down by MenuPasswordShift
//      32  129  Command   string[128]
//     161   51  Hint      string[50]
//     212   54  StartDir  string[53]
#include "usermenu/menuitem.h"

#include <cstring>

#include "services/passwordshift.h"

namespace {
constexpr std::size_t ofsTitle = 0, ofsPassword = 21, ofsCommand = 32, ofsHint = 161,
                      ofsStartDir = 212;
// Each field starts one length byte and its room after the one before, as in 21 + 1 + 10 = 32;
// changing a room without moving the offsets stops the build.
static_assert(ofsPassword == ofsTitle + 1 + MenuTitleRoom);
static_assert(ofsCommand == ofsPassword + 1 + MenuPasswordRoom);
static_assert(ofsHint == ofsCommand + 1 + MenuCommandRoom);
static_assert(ofsStartDir == ofsHint + 1 + MenuHintRoom);
static_assert(MenuItemSize == ofsStartDir + 1 + MenuStartDirRoom);

// Writes only the length and the characters, so the caller must have zeroed the record. The shift
// wraps modulo 256 and GetStr adds it back: with a shift of 3, 'A' (65) is stored as 62, and 1 as
// 254.
void PutStr(uint8_t* out, std::size_t room, const std::string& s, uint8_t shift = 0) {
  std::size_t n = s.size() < room ? s.size() : room;
  out[0] = static_cast<uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) out[1 + i] = static_cast<uint8_t>(s[i] - shift);
}

// The length is checked before any character is read, so a damaged record cannot make the loop run
// into the next field: a password length of 11 fails against a room of 10.
bool GetStr(const uint8_t* in, std::size_t room, std::string& s, uint8_t shift = 0) {
  if (in[0] > room) return false;
  s.resize(in[0]);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(in[1 + i] + shift);
  return true;
}

constexpr const char* ShortcutChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
}  // namespace

// A reference, not a copy: encoding and decoding use the value PasswordShift has at that moment,
// and a password reads back right only under the shift it was stored with.
uint8_t& MenuPasswordShift = PasswordShift;
MenuItem MenuCutBuffer;

bool MenuItem::IsEmpty() const { return Title.find_first_not_of(' ') == std::string::npos; }

int ShortcutIndex(const std::string& title) {
  // The test for 0 is needed because strchr also finds the terminating zero of ShortcutChars.
  // Small letters do not match, so "run Test" gives 4.
  for (std::size_t i = 0; i < title.size(); ++i)
    if (title[i] != 0 && std::strchr(ShortcutChars, title[i])) return static_cast<int>(i);
  return -1;
}

char ShortcutOf(const std::string& title) {
  int i = ShortcutIndex(title);
  return i < 0 ? 0 : title[i];
}

void EncodeMenuItem(const MenuItem& item, uint8_t* out) {
  std::memset(out, 0, MenuItemSize);
  PutStr(out + ofsTitle, MenuTitleRoom, item.Title);
  PutStr(out + ofsPassword, MenuPasswordRoom, item.Password, MenuPasswordShift);
  PutStr(out + ofsCommand, MenuCommandRoom, item.Command);
  PutStr(out + ofsHint, MenuHintRoom, item.Hint);
  PutStr(out + ofsStartDir, MenuStartDirRoom, item.StartDir);
}

bool DecodeMenuItem(const uint8_t* in, MenuItem& item) {
  // Decoded into a local first, so a bad length in a later field leaves no half-filled item
  // behind.
  MenuItem m;
  if (!GetStr(in + ofsTitle, MenuTitleRoom, m.Title) ||
      !GetStr(in + ofsPassword, MenuPasswordRoom, m.Password, MenuPasswordShift) ||
      !GetStr(in + ofsCommand, MenuCommandRoom, m.Command) ||
      !GetStr(in + ofsHint, MenuHintRoom, m.Hint) ||
      !GetStr(in + ofsStartDir, MenuStartDirRoom, m.StartDir))
    return false;
  item = std::move(m);
  return true;
}
