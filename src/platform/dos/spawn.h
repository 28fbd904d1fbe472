// Running host programs: posix_spawn and wait, with Ctrl-C and Ctrl-\ ignored
// by the waiting parent (the child gets them, as under DOS EXEC), Ctrl-Z
// stopping the parent without its handlers, and SIGTERM / SIGHUP passed on:
// the child is ended first (its own process group too, so an interactive
// shell and what it runs go with it), the terminal is taken back, and then
// the signal does to the parent what it would have done.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace dos {

// Runs program (absolute host path, or a name searched on the host PATH) with
// argv[1..] = args, in the host's current directory, and waits. Returns 0 and
// the child's exit status (128 + signal for a killed child), or the DOS EXEC
// error code (2 not found, 5 access denied, 8 memory, 11 bad format) when the
// program could not be started.
int SpawnWait(const std::string& program, const std::vector<std::string>& args, int& exitStatus);

// The same with a ready argument vector (argv[0] first, nullptr last) and,
// when stdinPath is given, standard input from that host file. It allocates
// nothing of its own, so the swap engine can call it while the arena's pages
// are given back.
int SpawnWaitArgv(const char* program, char* const argv[], int& exitStatus,
                  const char* stdinPath = nullptr);

// Ctrl-C and Ctrl-\ ignored by a parent that waits (the child gets them),
// and the handlers before put back afterwards.
struct SavedInterrupts {
  struct sigaction Int {
  }, Quit{};
};
SavedInterrupts IgnoreInterrupts();
void RestoreInterrupts(const SavedInterrupts& saved);

// The host path of an executable of that name in the running program's own
// folder, or "" when there is none.
std::string ProgramBesideSelf(const std::string& name);

// Runs a command line through the command shell: ComSpecHost() -c line, its
// standard input from stdinHost when that is not empty.
int RunShellLine(const std::string& line, int& exitStatus, const std::string& stdinHost = {});

}  // namespace dos
