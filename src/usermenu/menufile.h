// User menu files (*.MNU in StartDir): one stored user menu window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/helpcontexts.h"
#include "services/streamtypes.h"
#include "usermenu/menuitem.h"

constexpr std::size_t MenuNameRoom = 8;

// Geometry of a user menu window: width 27..73, height 14.
constexpr int MenuMinWidth = 27, MenuMaxWidth = 73, MenuHeight = 14;

// Everything a menu file holds of its window.
struct MenuFileData {
  int16_t X = 0, Y = 0;  // origin on the desktop
  int16_t Width = MenuMaxWidth, Height = MenuHeight;
  uint16_t Options = 0;  // the window's option bits as stored
  uint16_t HelpCtx = hcUserMenuWindow;
  std::string Title = "New Menu";  // at most 20
  uint16_t Focused = 0;            // the list's focused entry
  MenuItemCollection Items;
  bool Modified = false;   // always stored as false
  std::string ParentName;  // at most 8
  std::string MenuName;    // at most 8: file name without extension
  bool operator==(const MenuFileData&) const = default;
};

// The bytes of a menu file. Modified is written as 0.
std::string EncodeMenuFile(const MenuFileData& data);

// Reads the bytes of a menu file. On failure returns false, leaves data as it
// was and puts a short reason into why (for the error box).
bool DecodeMenuFile(std::string_view bytes, MenuFileData& data, std::string& why);

// StartDir + "\" + name + ".MNU".
std::string MenuFilePath(const std::string& startDir, const std::string& menuName);
// The name part of a path (no directory, no extension), cut to 8 characters.
std::string MenuNameOf(const std::string& path);

// Reads and decodes the menu file at a DOS path. why gets the reason on failure.
bool LoadMenuFile(const std::string& dosPath, MenuFileData& data, std::string& why);
// Writes the menu file at a DOS path through a temporary file in the same
// folder and a rename, so a failure leaves the old file whole. why gets the
// reason on failure.
bool SaveMenuFile(const std::string& dosPath, const MenuFileData& data, std::string& why);
