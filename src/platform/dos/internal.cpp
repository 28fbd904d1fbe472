// The internal commands that change no file: ECHO, SET, PATH, PROMPT, CD,
// CLS, VER, PAUSE, EXIT, REM, and the batch language: IF, FOR, GOTO, SHIFT,
// CALL.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/base/ascii.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/interpreter.h"
#include "platform/dos/paths.h"
#include "platform/dos/programs.h"

// Carries out the commands the interpreter handles itself, with a table at the end that maps each
// command word to its handler. Handlers take the text after the name, write through Say and return
// a status, where 0 means success. IF and FOR first split their text with a parser, then pass the
// remaining command back to Execute, so these handlers can be re-entered. EXIT and GOTO do not act
// on the batch file themselves: they set flags in the shared Run for the code that runs the lines,
// and a FOR loop stops when it sees them.
extern char** environ;

namespace dos::interp {

namespace {

// The word at `at` when it is `keyword` (any case) followed by a blank or,
// with `open`, by that character; gives the position after it.
bool Keyword(std::string_view s, std::size_t at, std::string_view keyword, std::size_t& after,
             char open = 0) {
  // The length test comes first so that substr is never asked for a position past the end of the
  // text.
  if (s.size() < at + keyword.size() || !base::EqualNoCase(s.substr(at, keyword.size()), keyword))
    return false;
  std::size_t e = at + keyword.size();
  // Without this test a longer word would pass as the keyword: "NOT==X" must stay a comparison
  // whose left side is NOT. The end of the text also counts as a proper end.
  if (e < s.size() && !IsBlank(s[e]) && s[e] != open) return false;
  after = e;
  return true;
}

// A token: "..." kept with its quotes, else up to a blank (or "==").
std::size_t TokenEnd(std::string_view s, std::size_t at, bool stopAtEquals) {
  bool quoted = false;
  std::size_t i = at;
  for (; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    // Inside quotes neither a blank nor "==" ends the token, so "a b" stays one operand. An
    // unclosed quote takes the rest of the text.
    if (quoted) continue;
    if (IsBlank(s[i])) break;
    if (stopAtEquals && s.compare(i, 2, "==") == 0) break;
  }
  return i;
}

// The parsed head of an IF line. B is filled only for Equal; CommandAt is an offset into the same
// text that was parsed, so it can be handed to Line::Sub.
struct IfParts {
  bool Negate = false;
  enum { ErrorLevelAtLeast, Exists, Equal } Test = Equal;
  std::string A, B;
  std::size_t CommandAt = 0;
};

// Parses the condition without evaluating it, so CommandStart can use it too. For "A==B ECHO x"
// the left token ends at 1, the right one spans 3 to 4 and CommandAt is 5. False means the
// condition is malformed or no command follows it.
bool ParseIf(std::string_view s, IfParts& p) {
  std::size_t at = SkipBlanks(s, 0), after = 0;
  if (Keyword(s, at, "NOT", after)) {
    p.Negate = true;
    at = SkipBlanks(s, after);
  }
  const bool level = Keyword(s, at, "ERRORLEVEL", after);
  if (level || Keyword(s, at, "EXIST", after)) {
    p.Test = level ? IfParts::ErrorLevelAtLeast : IfParts::Exists;
    at = SkipBlanks(s, after);
    std::size_t e = TokenEnd(s, at, false);
    p.A = std::string(s.substr(at, e - at));
    if (p.A.empty()) return false;
    // Digits only, so a sign is a syntax error and CmdIf can hand the text straight to atoi.
    if (p.Test == IfParts::ErrorLevelAtLeast)
      for (char c : p.A)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    at = e;
  } else {
    std::size_t e = TokenEnd(s, at, true);
    p.A = std::string(s.substr(at, e - at));
    at = SkipBlanks(s, e);
    // Blanks are allowed on both sides of "==", which is why it is looked for after SkipBlanks and
    // not directly at the token's end.
    if (p.A.empty() || s.compare(at, 2, "==") != 0) return false;
    at = SkipBlanks(s, at + 2);
    e = TokenEnd(s, at, false);
    p.B = std::string(s.substr(at, e - at));
    if (p.B.empty()) return false;
    at = e;
  }
  p.CommandAt = SkipBlanks(s, at);
  return p.CommandAt < s.size();
}

// The parsed head of a FOR line: the single variable character, the raw text between the
// parentheses, and where the repeated command starts.
struct ForParts {
  char Var = 0;
  std::string Set;
  std::size_t CommandAt = 0;
};

// Takes "%f IN (a b) DO ECHO %f" apart by position: IN at 3, the set between 6 and 10, DO at 12,
// the command at 15. The variable is exactly one character and must be followed by a blank.
bool ParseFor(std::string_view s, ForParts& p) {
  std::size_t at = SkipBlanks(s, 0), after = 0;
  if (at + 2 >= s.size() || s[at] != '%' || IsBlank(s[at + 1]) || !IsBlank(s[at + 2])) return false;
  p.Var = s[at + 1];
  at = SkipBlanks(s, at + 2);
  // The '(' argument lets the set follow IN directly, as in "IN(a b)".
  if (!Keyword(s, at, "IN", after, '(')) return false;
  at = SkipBlanks(s, after);
  if (at >= s.size() || s[at] != '(') return false;
  // The first ')' closes the set, even one inside quotes.
  std::size_t close = s.find(')', at);
  if (close == std::string_view::npos) return false;
  p.Set = std::string(s.substr(at + 1, close - at - 1));
  at = SkipBlanks(s, close + 1);
  if (!Keyword(s, at, "DO", after)) return false;
  p.CommandAt = SkipBlanks(s, after);
  return p.CommandAt < s.size();
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A file of that name or pattern exists (DIR\NUL: the directory exists).
bool Exists(const std::string& names) {
  std::string name = Unquote(names);
  // NUL is answered from its directory alone: "C:\DIR\NUL" asks whether C:\DIR is a directory.
  // Expanding first gives a bare NUL the current directory.
  if (base::UpperCase(NameOf(name)) == "NUL") return IsDir(DirOf(FExpand(name)));
  FindFiles find;
  SearchRec rec;
  return find.First(name, faReadOnly | faHidden | faSysFile | faArchive, rec) == deOk &&
         !(rec.Attr & faDirectory);
}

int CmdRem(Run&, const Line&) { return 0; }

int CmdEcho(Run& run, const Line& args) {
  std::string_view rest = args.Text;
  if (base::Trim(rest).empty()) {
    Say(run, run.EchoOn ? "ECHO is on\n" : "ECHO is off\n");
    return 0;
  }
  std::string_view text = rest.substr(1);  // the one delimiter after ECHO is not part of it
  // ON and OFF switch the echo only after a blank. With another delimiter the text is printed, so
  // "ECHO.ON" prints ON and "ECHO." prints an empty line.
  if (rest[0] == ' ' || rest[0] == '\t') {
    std::string word = base::UpperCase(base::Trim(text));
    if (word == "OFF" || word == "ON") {
      run.EchoOn = word == "ON";
      return 0;
    }
  }
  Say(run, std::string(text) + "\n");
  return 0;
}

int CmdCd(Run& run, const Line& args) {
  std::string arg = Unquote(args.Text);
  if (arg.empty()) {
    Say(run, CurrentDir() + "\n");
    return 0;
  }
  // A bare "D:" only reports that drive's current directory; it does not change to it. An unknown
  // drive is told apart from one that is not ready.
  if (arg.size() == 2 && arg[1] == ':') {
    char letter = base::UpCase(arg[0]);
    int e = !FindDrive(letter) ? deInvalidDrive : !DriveReady(letter) ? deDriveNotReady : deOk;
    Say(run, e ? DriveMessage(e, letter) : CurrentDir(letter) + "\n");
    return e ? 1 : 0;
  }
  if (int e = ChDir(arg)) {
    // The argument may name no drive, so the letter for the message is taken from its expanded
    // form.
    Say(run, DriveMessage(e, FExpand(arg)[0]));
    return 1;
  }
  return 0;
}

int CmdPath(Run& run, const Line& args) {
  std::string_view v = base::Trim(args.Text);
  // Accepts both "PATH C:\DOS" and "PATH=C:\DOS". With nothing left after the '=' the current
  // value is shown, not cleared.
  if (!v.empty() && v[0] == '=') v = base::Trim(v.substr(1));
  if (v.empty()) {
    std::string path = GetEnv("PATH");
    Say(run, path.empty() ? "No Path\n" : "PATH=" + path + "\n");
  } else {
    // A lone ";" is the way to clear the path; it stores an empty value.
    SetEnv("PATH", v == ";" ? std::string_view() : v);
  }
  return 0;
}

int CmdSet(Run& run, const Line& args) {
  std::string_view v = base::Trim(args.Text);
  if (v.empty()) {
    for (char** e = environ; e && *e; ++e) {
      std::string entry = *e;
      std::size_t eq = entry.find('=');
      if (eq == std::string::npos) continue;
      // PATH is shown as GetEnv returns it, not as it stands in environ, so SET and PATH print the
      // same value.
      if (base::UpperCase(entry.substr(0, eq)) == "PATH") entry = "PATH=" + GetEnv("PATH");
      Say(run, entry + "\n");
    }
    return 0;
  }
  std::size_t eq = v.find('=');
  if (eq == std::string_view::npos || base::Trim(v.substr(0, eq)).empty()) {
    Say(run, "Syntax error\n");
    return 1;
  }
  // The name is trimmed and upper-cased, but the value starts right after the '=', with any
  // leading blanks: "SET a = b" stores " b" under A. Only the first '=' splits, so a value may
  // contain more of them.
  SetEnv(base::UpperCase(base::Trim(v.substr(0, eq))), v.substr(eq + 1));
  return 0;
}

int CmdPrompt(Run&, const Line& args) {
  SetEnv("PROMPT", base::Trim(args.Text));
  return 0;
}

int CmdPause(Run& run, const Line&) {
  Say(run, "Press any key to continue . . .");
  Key(run);
  Say(run, "\n");
  return 0;
}

int CmdCls(Run& run, const Line&) {
  Say(run, "\x1b[H\x1b[2J");
  return 0;
}

int CmdVer(Run& run, const Line&) {
  Say(run, "\nTavora DOS Version 3.30\n\n");
  return 0;
}

int CmdExit(Run& run, const Line&) {
  run.Exit = true;
  return 0;
}

int CmdGoto(Run& run, const Line& args) {
  if (!run.Batch) return 0;  // at the prompt GOTO has nowhere to go
  std::string_view label = base::Trim(args.Text);
  if (!label.empty() && label[0] == ':') label.remove_prefix(1);
  std::vector<std::string> w = Words(label);
  // Only records the request; the label is not looked up here. A leading ':' is optional, so
  // ":end" and "end" ask for the same label, and words after the first are ignored.
  run.Goto = true;
  run.GotoLabel = w.empty() ? std::string() : w[0];
  return 0;
}

int CmdShift(Run& run, const Line&) {
  // The arguments stay in the frame; only the count moves, which Expand takes as its shift.
  if (run.Batch) ++run.Batch->Shift;
  return 0;
}

int CmdIf(Run& run, const Line& args) {
  IfParts p;
  if (!ParseIf(args.Text, p)) {
    Say(run, "Syntax error\n");
    return 1;
  }
  bool holds = p.Test == IfParts::ErrorLevelAtLeast ? ErrorLevel() >= std::atoi(p.A.c_str())
               : p.Test == IfParts::Exists          ? Exists(p.A)
                                                    : p.A == p.B;
  // Comparing with Negate inverts the test for NOT. Sub hands on the Written marks with the text,
  // and a condition that fails counts as success with status 0.
  return holds != p.Negate ? Execute(args.Sub(p.CommandAt), run) : 0;
}

int CmdFor(Run& run, const Line& args) {
  ForParts p;
  if (!ParseFor(args.Text, p)) {
    Say(run, "Syntax error\n");
    return 1;
  }
  if (run.InFor) {
    Say(run, "FOR cannot be nested\n");
    return 1;
  }
  // The set: names as written ("..." one name, quotes and all), a pattern
  // by the files it matches (with the folder it was given in, quoted when
  // it holds a blank).
  std::vector<std::string> values;
  // Collects one name of the set. Several separators in a row produce no empty names, because
  // flush ignores an empty item.
  std::string item;
  auto flush = [&] {
    if (item.empty()) return;
    if (HasWildcard(item)) {
      // The search results carry no folder, so the one in the pattern is put back: "C:\D\*.TXT"
      // gives the prefix "C:\D\". A pattern that matches nothing adds no value.
      const std::string pattern = Unquote(item);
      std::size_t cut = pattern.find_last_of("\\:");
      std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
      FindFiles find;
      SearchRec rec;
      for (int e = find.First(pattern, faReadOnly | faArchive, rec); e == deOk;
           e = find.Next(rec)) {
        std::string name = folder + rec.Name;
        values.push_back(name.find_first_of(" \t") == std::string::npos ? name
                                                                        : "\"" + name + "\"");
      }
    } else {
      values.push_back(item);
    }
    item.clear();
  };
  bool quoted = false;
  for (char c : p.Set) {
    if (c == '"') quoted = !quoted;
    if (!quoted && (IsBlank(c) || c == ',' || c == ';' || c == '='))
      flush();
    else
      item += c;
  }
  flush();

  // All values are gathered before the first command runs, so files that the commands create or
  // delete do not change the list.
  const Line command = args.Sub(p.CommandAt);
  const std::string var = std::string("%") + p.Var;
  int status = 0;
  run.InFor = true;
  for (const std::string& value : values) {
    Line one;
    for (std::size_t i = 0; i < command.Text.size(); ++i) {
      // The match is case-sensitive, so %f and %F differ. The scan runs over the original command,
      // so a '%' inside an inserted value is not replaced again.
      if (command.Text.compare(i, 2, var) == 0) {
        one.Text += value;
        // One mark for each inserted character keeps Text and Written equally long; '0' says that
        // the user did not write them here.
        one.Written.append(value.size(), '0');
        ++i;
      } else {
        one.Text += command.Text[i];
        one.Written += command.Written[i];
      }
    }
    status = Execute(one, run);
    // Once control is to leave this line, the remaining values must not run.
    if (run.Exit || run.Goto || run.Chain) break;
  }
  run.InFor = false;
  return status;
}

int CmdCall(Run& run, const Line& args) {
  std::vector<std::string> w = Words(args.Text);
  if (w.empty()) return 0;
  FoundProgram found = FindProgram(w[0]);
  if (found.Kind != ProgramKind::Batch)
    return Execute(args, run);  // a program runs as on a line of its own
  if (run.Depth + 1 > run.Options.MaxDepth) {
    Say(run, "Batch files nested too deeply\n");
    return 1;
  }
  std::string error;
  // The words go along with the name first, as %0. A negative status means the file could not be
  // run and error says why; it is reported as status 1.
  int status = RunBatchFile(found.DosPath, w, run, error);
  if (status < 0) {
    Say(run, error + "\n");
    return 1;
  }
  return status;
}

// Synonyms such as CD and CHDIR share a handler. CommandStart recognizes IF and FOR by their
// handler, so a changed entry for either needs a change there as well.
constexpr InternalCommand kInternal[] = {
    {"CALL", CmdCall, InternalCommand::Command}, {"CD", CmdCd, InternalCommand::Plain},
    {"CHDIR", CmdCd, InternalCommand::Plain},    {"CLS", CmdCls, InternalCommand::Plain},
    {"COPY", CmdCopy, InternalCommand::Plain},   {"DEL", CmdDel, InternalCommand::Plain},
    {"DIR", CmdDir, InternalCommand::Plain},     {"ECHO", CmdEcho, InternalCommand::Plain},
    {"ERASE", CmdDel, InternalCommand::Plain},   {"EXIT", CmdExit, InternalCommand::Plain},
    {"FOR", CmdFor, InternalCommand::Command},   {"GOTO", CmdGoto, InternalCommand::Plain},
    {"IF", CmdIf, InternalCommand::Command},     {"MD", CmdMd, InternalCommand::Plain},
    {"MKDIR", CmdMd, InternalCommand::Plain},    {"PATH", CmdPath, InternalCommand::Data},
    {"PAUSE", CmdPause, InternalCommand::Plain}, {"PROMPT", CmdPrompt, InternalCommand::Data},
    {"RD", CmdRd, InternalCommand::Plain},       {"REM", CmdRem, InternalCommand::Data},
    {"REN", CmdRen, InternalCommand::Plain},     {"RENAME", CmdRen, InternalCommand::Plain},
    {"RMDIR", CmdRd, InternalCommand::Plain},    {"SET", CmdSet, InternalCommand::Data},
    {"SHIFT", CmdShift, InternalCommand::Plain}, {"TYPE", CmdType, InternalCommand::Plain},
    {"VER", CmdVer, InternalCommand::Plain},
};

}  // namespace

// Matches the whole word in any case. The result points into the static table, so it stays valid
// and is not to be freed.
const InternalCommand* FindInternal(std::string_view word) {
  for (const InternalCommand& c : kInternal)
    if (base::EqualNoCase(word, c.Name)) return &c;
  return nullptr;
}

// Uses the same parsers as CmdIf and CmdFor, so the caller's idea of where the inner command
// starts cannot drift from what is run. For other commands it is the first non-blank, or the
// text's length when nothing follows.
std::size_t CommandStart(const InternalCommand& command, std::string_view args) {
  if (command.Run == CmdIf) {
    IfParts p;
    return ParseIf(args, p) ? p.CommandAt : std::string_view::npos;
  }
  if (command.Run == CmdFor) {
    ForParts p;
    return ParseFor(args, p) ? p.CommandAt : std::string_view::npos;
  }
  return SkipBlanks(args, 0);
}

}  // namespace dos::interp
