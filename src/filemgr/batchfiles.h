// The batch files the file manager leaves for the launcher (TAVCPROG.BAT):
// Goto Dir's and Execute's. Lines end in CR LF; a path in a CD line is
// quoted, so that no name can add a command.
#pragma once

#include <string>

// Goto Dir into dir ("D:\" for a root, others without trailing backslash):
//   ECHO OFF
//   D:
//   CD "D:\DIR"
//   ECHO Type "M" to return to Tavora
std::string GotoDirBatch(const std::string& dir);

// Execute: change to the program's folder, run it, come back to startDir.
// A batch file is CALLed (so the lines after it run); another program runs
// through the command shell by its host name, quoted when it needs it.
std::string ExecuteBatch(const std::string& dir, const std::string& dosName,
                         const std::string& hostName, const std::string& startDir);
