// The utilities of the main menu: System Info (56000), Color Selection
// (65006), Environment (65007) and Auto Menu Creation (65036).
#pragma once

#include <functional>
#include <string>
#include <vector>

// Plugs the four routines into the shell's dispatch (main calls it).
void RegisterUtilityRoutines();

// What System Info shows of parts it does not know itself; main plugs them
// in. Without one, the line says that it is not known.
struct SystemInfoSources {
  std::function<std::string()> Version;  // the release line
  std::function<std::string()> User;     // the logged-in user ("" before a log-in)
};
void SetSystemInfoSources(SystemInfoSources sources);

// The lines of System Info as they stand now.
std::vector<std::string> SystemInfoLines();
void OpenSystemInfo();
void ColorSelection();
void EnvironmentOptions();
void AutoMenuCreation();
