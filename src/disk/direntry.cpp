// Directory entries.
//
// | Offset | Size | Field                                              |
// |--------|------|----------------------------------------------------|
// | 0      | 8    | name, blank padded (00h unused, E5h deleted, 05h   |
// |        |      | a first byte E5h)                                  |
// | 8      | 3    | extension, blank padded                            |
// | 11     | 1    | attribute (10h directory, 08h volume label, 0Fh a  |
// |        |      | long-name slot)                                    |
// | 22     | 2    | time                                               |
// | 24     | 2    | date                                               |
// | 26     | 2    | first cluster                                      |
// | 28     | 4    | size in bytes (0 for a directory)                  |
#include "disk/disk.h"
#include "platform/base/littleendian.h"

namespace {
constexpr std::size_t ofsExt = 8, ofsAttr = 11, ofsFirstCluster = 26, ofsSize = 28;
// The size is the last field, so its four bytes must end exactly where the 32-byte entry does.
static_assert(ofsSize + 4 == DirEntrySize);

// Only trailing blanks go; blanks inside a name stay, and a field of blanks gives an empty string.
std::string Trimmed(const uint8_t* p, std::size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

bool NameChar(uint8_t b) {
  if (b >= 0x80) return true;  // code page 437 letters and signs
  if (b == 0x20 || b == 0x21 || b == 0x2D || b == 0x2E || b == 0x5F || b == 0x7B || b == 0x7D ||
      b == 0x7E)
    return true;
  return (b >= 0x23 && b <= 0x29) || (b >= 0x30 && b <= 0x39) || (b >= 0x40 && b <= 0x5A) ||
         (b >= 0x60 && b <= 0x7A);
}
}  // namespace

uint16_t DirEntry::FirstCluster() const { return base::GetWord(Raw + ofsFirstCluster); }
uint32_t DirEntry::Size() const { return base::GetLong(Raw + ofsSize); }

std::string DirEntry::Name() const {
  std::string name = Trimmed(Raw, ofsExt);
  // The stored 05h is turned back into the E5h it stands for; the empty test keeps name[0] from
  // being read on a blank name.
  if (!name.empty() && static_cast<uint8_t>(name[0]) == 0x05) name[0] = static_cast<char>(0xE5);
  std::string ext = Trimmed(Raw + ofsExt, 3);
  return ext.empty() ? name : name + "." + ext;
}

// Reads the 11 name bytes and the attribute after them, so raw must point to at least 12 bytes.
bool IsValidEntryName(const uint8_t* raw) {
  if (raw[0] == '.' || raw[0] == 0x00 || raw[0] == 0xE5) return false;
  if (raw[ofsAttr] == faLongName || (raw[ofsAttr] & faVolumeId)) return false;
  for (std::size_t i = 0; i < 11; ++i) {
    // NameChar would refuse 05h as a control byte, but in first place it stands for a legal E5h.
    if (i == 0 && raw[0] == 0x05) continue;
    if (!NameChar(raw[i])) return false;
  }
  return true;
}

// Turns "readme.txt" into "README  TXT", blank padded and without the period. A second period is
// refused, and so are wildcards and path separators. The field may already be overwritten when
// false is returned.
bool NameField(const std::string& component, uint8_t field[11]) {
  std::size_t dot = component.find('.');
  std::string name = component.substr(0, dot);
  std::string ext = dot == std::string::npos ? std::string() : component.substr(dot + 1);
  if (name.empty() || name.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos)
    return false;
  std::fill(field, field + 11, ' ');
  for (std::size_t i = 0; i < name.size(); ++i) field[i] = static_cast<uint8_t>(name[i]);
  for (std::size_t i = 0; i < ext.size(); ++i) field[8 + i] = static_cast<uint8_t>(ext[i]);
  // Uses the stored form, because a first byte E5h on the disk marks a deleted entry.
  if (field[0] == 0xE5) field[0] = 0x05;
  for (std::size_t i = 0; i < 11; ++i) {
    if (field[i] == '*' || field[i] == '?' || field[i] == '\\' || field[i] == '/') return false;
    // Only a-z are folded, as 61h - 32 = 41h; bytes from 80h stay as they are.
    if (field[i] >= 'a' && field[i] <= 'z') field[i] = static_cast<uint8_t>(field[i] - 32);
  }
  return true;
}

// Only the raw side is folded, so the field must already be in upper case, as NameField leaves it.
// Such a field never begins with E5h, so a deleted entry cannot match it.
bool NameMatches(const uint8_t* raw, const uint8_t field[11]) {
  for (std::size_t i = 0; i < 11; ++i) {
    uint8_t b = raw[i];
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 32);
    if (b != field[i]) return false;
  }
  return true;
}
