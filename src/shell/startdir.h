// The directories found at start-up.
#pragma once

#include <string>

// The current directory at start-up, as DOS reports it (no trailing
// backslash except for a root): TAV.CFG, the user menus, TAVCPROG.BAT and by
// default TAV.SWP live here.
extern std::string StartDir;
// The directory TAV.OVR was found in, without trailing backslash (a root
// keeps it): TAV.HLP is opened here.
extern std::string HomeDir;

constexpr const char* OverlayFileName = "TAV.OVR";
constexpr const char* HelpFileName = "TAV.HLP";
constexpr const char* RestartBatchName = "TAVCPROG.BAT";
// The found overlay path is kept to this many characters; a longer one is
// not found rather than cut.
constexpr std::size_t OverlayPathRoom = 79;

// The common services' part of start-up: the drive table, StartDir,
// TAV.CFG, the overlay file and HomeDir. On failure returns false with the
// one console line to write before ending with exit code 1.
bool InitCommonServices(std::string& consoleLine);
