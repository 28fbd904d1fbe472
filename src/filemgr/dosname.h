// A short DOS name kept in place: a length byte and up to 12 characters,
// the form names take in the tree's nodes and the file lists' entries, so
// that a tree or a list of a hundred thousand names needs no heap block per
// name.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct DosName {
  static constexpr std::size_t Room = 12;

  DosName() = default;
  // Cut to 12 characters.
  DosName(std::string_view s) { Set(s); }  // NOLINT: names convert freely
  void Set(std::string_view s) {
    Length = static_cast<uint8_t>(s.size() < Room ? s.size() : Room);
    std::memcpy(Chars.data(), s.data(), Length);
  }
  std::string_view View() const { return {Chars.data(), Length}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return Length == 0; }
  // Byte by byte, a prefix first: the order of length-prefixed strings.
  int Compare(const DosName& o) const { return View().compare(o.View()); }
  bool operator==(const DosName& o) const { return View() == o.View(); }

  uint8_t Length = 0;
  std::array<char, Room> Chars{};
};
