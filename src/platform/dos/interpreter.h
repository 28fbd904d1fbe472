// Private to the DOS layer: the pieces of the command interpreter that its
// files share (batch.cpp: batch files; commandline.cpp: one command;
// internal.cpp and dircommands.cpp: the internal commands).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/batch.h"

namespace dos::interp {

// A line and which of its characters were written in it ('1') rather than
// put in by %-expansion or a FOR variable ('0'): only written characters can
// make a line the host shell's.
struct Line {
  std::string Text;
  std::string Written;
  static Line AsWritten(std::string_view text);
  Line Sub(std::size_t at, std::size_t count = std::string::npos) const;
};

// One batch file being run.
struct Frame {
  std::string Path;
  std::vector<std::string> Lines;
  std::size_t Next = 0;
  std::vector<std::string> Args;  // %0 and the arguments
  std::size_t Shift = 0;          // SHIFTs done
};

// One run of lines: a batch file with what it calls, or one command line.
struct Run {
  explicit Run(const BatchOptions& options) : Options(options), EchoOn(options.EchoOn) {}
  const BatchOptions& Options;
  bool EchoOn;
  int Depth = 0;
  Frame* Batch = nullptr;  // the file whose line runs; null for a command line
  bool InFor = false;
  // What the line asks of the batch file that runs it.
  bool Exit = false;   // EXIT: every batch file of the run ends
  bool Chain = false;  // control passes to ChainTo for good
  std::string ChainTo;
  std::vector<std::string> ChainArgs;
  bool Goto = false;
  std::string GotoLabel;
  // Where the internal commands write (raw: a file's own bytes, which a
  // redirection copies as they are); empty: Options.Echo, else standard output.
  std::function<void(std::string_view, bool raw)> Out;
  std::string StdinHost;  // a pipe's input for the host line that follows
  long Activity = 0;      // programs run and keys read (chains that do neither loop)
};

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline std::size_t SkipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && IsBlank(s[at])) ++at;
  return at;
}

void Say(Run& run, std::string_view text);        // the commands' own text, lines ending in \n
void SayBytes(Run& run, std::string_view bytes);  // a file's bytes (TYPE)
char Key(Run& run);

// %0-%9 (from args, after shift; kept as written without args), %NAME% from
// the environment (empty when unset), %% as one %. A '%' that starts none of
// them stays.
Line Expand(std::string_view text, const std::vector<std::string>* args, std::size_t shift);

bool IsDosLine(const Line& line);
// Runs one command (already expanded); returns its status.
int Execute(const Line& line, Run& run);
// Runs a batch file within a run (CALL, or a batch file named on a command line).
int RunBatchFile(const std::string& dosPath, std::vector<std::string> args, Run& run,
                 std::string& error);

// Words of an argument text: blanks separate, "..." is one word without its quotes.
std::vector<std::string> Words(std::string_view s);
std::string Unquote(std::string_view s);

// The internal commands, each given the text after its name.
using Internal = int (*)(Run& run, const Line& args);
struct InternalCommand {
  const char* Name;
  Internal Run;
  // Data: the text is DOS data (no host-syntax check); Command: only the
  // command's own part counts, the command it runs is judged on its own
  // (and redirects its own output).
  enum Kind { Plain, Data, Command } Is;
};
const InternalCommand* FindInternal(std::string_view word);
// Where the command a FOR, IF or CALL line runs starts (offset in the text
// after the name), or npos when its own part is not DOS syntax.
std::size_t CommandStart(const InternalCommand& command, std::string_view args);

// The DOS messages for a failed drive or directory change.
std::string DriveMessage(int dosError, char drive);

int CmdDir(Run& run, const Line& args);
int CmdType(Run& run, const Line& args);
int CmdCopy(Run& run, const Line& args);
int CmdDel(Run& run, const Line& args);
int CmdRen(Run& run, const Line& args);
int CmdMd(Run& run, const Line& args);
int CmdRd(Run& run, const Line& args);

}  // namespace dos::interp
