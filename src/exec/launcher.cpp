/*
 * Runs the shell in rounds, taking the batch file it leaves in the start directory as the request
 * to run something and go round again. The loop and the batch interpreter call each other:
 * RunnerOptions hands the interpreter a callback that starts a nested loop. Each round clears the
 * old batch file before the shell starts and inspects the new one before running it.
 */
#include "exec/launcher.h"

#include <cstdio>
#include <cstdlib>

#include "exec/commandline.h"
#include "exec/returncommands.h"
#include "exec/rundos.h"
#include "platform/base/ascii.h"
#include "platform/dos/batch.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"
#include "services/filesave.h"

namespace {

dos::BatchOptions RunnerOptions(bool echoOn) {
  dos::BatchOptions o;
  o.EchoOn = echoOn;
  o.RunShell = [](const std::vector<std::string>& args) {
    LauncherOptions loop;
    loop.TavArgs = args;
    loop.ForBatchLine = true;
    return RunLauncher(loop);
  };
  return o;
}

int RunBatchReporting(const std::string& dosPath, const std::vector<std::string>& args,
                      bool echoOn) {
  std::string error;
  int status = dos::RunBatch(dosPath, args, RunnerOptions(echoOn), error);
  // A negative status means the batch file could not be run, with the reason in error; callers get
  // 1.
  if (status < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return status;
}

}  // namespace

bool IsGotoDirBatch(const std::string& dosPath) {
  int h;
  if (dos::FileOpen(dosPath, dos::OpenMode::Read, h) != 0) return false;
  std::string text;
  char buf[4096];
  for (std::size_t got = 0; dos::FileRead(h, buf, sizeof buf, got) == 0 && got > 0;)
    text.append(buf, got);
  dos::FileClose(h);
  // Trailing line ends, blanks and the DOS end-of-file byte 1Ah go first, or the last line could
  // come out empty.
  std::string_view rest = base::TrimRight(text, "\r\n\x1a \t");
  std::size_t cut = rest.find_last_of('\n');
  std::string_view last =
      base::Trim(cut == std::string_view::npos ? rest : rest.substr(cut + 1), " \t\r@");
  // "@echo X" is cut to "echo X" and matches when X is GotoDirReturnText; only the ECHO part
  // ignores case.
  return last.size() > 5 && base::EqualNoCase(last.substr(0, 5), "ECHO ") &&
         base::Trim(last.substr(5)) == GotoDirReturnText;
}

int RunBatchFileCommand(const std::string& dosPath, const std::vector<std::string>& args) {
  return RunBatchReporting(dosPath, args, true);
}

int RunCommandLineCommand(const std::string& line) {
  return dos::RunCommandLine(line, RunnerOptions(true));
}

int RunLauncher(const LauncherOptions& options) {
  const std::string startDir = dos::CurrentDir();
  if (startDir.empty()) {
    std::fprintf(stderr, "No drive is mapped\n");
    return 1;
  }
  const std::string batch = dos::JoinPath(startDir, RestartBatchName);
  dos::BatchOptions tavOptions;
  tavOptions.TavProgram = options.TavProgram;
  ::unsetenv(RestartedVariable);
  for (;;) {
    // The batch file of the round before may have changed the drive or directory.
    dos::SetCurrentDrive(startDir[0]);
    dos::ChDir(startDir);
    // A file left over from an earlier run must not run again.
    if (dos::IsFile(batch)) dos::DeleteFile(batch);
    ExportDriveTable();
    int status = 0;
    std::string tav = dos::TavProgramPath(tavOptions);
    if (dos::SpawnWait(tav, options.TavArgs, status) != 0) {
      std::fprintf(
          stderr,
          "Cannot start %s: start tav-launch in the folder that holds TAV (as M.BAT does), "
          "or name the shell in TAV_PROGRAM\n",
          tav.c_str());
      return 1;
    }
    // A non-zero status ends the loop even when a batch file is there.
    if (status != 0 || !dos::IsFile(batch)) {
      if (options.ForBatchLine) SaveWholeFile(batch, "", 0);
      return status;
    }
    const bool gotoDir = IsGotoDirBatch(batch);
    // The status is dropped: a failing entry still brings the shell back.
    RunBatchReporting(batch, {}, false);
    ::setenv(RestartedVariable, "1", 1);
    if (gotoDir && options.ShellAfterGotoDir) {
      // A prompt in the chosen folder; EXIT or M brings the shell back.
      ReturnCommands back;
      // The prompt opens where the batch file left the current directory; back restores PATH at
      // the end of this block, before the next round.
      int st = 0;
      dos::SpawnWait(dos::ComSpecHost(), {}, st);
    }
  }
}
