// One command: a DOS command with its redirection and pipe, or a program
// found by the program search of DOS, or a line for the host shell.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/ascii.h"
#include "platform/dos/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/interpreter.h"
#include "platform/dos/paths.h"
#include "platform/dos/programs.h"
#include "platform/dos/spawn.h"

namespace dos {

namespace {

int gErrorLevel = 0;

using interp::Line;
using interp::Run;

using interp::IsBlank;
using interp::SkipBlanks;

// The name of an internal command ends where a letter is followed by one of
// these (ECHO. CD\ CD.. DIR/W SET=...).
bool EndsCommandName(std::string_view rest) {
  return rest.empty() || std::strchr(" \t.\\/=,;+\"[", rest[0]) != nullptr;
}

// The internal command a line starts with, and where its arguments start.
const interp::InternalCommand* InternalOf(std::string_view text, std::size_t& argsAt) {
  std::size_t b = SkipBlanks(text, 0);
  std::size_t e = b;
  while (e < text.size() && std::isalpha(static_cast<unsigned char>(text[e]))) ++e;
  if (e == b || !EndsCommandName(text.substr(e))) return nullptr;
  argsAt = e;
  return interp::FindInternal(text.substr(b, e - b));
}

bool IsDriveChange(std::string_view text) {
  std::string_view t = base::Trim(text);
  return t.size() == 2 && t[1] == ':' && std::isalpha(static_cast<unsigned char>(t[0]));
}

// Where the first written '|' outside double quotes is, or npos.
std::size_t PipeAt(const Line& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.Text.size(); ++i) {
    char c = line.Text[i];
    if (c == '"')
      quoted = !quoted;
    else if (c == '|' && !quoted && line.Written[i] == '1')
      return i;
  }
  return std::string::npos;
}

// Host-shell syntax written before `to`, outside double quotes.
bool HasHostSyntax(const Line& line, std::size_t to) {
  bool quoted = false;
  int singles = 0;
  for (std::size_t i = 0; i < line.Text.size() && i < to; ++i) {
    char c = line.Text[i];
    if (c == '"') quoted = !quoted;
    if (quoted || line.Written[i] != '1' || c == 0) continue;
    if (std::strchr(";&$`<", c)) return true;
    if (c == '\'') ++singles;
  }
  return singles >= 2;
}

bool IsTav(const std::string& word) {
  std::string n = base::UpperCase(NameOf(word));
  return n == "TAV" || n == "TAV.EXE" || n == "TAV.COM";
}

// An upper-case 8.3 name without a path that no host directory on PATH holds
// as a program (M.BAT's TAVCPROG when there is none). Host commands and shell
// words are lower case, so they never count.
bool IsMissingDosCommand(const std::string& word) {
  if (!FitsDosName(word) || word.find_first_of("\\:") != std::string::npos) return false;
  bool letter = false;
  for (char c : word) {
    if (std::islower(static_cast<unsigned char>(c))) return false;
    letter = letter || std::isupper(static_cast<unsigned char>(c));
  }
  if (!letter) return false;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(at, end - at);
    std::string cand = (dir.empty() ? std::string(".") : dir) + "/" + word;
    if (::access(cand.c_str(), X_OK) == 0) return false;
    at = end + 1;
  }
  return true;
}

// The first word of a program line ("..." for a path with blanks) and where
// the rest starts.
std::string ProgramWord(std::string_view text, std::size_t& restAt) {
  std::size_t b = SkipBlanks(text, 0), e = b;
  std::string word;
  if (b < text.size() && text[b] == '"') {
    e = text.find('"', b + 1);
    if (e == std::string_view::npos) e = text.size();
    word = std::string(text.substr(b + 1, e - b - 1));
    restAt = e < text.size() ? e + 1 : e;
    return word;
  }
  while (e < text.size() && !IsBlank(text[e])) ++e;
  restAt = e;
  return std::string(text.substr(b, e - b));
}

// Does the host shell find this program by the word as written? Only when
// the word is a plain name that the host PATH holds under exactly that name.
bool HostFindsItByName(const std::string& word, const FoundProgram& found) {
  if (word.find_first_of("\\:") != std::string::npos) return false;
  if (found.DosPath.find_first_of("\\:") == std::string::npos)
    return false;  // the current directory
  std::size_t slash = found.HostPath.rfind('/');
  return found.HostPath.substr(slash + 1) == word;
}

