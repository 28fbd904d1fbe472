/*
 * Cuts a member's name down to a bare file name and tells which names will not do for a file:
 * empty and dot names, path and control characters, and DOS devices.
 */
#include <array>
#include <string>
#include <string_view>

#include "install/archive.h"
#include "services/strings.h"

std::string MemberFileName(const std::string& memberName) {
  // Cuts at the last separator: "A:DIR\X.TXT" gives "X.TXT", and "DIR/" gives an empty name.
  size_t cut = memberName.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? memberName : memberName.substr(cut + 1);
  if (name.size() > 64) name.resize(64);
  return name;
}

bool IsDeviceName(const std::string& name) {
  // DOS opens a device for these names whatever the extension.
  std::string base = StripTrailing(UpperStr(name.substr(0, name.find('.'))));
  static constexpr std::array<std::string_view, 6> devices = {"CON", "PRN",    "AUX",
                                                              "NUL", "CLOCK$", "CONFIG$"};
  for (std::string_view d : devices)
    if (base == d) return true;
  // COM1 to COM9 and LPT1 to LPT9 match; COM0 and COM10 do not.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '1' && base[3] <= '9';
}

bool MemberNameSafe(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  return !IsDeviceName(name);
}
