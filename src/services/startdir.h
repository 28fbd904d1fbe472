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
// The text of the last line of the TAVCPROG.BAT that Goto Dir writes
// ("ECHO " + it): the launcher knows Goto Dir by it and opens a prompt in
// the chosen folder, where M (or EXIT) returns to the shell.
constexpr const char* GotoDirReturnText = "Type \"M\" to return to Tavora";
constexpr const char* SwapFileName = "TAV.SWP";     // here, or in the configured swap folder
constexpr const char* ClockFileName = "TAV.CLK";    // the clock's distance from the host clock
constexpr const char* PrinterFileName = "TAV.PRN";  // where each printer port's output goes
// The logged-in session while the program is away for a run (no rights in it).
constexpr const char* SessionFileName = "TAV.SES";