int RunHostLine(const std::string& text, Run& run) {
  ++run.Activity;
  int status = 0;
  if (run.Options.RunCommand) {
    status = run.Options.RunCommand(text);
  } else if (RunShellLine(text, status, run.StdinHost) != deOk) {
    interp::Say(run, "Bad command or file name\n");
    return 1;
  }
  gErrorLevel = status;
  return status;
}

int RunTav(std::string_view rest, Run& run) {
  ++run.Activity;
  std::vector<std::string> args = interp::Words(rest);
  int status = 0;
  if (run.Options.RunShell) {
    status = run.Options.RunShell(args);
  } else if (SpawnWait(TavProgramPath(run.Options), args, status) != deOk) {
    interp::Say(run, "Bad command or file name\n");
    return 1;
  }
  gErrorLevel = status;
  return status;
}

// What a program line is: a batch file, TAV, a DOS name that names nothing,
// or a line for the host shell (with the text it gets).
struct ProgramLine {
  enum { HostShell, Batch, Tav, Missing } Is = HostShell;
  std::string Word;
  std::size_t RestAt = 0;
  FoundProgram Found;
  std::string HostText;
};

ProgramLine ClassifyProgramLine(std::string_view text) {
  ProgramLine p;
  p.Word = ProgramWord(text, p.RestAt);
  std::string_view rest = text.substr(p.RestAt);
  if (IsTav(p.Word)) {
    p.Is = ProgramLine::Tav;
    return p;
  }
  p.Found = FindProgram(p.Word);
  if (p.Found.Kind == ProgramKind::Batch) {
    p.Is = ProgramLine::Batch;
    return p;
  }
  p.HostText = std::string(base::Trim(text));
  if (p.Found.Kind == ProgramKind::Program) {
    if (!HostFindsItByName(p.Word, p.Found))
      p.HostText = ShellQuote(p.Found.HostPath) + std::string(rest);
  } else if (IsMissingDosCommand(p.Word)) {
    p.Is = ProgramLine::Missing;
  }
  return p;
}

int RunProgramLine(const Line& line, Run& run) {
  ProgramLine p = ClassifyProgramLine(line.Text);
  std::string_view rest = std::string_view(line.Text).substr(p.RestAt);
  switch (p.Is) {
    case ProgramLine::Tav: return RunTav(rest, run);
    case ProgramLine::Missing: interp::Say(run, "Bad command or file name\n"); return 1;
    case ProgramLine::HostShell: return RunHostLine(p.HostText, run);
    case ProgramLine::Batch: break;
  }
  std::vector<std::string> args = interp::Words(rest);
  args.insert(args.begin(), p.Word);
  if (run.Batch) {
    // Without CALL control passes to the other file for good, as on DOS.
    run.Chain = true;
    run.ChainTo = p.Found.DosPath;
    run.ChainArgs = args;
    return 0;
  }
  std::string error;
  int status = interp::RunBatchFile(p.Found.DosPath, args, run, error);
  if (status < 0) {
    interp::Say(run, error + "\n");
    return 1;
  }
  return status;
}

// "> FILE" and ">> FILE" written in the text: cut out, the file named.
bool TakeRedirection(std::string& text, const std::string& written, std::string& target,
                     bool& append) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (quoted || text[i] != '>' || written[i] != '1') continue;
    append = i + 1 < text.size() && text[i + 1] == '>';
    std::size_t b = SkipBlanks(text, i + (append ? 2 : 1)), e = b;
    if (e < text.size() && text[e] == '"') {
      e = text.find('"', e + 1);
      e = e == std::string::npos ? text.size() : e + 1;
    } else {
      while (e < text.size() && !IsBlank(text[e]) && text[e] != '>') ++e;
    }
    target = interp::Unquote(std::string_view(text).substr(b, e - b));
    std::size_t cut = i;
    while (cut > 0 && IsBlank(text[cut - 1])) --cut;
    text.erase(cut, e - cut);
    return true;
  }
  return false;
}

