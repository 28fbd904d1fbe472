// How a DOS command line becomes a host program and its arguments when it
// runs in a child (swapped, or for the launcher): the host shell for what is
// its to run, else the command interpreter of the DOS layer in the batch
// runner program, as COMSPEC /C runs a line on DOS.
#pragma once

#include <string>
#include <vector>

struct HostCommand {
  std::string Program;            // absolute host path or a name for the host PATH
  std::vector<std::string> Args;  // argv[1..]
};

// The batch runner program: $TAV_BATCH_PROGRAM, else "tav-launch" next to the
// running program, else "tav-launch" on the host PATH.
std::string BatchRunnerProgram();

// A line for the host shell: {ComSpecHost(), "-c", the line as the program
// search leaves it}; any other non-empty line (a DOS command, a batch file):
// {runner, "--command", line}; an empty line: {ComSpecHost()}, the
// interactive shell.
HostCommand ShellCommandFor(const std::string& line);

// Every mapped drive as a TAV_DRIVES value, so that a child sees the same table.
std::string DriveTableText();
// Puts TAV_DRIVES into the environment the children inherit.
void ExportDriveTable();
