// The main menu as data: one row per item, in bar order, the depth saying
// which submenu a row belongs to. InitMenuBar turns it into menu items.
#pragma once

#include <cstdint>
#include <span>

#include "services/commands.h"
#include "services/helpcontexts.h"

enum class MenuRowKind : uint8_t { Item, Submenu, Separator };

struct MenuRow {
  uint8_t Depth;  // 0: on the bar; 1: in a bar submenu; 2: one further down
  MenuRowKind Kind;
  const char* Name;     // CP437, "~x~" marks the hot letter
  const char* KeyText;  // hot-key text shown right of the name, or nullptr
  uint16_t KeyCode;     // BIOS key word, scan code high
  uint16_t Command;
  bool Filtered;  // passed through CommandAllowed first
  uint16_t HelpCtx;
};

std::span<const MenuRow> MainMenuRows();
