// tav-launch: the launcher loop (what M.BAT does on DOS), and the command
// interpreter for batch files and command lines.
//
//   tav-launch [--tav PROGRAM] [-- shell arguments]   the loop, from the current directory
//   tav-launch --batch FILE [arguments]               one batch file (DOS or host path)
//   tav-launch --command LINE                         one command line, as the DOS window runs it
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exec/launcher.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

int main(int argc, char** argv) {
  std::string error;
  if (!dos::LoadDriveTable(error) || !dos::InitFromHostCwd(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--batch") == 0) {
    std::string file = argv[2];
    if (!file.empty() && file[0] == '/') {
      auto d = dos::ToDos(file);
      if (!d) {
        std::fprintf(stderr, "%s lies outside every mapped drive\n", file.c_str());
        return 1;
      }
      file = *d;
    }
    return RunBatchFileCommand(file, std::vector<std::string>(argv + 3, argv + argc));
  }
  if (argc == 3 && std::strcmp(argv[1], "--command") == 0) return RunCommandLineCommand(argv[2]);
  LauncherOptions o;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--tav") == 0 && i + 1 < argc) {
      o.TavProgram = argv[++i];
    } else if (std::strcmp(argv[i], "--") == 0) {
      o.TavArgs.assign(argv + i + 1, argv + argc);
      break;
    } else {
      std::fprintf(
          stderr,
          "usage: tav-launch [--tav PROGRAM] [-- ARGS] | --batch FILE [ARGS] | --command LINE\n");
      return 1;
    }
  }
  return RunLauncher(o);
}
