// The command interpreter of the DOS layer: the batch files the system writes
// and those a DOS user brings (TAVCPROG.BAT, M.BAT, AUTOEXEC.BAT, any *.BAT),
// and the command lines of the DOS window and of menu entries.
//
// A line is a DOS command when its first word, in any case, is one of the
// internal commands (CALL CD CHDIR CLS COPY DEL DIR ECHO ERASE EXIT FOR GOTO
// IF MD MKDIR PATH PAUSE PROMPT RD REM REN RENAME RMDIR SET SHIFT TYPE VER)
// or a drive change ("D:"), and either that word is not all lower case (the
// host shell has no ECHO or DIR in capitals) or the line holds none of the
// host shell's own syntax outside double quotes: ';', '&', '$', '`', '<', or
// a pair of single quotes. REM, SET, PATH and PROMPT keep their text as DOS data (PATH's ';',
// PROMPT's '$'); IF, FOR and CALL are judged on their own part, and the
// command they run on its own. Characters that %-expansion put in never
// count. A DOS command runs here, with DOS's redirection (> and >>) and pipe
// (its output becomes the standard input of what follows '|').
//
// Any other line is a program: its first word goes through the program
// search of DOS (programs.h), a batch file found runs here, and every other
// line goes to the host shell (COMSPEC -c) as written, its first word
// replaced by the host path only where the host shell would not find that
// program by the word (a DOS path, an alias, the current directory). An
// upper-case 8.3 word that names nothing anywhere is DOS's "Bad command or
// file name".
//
// In batch files '%' belongs to the batch language on every line, as on DOS:
// %0-%9 are the arguments, %NAME% the environment (empty when unset), %% one
// percent sign. Command lines (the DOS window) expand %NAME% and %% in DOS
// commands only; what goes to the host shell goes as it was typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct BatchOptions {
  // Host program that "TAV" runs (the shell). Empty: $TAV_PROGRAM, else TAV
  // found as DOS finds programs, else the "tav" next to the running program,
  // else "tav" on the host PATH.
  std::string TavProgram;
  // Where the internal commands write (standard output by default).
  std::function<void(std::string_view)> Echo;
  // Runs one line for the host shell; returns its exit status. Empty:
  // ComSpecHost() -c line.
  std::function<int(const std::string&)> RunCommand;
  // One key for PAUSE, DEL's question and DIR /P (default: ReadKey()).
  std::function<char()> ReadKey;
  // Runs a "TAV" line (the shell) with its arguments and returns its exit
  // status. Empty: the shell once. The launcher puts its loop here, so the
  // shell comes back after every entry whatever batch file started it.
  std::function<int(const std::vector<std::string>& args)> RunShell;
  int MaxDepth = 16;  // nesting of CALLs, against a file that calls itself
  // The echo state a run starts with: on, as for a batch file typed at the
  // prompt; off for TAVCPROG.BAT, which M.BAT runs after its @ECHO OFF.
  bool EchoOn = true;
};

// Runs a batch file given by DOS path with its arguments (%1 ...); the current
// drive and directories it leaves behind stay in effect (as on DOS). Returns
// the exit status of the last program run, or -1 with error filled when the
// file cannot be read or batch files chain without end.
int RunBatch(std::string_view dosPath, const std::vector<std::string>& args,
             const BatchOptions& options, std::string& error);

// Runs one command line as the DOS window does: a DOS command here (with
// %NAME% expanded), a batch file here (its CD and drive changes stay), a
// program through the host shell. Returns the exit status of what ran.
int RunCommandLine(std::string_view line, const BatchOptions& options);

// The rule above: true when the line, as written, is a DOS command.
bool IsDosCommandLine(std::string_view line);

// What the host shell gets for a line that is its to run: the line with its
// command word replaced where the program search found a program the host
// shell would not find by that word. "" for any other line (a DOS command, a
// batch file, TAV, a DOS name that names nothing): the interpreter's to run.
std::string HostShellLine(std::string_view line);

// The exit status of the last program run (IF ERRORLEVEL).
int ErrorLevel();

// The host program a "TAV" line runs (see BatchOptions::TavProgram).
std::string TavProgramPath(const BatchOptions& options);

// Quotes a host string for the command shell ('...' with embedded quotes escaped).
std::string ShellQuote(std::string_view s);
// Quotes a DOS path for a batch line ("..."), so that a folder name cannot add a command;
// a percent sign is doubled, so that the runner does not expand it.
std::string BatchQuote(std::string_view s);

}  // namespace dos
