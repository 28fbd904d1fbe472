// The user menus: the routine behind the commands that open menus (61000
// Menu Manager, 61002 Open Menu, 61005 First Menu, 61006 Last Menu, 61016),
// for the shell's dispatch table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plugs UserMenuCommand into the shell's dispatch for 61000, 61002, 61005,
// 61006 and 61016 (main calls it at start-up, which begins a run).
void RegisterUserMenuRoutines();
// Runs one of the user-menu commands; info is the event's info pointer.
void UserMenuCommand(uint16_t command, void* info);
// Command 61000: selects the user menu window on the desktop, or opens the
// first menu (the configured menu name; a new menu when it has no file). The
// first time in a run it opens the most recent menu of RecentMenus instead,
// when its file is there: the user comes back to where they left.
void OpenUserMenuWindow();
// The next 61000 opens the first menu, not the one used last: for a session
// that a log-in begins, since that menu was another user's.
void StartAtFirstMenu();
// Opens StartDir's menu of that name, replacing the front user menu window
// when one is open (after it agreed). A bad file is reported and left as it
// is. True when the menu is on the desktop.
bool OpenUserMenu(const std::string& menuName);

// User Menu Upgrade (65038): what each menu file of startDir is, as lines.
std::vector<std::string> MenuUpgradeReport(const std::string& startDir);
// The same shown on the desktop.
void UpgradeUserMenus();
