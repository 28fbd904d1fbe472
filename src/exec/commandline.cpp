/*
 * Turns a line into a program and its arguments without starting anything, and puts the drive
 * table into the environment for the children started later.
 */
#include "exec/commandline.h"

#include <cstdlib>

#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/spawn.h"

std::string BatchRunnerProgram() {
  if (const char* p = std::getenv("TAV_BATCH_PROGRAM"); p && *p) return p;
  // Built beside the shell, or unpacked beside it by the installer, which
  // keeps names as DOS gives them.
  for (const char* name : {"tav-launch", "TAV-LAUNCH"})
    if (std::string beside = dos::ProgramBesideSelf(name); !beside.empty()) return beside;
  return "tav-launch";
}

HostCommand ShellCommandFor(const std::string& line) {
  if (line.find_first_not_of(" \t") == std::string::npos) return {dos::ComSpecHost(), {}};
  // An empty answer means the line is not the host shell's. Otherwise the text stays one argument
  // after -c, for that shell to split.
  if (std::string host = dos::HostShellLine(line); !host.empty())
    return {dos::ComSpecHost(), {"-c", host}};
  return {BatchRunnerProgram(), {"--command", line}};
}

std::string DriveTableText() {
  std::string out;
  for (char l : dos::MappedDrives()) {
    const dos::Drive* d = dos::FindDrive(l);
    // C on /a and D on /b give C=/a;D=/b.
    if (!out.empty()) out += ';';
    out += std::string(1, l) + "=" + d->Host;
  }
  return out;
}

void ExportDriveTable() {
  std::string t = DriveTableText();
  // With nothing mapped, an inherited TAV_DRIVES stays as it was.
  if (!t.empty()) ::setenv("TAV_DRIVES", t.c_str(), 1);
}
