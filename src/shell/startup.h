// The common services' part of start-up, run by the programs' mains before
// the application object exists.
#pragma once

#include <cstddef>
#include <string>

// The found overlay path is kept to this many characters; a longer one is
// not found rather than cut.
constexpr std::size_t OverlayPathRoom = 79;

// The drive table, StartDir, TAV.CFG, the overlay file and HomeDir. On
// failure returns false with the one console line to write before ending
// with exit code 1.
bool InitCommonServices(std::string& consoleLine);
