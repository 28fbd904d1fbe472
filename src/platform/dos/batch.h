// The batch runner: runs the batch files the system writes (TAVCPROG.BAT,
// M.BAT, a boot drive's AUTOEXEC.BAT). It understands @ECHO OFF, ECHO, REM,
// a drive change ("C:"), CD, PATH, SET, a call of another batch file (with
// CALL it returns, without CALL control passes to it as on DOS) and TAV (the
// installed shell), PROMPT and PAUSE; every other line is handed to the command shell as it is.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct BatchOptions {
    // Host program that "TAV" runs (the shell). Empty: $TAV_PROGRAM, else the
    // "tav" next to the running program, else "tav" on the host PATH.
    std::string TavProgram;
    // Where ECHO output goes (standard output by default).
    std::function<void(std::string_view)> Echo;
    // Runs one command line (a line handed to the shell); returns the exit status.
    // Empty: posix_spawn of ComSpecHost() with "-c" and the line.
    std::function<int(const std::string&)> RunCommand;
    // PAUSE waits with this (default: one character from standard input).
    std::function<void()> WaitKey;
    int MaxDepth = 16;   // nesting of CALLs, against a file that calls itself
    // When set, counts the lines that ran a program (shell lines and TAV).
    int* ProgramsRun = nullptr;
};

// Runs a batch file given by DOS path; the current drive and directories it
// leaves behind stay in effect (as on DOS). Returns the exit status of the last
// command run, or -1 with error filled when the file cannot be read.
int RunBatch(std::string_view dosPath, const std::vector<std::string>& args,
             const BatchOptions& options, std::string& error);

// Runs one line as a batch file runs it (RunDosCommand runs the commands that
// change the drive, directory or environment this way); echoOn is the ECHO
// state. Returns the status; chainTo receives a batch file to continue with
// (no CALL).
int RunBatchLine(std::string_view line, bool& echoOn, const BatchOptions& options,
                 std::string& chainTo, std::vector<std::string>& chainArgs, int depth);

// The host program a "TAV" line runs (see BatchOptions::TavProgram).
std::string TavProgramPath(const BatchOptions& options);

// Quotes a host string for the command shell ('...' with embedded quotes escaped).
std::string ShellQuote(std::string_view s);
// Quotes a DOS path for a batch line ("..."), so that a folder name cannot add a command;
// a percent sign is doubled, so that the runner does not expand it.
std::string BatchQuote(std::string_view s);

}  // namespace dos