// Output to a DOS file, with DOS line ends.
class FileSink {
 public:
  int Open(const std::string& path, bool append) {
    int e = append ? FileOpen(path, OpenMode::Write, handle_) : FileCreate(path, 0, handle_);
    if (append && e == deFileNotFound) e = FileCreate(path, 0, handle_);
    if (e != deOk) return e;
    int64_t end;
    FileSeek(handle_, 0, 2, end);
    return deOk;
  }
  void Write(std::string_view text, bool raw) {
    std::string out;
    for (char c : text) {
      if (c == '\n' && !raw) out += '\r';
      out += c;
    }
    std::size_t done;
    FileWrite(handle_, out.data(), out.size(), done);
  }
  ~FileSink() {
    if (handle_ >= 0) FileClose(handle_);
  }

 private:
  int handle_ = -1;
};

int RunInternal(const interp::InternalCommand& cmd, const Line& line, std::size_t argsAt,
                Run& run) {
  Line args = line.Sub(argsAt);
  if (cmd.Is != interp::InternalCommand::Plain) return cmd.Run(run, args);

  // DOS's pipe: this command's output is the standard input of the rest.
  std::size_t pipe = PipeAt(args);
  Line rest;
  if (pipe != std::string::npos) {
    rest = args.Sub(pipe + 1);
    args = args.Sub(0, pipe);
  }
  std::string target;
  bool append = false;
  bool redirected = TakeRedirection(args.Text, args.Written, target, append);
  if (redirected) args.Written.resize(args.Text.size(), '1');

  auto saved = run.Out;
  FileSink file;
  std::string captured;
  if (redirected) {
    if (file.Open(target, append) != deOk) {
      Say(run, "File creation error\n");
      return 1;
    }
    run.Out = [&](std::string_view t, bool raw) { file.Write(t, raw); };
  } else if (pipe != std::string::npos) {
    run.Out = [&](std::string_view t, bool) { captured += t; };
  }
  int status = cmd.Run(run, args);
  run.Out = saved;
  if (pipe == std::string::npos) return status;

  std::string name = HostTempPattern("tav-pipe-");
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    Say(run, "Intermediate file error during pipe\n");
    return 1;
  }
  for (std::size_t at = 0; at < captured.size();) {
    ssize_t n = ::write(fd, captured.data() + at, captured.size() - at);
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::string savedIn = run.StdinHost;
  run.StdinHost = name;
  status = Execute(rest, run);
  run.StdinHost = savedIn;
  ::unlink(name.c_str());
  return status;
}

}  // namespace

namespace interp {

Line Line::AsWritten(std::string_view text) {
  return Line{std::string(text), std::string(text.size(), '1')};
}

Line Line::Sub(std::size_t at, std::size_t count) const {
  at = std::min(at, Text.size());
  return Line{Text.substr(at, count), Written.substr(at, count)};
}

namespace {
void Put(Run& run, std::string_view text, bool raw) {
  if (run.Out)
    run.Out(text, raw);
  else if (run.Options.Echo)
    run.Options.Echo(text);
  else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
}
}  // namespace

void Say(Run& run, std::string_view text) { Put(run, text, false); }
void SayBytes(Run& run, std::string_view bytes) { Put(run, bytes, true); }

char Key(Run& run) {
  ++run.Activity;
  return run.Options.ReadKey ? run.Options.ReadKey() : ReadKey();
}

std::string Unquote(std::string_view s) {
  s = base::Trim(s);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return std::string(s);
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    i = SkipBlanks(s, i);
    if (i >= s.size()) break;
    std::string w;
    bool quoted = false;
    while (i < s.size() && (quoted || !IsBlank(s[i]))) {
      if (s[i] == '"')
        quoted = !quoted;
      else
        w += s[i];
      ++i;
    }
    out.push_back(w);
  }
  return out;
}

Line Expand(std::string_view text, const std::vector<std::string>* args, std::size_t shift) {
  Line out;
  auto put = [&](std::string_view s, char written) {
    out.Text += s;
    out.Written.append(s.size(), written);
  };
  auto nameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      put(text.substr(i, 1), '1');
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      put("%", '1');
      ++i;
      continue;
    }
    if (args && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
      std::size_t k = shift + static_cast<std::size_t>(text[i + 1] - '0');
      if (k < args->size()) put((*args)[k], '0');
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && nameChar(text[end])) ++end;
    if (end > i + 1 && end < text.size() && text[end] == '%') {
      put(GetEnv(text.substr(i + 1, end - i - 1)), '0');
      i = end;
      continue;
    }
    put("%", '1');  // starts nothing: stays as written
  }
  return out;
}

