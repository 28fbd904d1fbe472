// The start-up's way out before the desktop exists.
#pragma once

#include <string>

// Writes the message as one line to the console (the screen of the views is
// not used) and ends the program at once with exit code 1.
[[noreturn]] void FatalError(const std::string& message);
