// The main menu as data: one row per item, in bar order, the depth saying
// which submenu a row belongs to. InitMenuBar turns it into menu items.
#pragma once

#include <cstdint>
#include <span>

enum class MenuRowKind : uint8_t { Item, Submenu, Separator };

struct MenuRow {
  uint8_t Depth;         // 0: on the bar; 1: in a bar submenu; 2: one further down
  MenuRowKind Kind;
  const char* Name;      // CP437, "~x~" marks the hot letter
  const char* KeyText;   // hot-key text shown right of the name, or nullptr
  uint16_t KeyCode;      // BIOS key word, scan code high
  uint16_t Command;
  bool Filtered;         // passed through CommandAllowed first
  uint16_t HelpCtx;
};

std::span<const MenuRow> MainMenuRows();

// Commands of the main menu and of the shell's own dispatch.
constexpr uint16_t cmAbout = 51000;
constexpr uint16_t cmCalculator = 52000;
constexpr uint16_t cmCalendar = 53000;
constexpr uint16_t cmClockSet = 54000;
constexpr uint16_t cmDosShell = 55000;
constexpr uint16_t cmSystemInfo = 56000;
constexpr uint16_t cmGenericDb = 57100;
constexpr uint16_t cmProjectsDb = 57101;
constexpr uint16_t cmTimelogDb = 57102;
constexpr uint16_t cmUserDb = 57103;
constexpr uint16_t cmMenuListDb = 57104;  // no menu item
constexpr uint16_t cmTextEditor = 58000;
constexpr uint16_t cmFileManager = 59000;
constexpr uint16_t cmMenuManager = 61000;
constexpr uint16_t cmHexEditor = 62000;
constexpr uint16_t cmDiskEditor = 63000;
constexpr uint16_t cmRebuildMenu = 65001;
constexpr uint16_t cmColorSelect = 65006;
constexpr uint16_t cmEnvironment = 65007;
constexpr uint16_t cmGotoDirExit = 65010;
constexpr uint16_t cmExitLogoff = 65020;
constexpr uint16_t cmRunAndExit = 65022;
constexpr uint16_t cmRunRestart = 65023;
constexpr uint16_t cmExportData = 65030;
constexpr uint16_t cmTrimTimelog = 65032;
constexpr uint16_t cmRepair = 65033;
constexpr uint16_t cmFormatDisks = 65034;
constexpr uint16_t cmPasswordChange = 65035;
constexpr uint16_t cmAutoMenu = 65036;
constexpr uint16_t cmDatabaseUpgrade = 65037;
constexpr uint16_t cmMenuUpgrade = 65038;
constexpr uint16_t cmCascade = 251;
constexpr uint16_t cmTile = 252;
constexpr uint16_t cmEraseAll = 253;
constexpr uint16_t cmWindowList = 254;
constexpr uint16_t cmEditPlaceholder = 255;

constexpr uint16_t hcEditPlaceholder = 150;
