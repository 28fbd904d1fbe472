// The date and time the user set, kept across restarts of the shell. The
// host clock is never changed: the one clock object (bios::TheClock) runs at
// a distance from it, and that distance is kept in StartDir's TAV.CLK, so it
// holds after a program run through the launcher and after a new start.
#pragma once

#include <string>

// Reads TAV.CLK into the clock; a missing or unreadable file, or a distance
// of more than the clock's 120 years, leaves the clock on the host's time.
void LoadClockOffset(const std::string& startDir);
// Writes the clock's distance to TAV.CLK (whole-file save). Returns 0 or the
// DOS error code.
int SaveClockOffset(const std::string& startDir);
