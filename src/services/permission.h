// The command-permission filter that every menu builder applies.
#pragma once

#include <cstdint>

// The command itself when the permission words of ConfigRecord allow it, or
// 0 when they forbid it (a menu item for command 0 is not created). Commands
// without a permission bit are returned unchanged.
uint16_t CommandAllowed(uint16_t command);

// True when the exit command (65010 Goto Dir, 65020 Exit) ends only the
// session, not the program: the user may not leave to DOS. The windows with
// unsaved work are then asked as leaving the program asks them.
bool CommandLogsOff(uint16_t command);
