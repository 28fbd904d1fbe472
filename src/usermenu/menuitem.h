// One entry of a user menu and the collection of the 30 entries of a menu.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Room of the length-prefixed fields of a stored MenuItem (characters,
// without the length byte).
constexpr std::size_t MenuTitleRoom = 20;
constexpr std::size_t MenuPasswordRoom = 10;
constexpr std::size_t MenuCommandRoom = 128;
constexpr std::size_t MenuHintRoom = 50;
constexpr std::size_t MenuStartDirRoom = 53;
constexpr std::size_t MenuItemSize = 266;

// Amount by which the characters of a stored password are shifted: the
// program's PasswordShift (common/passwordshift.h).
extern uint8_t& MenuPasswordShift;

struct MenuItem {
  std::string Title;     // at most 20; shortcut = first digit or capital
  std::string Password;  // at most 10, plain in memory; empty = none
  std::string Command;   // at most 128
  std::string Hint;      // at most 50, shown on the status line
  std::string StartDir;  // at most 53, the directory the command runs in

  // A title that is empty or only blanks marks an empty slot.
  bool IsEmpty() const;
  void Clear() { *this = MenuItem{}; }
  bool operator==(const MenuItem&) const = default;
};

// Index in the title of its shortcut character, or -1 when it has none.
int ShortcutIndex(const std::string& title);
// The shortcut character of a title, or 0.
char ShortcutOf(const std::string& title);

// The 266-byte stored record, password shifted for the file. Fields longer
// than their room are cut (the editors never let them grow that far).
void EncodeMenuItem(const MenuItem& item, uint8_t* out);
// False when a stored length lies past its field's room; item is then unchanged.
bool DecodeMenuItem(const uint8_t* in, MenuItem& item);

constexpr std::size_t MenuItemCount = 30;

// The 30 entries of a menu. Entries are never inserted or removed: cutting
// clears an entry, pasting overwrites one. Entry i is shown in column i div 10,
// row i mod 10.
class MenuItemCollection {
 public:
  static constexpr uint16_t Limit = MenuItemCount;
  static constexpr uint16_t Delta = 0;
  uint16_t Count() const { return MenuItemCount; }
  MenuItem& At(std::size_t i) { return Items.at(i); }
  const MenuItem& At(std::size_t i) const { return Items.at(i); }
  std::array<MenuItem, MenuItemCount> Items;
  bool operator==(const MenuItemCollection&) const = default;
};

// The cut buffer: one entry, empty at start, kept across windows.
extern MenuItem MenuCutBuffer;
