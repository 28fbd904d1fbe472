// The amount by which the characters of stored passwords are shifted (the
// user menu items, the Users database). It is a setting of the site, not a
// constant of the program: TAV_PASSWORD_SHIFT (0 to 255) when set, else 23,
// the amount the files of this system have always been written with. Files
// written with one amount can only be read with the same amount.
#pragma once

#include <cstdint>
#include <string>

extern std::uint8_t PasswordShift;

constexpr std::uint8_t DefaultPasswordShift = 23;
constexpr const char* PasswordShiftVariable = "TAV_PASSWORD_SHIFT";

// Takes the setting from the environment into PasswordShift; false with the
// console line for a value that is not a number from 0 to 255.
bool TakePasswordShiftSetting(std::string& error);