bool IsDosLine(const Line& line) {
  std::string_view t = line.Text;
  if (IsDriveChange(t)) return true;
  std::size_t argsAt = 0;
  const InternalCommand* cmd = InternalOf(t, argsAt);
  if (!cmd) return false;
  if (cmd->Is == InternalCommand::Data) return true;
  // The host shell has no ECHO or DIR in capitals: such a line is DOS's
  // whatever it holds ("ECHO Save; then quit").
  std::string_view name = base::TrimLeft(t).substr(0, std::strlen(cmd->Name));
  for (char c : name)
    if (!std::islower(static_cast<unsigned char>(c))) return true;
  if (cmd->Is == InternalCommand::Command) {
    // FOR %V IN (...) DO is nothing but DOS (its set may hold ';'); IF's
    // own part is checked; either judges the command it runs by itself.
    std::size_t start = CommandStart(*cmd, t.substr(argsAt));
    if (start == std::string::npos) return !HasHostSyntax(line, t.size());
    return cmd->Name == std::string_view("FOR") || !HasHostSyntax(line, argsAt + start);
  }
  return !HasHostSyntax(line, PipeAt(line));
}

int Execute(const Line& line0, Run& run) {
  std::size_t b = SkipBlanks(line0.Text, 0);
  while (b < line0.Text.size() && line0.Text[b] == '@') b = SkipBlanks(line0.Text, b + 1);
  Line line = line0.Sub(b);
  std::string_view t = line.Text;
  if (base::Trim(t).empty() || t[0] == ':') return 0;  // labels and "::" comments
  if (IsDriveChange(t)) {
    char letter = base::UpCase(t[0]);
    if (int e = ChangeDrive(letter)) {
      Say(run, DriveMessage(e, letter));
      return 1;
    }
    return 0;
  }
  std::size_t argsAt = 0;
  if (const InternalCommand* cmd = InternalOf(t, argsAt); cmd && IsDosLine(line))
    return RunInternal(*cmd, line, argsAt, run);
  return RunProgramLine(line, run);
}

std::string DriveMessage(int dosError, char drive) {
  if (dosError == deDriveNotReady) return std::string("Not ready reading drive ") + drive + "\n";
  if (dosError == deInvalidDrive) return "Invalid drive\n";
  return "Invalid directory\n";
}

}  // namespace interp

int ErrorLevel() { return gErrorLevel; }

std::string HostShellLine(std::string_view line) {
  if (IsDosCommandLine(line)) return {};
  ProgramLine p = ClassifyProgramLine(line);
  return p.Is == ProgramLine::HostShell ? p.HostText : std::string();
}

bool IsDosCommandLine(std::string_view line) { return interp::IsDosLine(Line::AsWritten(line)); }

int RunCommandLine(std::string_view line, const BatchOptions& options) {
  Run run(options);  // a batch file it runs starts with ECHO on, as on DOS
  Line as = Line::AsWritten(line);
  // What goes to the host shell goes as typed; a DOS command sees %NAME%.
  return interp::Execute(interp::IsDosLine(as) ? interp::Expand(line, nullptr, 0) : as, run);
}

std::string TavProgramPath(const BatchOptions& o) {
  if (!o.TavProgram.empty()) return o.TavProgram;
  if (const char* p = std::getenv("TAV_PROGRAM"); p && *p) return p;
  // As DOS finds a command: an installed TAV in the current directory, then
  // on the PATH (M.BAT changes to the installation directory first).
  if (FoundProgram f = FindProgram("TAV"); f.Kind == ProgramKind::Program) return f.HostPath;
  if (std::string beside = ProgramBesideSelf("tav"); !beside.empty()) return beside;
  return "tav";
}

std::string ShellQuote(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string BatchQuote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\r' || c == '\n')
      continue;  // a quote or line end cannot be part of a DOS path
    out += c;
    if (c == '%') out += '%';  // "%%" is one percent sign: a name like A%1 is not expanded
  }
  return out + "\"";
}

}  // namespace dos
