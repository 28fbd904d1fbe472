// How a DOS command line becomes a host program and its arguments: a line that
// names a batch file runs in the batch runner program; any other line is
// handed to the command shell (-c) exactly as the user wrote it.
#pragma once

#include <string>
#include <vector>

struct HostCommand {
    std::string Program;             // absolute host path or a name for the host PATH
    std::vector<std::string> Args;   // argv[1..]
};

// The batch runner program: $TAV_BATCH_PROGRAM, else "tav-launch" next to the
// running program, else "tav-launch" on the host PATH.
std::string BatchRunnerProgram();

// For a non-empty line: a batch file -> {runner, "--batch", file, args...};
// else {ComSpecHost(), "-c", line}. An empty line gives the interactive shell.
HostCommand ShellCommandFor(const std::string& line);

// Every mapped drive as a TAV_DRIVES value, so that a child sees the same table.
std::string DriveTableText();
// Puts TAV_DRIVES into the environment the children inherit.
void ExportDriveTable();
