// The amount by which the characters of stored passwords are shifted (the
// user menu items, the Users database): a fixed setting of the program.
// Files written with one amount can only be read with the same amount.
#pragma once

#include <cstdint>

extern std::uint8_t PasswordShift;
