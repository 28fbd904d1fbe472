// The menu file layout written out by hand, field by field, as the format
// table gives it: the oracle for the encoder and for saved windows.
#pragma once

#include <string>

#include "usermenu/menufile.h"

namespace {

struct Bytes {
  std::string b;
  void Word(uint16_t v) { b += char(v & 0xFF), b += char(v >> 8); }
  void Str(const std::string& s, std::size_t room, bool fullRoom, int shift = 0) {
    b += char(s.size());
    for (char c : s) b += char(uint8_t(c) - shift);
    if (fullRoom) b.append(room - s.size(), '\0');
  }
};

inline std::string HandLayout(const MenuFileData& d) {
  Bytes o;
  o.Word(61000);
  o.Word(d.X), o.Word(d.Y), o.Word(d.Width), o.Word(d.Height), o.Word(d.Options), o.Word(d.HelpCtx);
  o.Str(d.Title, 20, false);
  o.Word(61001), o.Word(d.Focused), o.Word(61002), o.Word(30), o.Word(30), o.Word(0);
  for (const MenuItem& m : d.Items.Items) {
    o.Str(m.Title, 20, true);
    o.Str(m.Password, 10, true, MenuPasswordShift);
    o.Str(m.Command, 128, true);
    o.Str(m.Hint, 50, true);
    o.Str(m.StartDir, 53, true);
  }
  o.b += '\0';
  o.Str(d.ParentName, 8, true);
  o.Str(d.MenuName, 8, true);
  o.Word(1);
  return o.b;
}

// The offset of the first byte in which two files differ, -1 when they are
// equal (a readable failure for 8 KB of bytes).
inline long FirstDifference(const std::string& a, const std::string& b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

}  // namespace
