// The launcher loop that M.BAT is on DOS: the shell runs; when it leaves a
// TAVCPROG.BAT behind, the batch runner runs it and the shell starts again.
#pragma once

#include <string>
#include <vector>

struct LauncherOptions {
    std::string TavProgram;             // host program of the shell ("" = next to us, else PATH)
    std::vector<std::string> TavArgs;
    // Called when TAVCPROG.BAT ran no program (Goto Dir): an interactive shell in
    // the directory it chose; default: the command shell.
    bool ShellAfterGotoDir = true;
};

// Set in the environment of every start of the shell after the first, so the
// shell knows it comes back from a run rather than starting anew.
constexpr const char* RestartedVariable = "TAV_RESTARTED";

// Runs the loop from the DOS current directory (the start directory). Returns
// the exit code of the last run of the shell (1 when it could not be started).
int RunLauncher(const LauncherOptions& options);

// Runs one batch file (DOS path) with the batch runner; returns its last status.
int RunBatchFileCommand(const std::string& dosPath, const std::vector<std::string>& args);
