/*
 * Holds the shift amount as one process-wide byte and fills it from the environment. The default
 * is put back first, so a refused value leaves the default in force.
 */
#include "services/passwordshift.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

std::uint8_t PasswordShift = DefaultPasswordShift;

bool TakePasswordShiftSetting(std::string& error) {
  PasswordShift = DefaultPasswordShift;
  const char* text = std::getenv(PasswordShiftVariable);
  if (!text || !*text) return true;
  unsigned value = 0;
  const char* end = text + std::strlen(text);
  auto [at, ec] = std::from_chars(text, end, value);
  // from_chars stops quietly at the first non-digit, so at != end is what refuses "23x".
  if (ec != std::errc() || at != end || value > 255) {
    error = std::string(PasswordShiftVariable) + " must be a number from 0 to 255";
    return false;
  }
  PasswordShift = static_cast<std::uint8_t>(value);
  return true;
}
