// The command-permission filter that every menu builder applies.
#pragma once

#include <cstdint>

// The command itself when the permission words of ConfigRecord allow it, or
// 0 when they forbid it (a menu item for command 0 is not created). Commands
// without a permission bit are returned unchanged.
uint16_t CommandAllowed(uint16_t command);
