// The launcher loop that M.BAT is on DOS: the shell runs; when it leaves a
// TAVCPROG.BAT behind, the batch runner runs it and the shell starts again.
// It is what tav-launch runs, and what a "TAV" line of a batch file runs
// (M.BAT's, through the boot drive's AUTOEXEC.BAT), so the shell comes back
// after every entry however it was started; only leaving the shell without a
// TAVCPROG.BAT (Exit to DOS) ends it.
#pragma once

#include <string>
#include <vector>

struct LauncherOptions {
  std::string TavProgram;  // host program of the shell ("" = as a TAV line finds it)
  std::vector<std::string> TavArgs;
  // After Goto Dir's batch file: an interactive shell in the folder it chose;
  // leaving it (EXIT, or M as its last line says) returns to the shell.
  bool ShellAfterGotoDir = true;
  // The loop runs for a TAV line of a batch file: when it ends it leaves an
  // empty TAVCPROG.BAT for the line after it (M.BAT's TAVCPROG), which has
  // nothing left to run.
  bool ForBatchLine = false;
};

// Set in the environment of every start of the shell after the first, so the
// shell knows it comes back from a run rather than starting anew.
constexpr const char* RestartedVariable = "TAV_RESTARTED";

// Runs the loop from the DOS current directory (the start directory). Returns
// the exit code of the last run of the shell (1 when it could not be started).
int RunLauncher(const LauncherOptions& options);

// A batch file Goto Dir wrote: its last line says how to return to Tavora.
bool IsGotoDirBatch(const std::string& dosPath);

// The batch runner of tav-launch: one batch file (DOS path) or one command
// line, their TAV lines running the loop. Both return the last status.
int RunBatchFileCommand(const std::string& dosPath, const std::vector<std::string>& args);
int RunCommandLineCommand(const std::string& line);
