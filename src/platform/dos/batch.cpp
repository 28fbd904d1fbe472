// Batch files as DOS reads them:
//
// | Part        | Meaning                                                  |
// |-------------|----------------------------------------------------------|
// | line        | bytes up to LF; a CR before the LF is dropped            |
// | 1Ah         | end of file (anything after it is ignored)               |
// | "@" first   | the line is not echoed                                   |
// | %0 .. %9    | the file's name and its arguments (after SHIFTs)         |
// | %NAME%      | the environment variable NAME; "%%" is one "%"           |
// | ":" first   | a label (GOTO's target, eight characters count) or a     |
// |             | comment: never run                                       |
#include "platform/dos/batch.h"

#include "platform/base/ascii.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/interpreter.h"

namespace dos {

namespace interp {

namespace {

bool Load(const std::string& path, Frame& f, std::string& error) {
  int h;
  if (FileOpen(path, OpenMode::Read, h) != deOk) {
    error = "Batch file missing: " + path;
    return false;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    std::size_t got = 0;
    if (FileRead(h, buf, sizeof buf, got) != deOk || got == 0) break;
    text.append(buf, got);
  }
  FileClose(h);
  if (std::size_t eof = text.find('\x1a'); eof != std::string::npos) text.resize(eof);
  f.Path = path;
  f.Lines.clear();
  f.Next = 0;
  f.Shift = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    f.Lines.push_back(line);
    pos = end + 1;
  }
  return true;
}

// The first eight characters of a label name, as DOS compares them.
std::string LabelKey(std::string_view s) {
  s = base::TrimLeft(s, " \t:");
  std::size_t e = 0;
  while (e < s.size() && e < 8 && s[e] != ' ' && s[e] != '\t') ++e;
  return base::UpperCase(s.substr(0, e));
}

bool FindLabel(Frame& f, const std::string& label) {
  const std::string want = LabelKey(label);
  for (std::size_t i = 0; i < f.Lines.size(); ++i) {
    std::string_view t = base::TrimLeft(f.Lines[i]);
    if (!t.empty() && t[0] == ':' && !want.empty() && LabelKey(t) == want) {
      f.Next = i + 1;
      return true;
    }
  }
  return false;
}

// Runs the lines of f until it ends, an EXIT, or a chain to another file.
int RunLines(Frame& f, Run& run) {
  int status = 0;
  while (f.Next < f.Lines.size()) {
    Line line = Expand(f.Lines[f.Next++], &f.Args, f.Shift);
    std::string_view t = base::TrimLeft(line.Text);
    bool quiet = !t.empty() && t[0] == '@';
    if (quiet) t = base::TrimLeft(t.substr(1));
    if (t.empty() || t[0] == ':') continue;
    if (run.EchoOn && !quiet) Say(run, "\n" + CurrentDir() + ">" + std::string(t) + "\n");
    Frame* caller = run.Batch;
    run.Batch = &f;
    status = Execute(line, run);
    run.Batch = caller;
    if (run.Exit || run.Chain) return status;
    if (run.Goto) {
      run.Goto = false;
      if (!FindLabel(f, run.GotoLabel)) {
        Say(run, "Label not found\n");
        return status;
      }
    }
  }
  return status;
}

}  // namespace

int RunBatchFile(const std::string& dosPath, std::vector<std::string> args, Run& run,
                 std::string& error) {
  Frame f;
  if (!Load(dosPath, f, error)) return -1;
  f.Args = std::move(args);
  if (f.Args.empty()) f.Args.push_back(dosPath);
  ++run.Depth;
  int status = 0;
  // A file may pass control to another, and that one back (a menu batch file
  // that starts itself again): only chains that run nothing and ask for no
  // key loop without end.
  int idleChains = 0;
  for (;;) {
    long activity = run.Activity;
    status = RunLines(f, run);
    if (!run.Chain) break;
    run.Chain = false;
    idleChains = run.Activity == activity ? idleChains + 1 : 0;
    if (idleChains > 1000) {
      error = "Batch files chain without end";
      status = -1;
      break;
    }
    std::vector<std::string> nextArgs = std::move(run.ChainArgs);
    if (!Load(run.ChainTo, f, error)) {
      status = -1;
      break;
    }
    f.Args = std::move(nextArgs);
  }
  --run.Depth;
  // EXIT ends every batch file of the run; at the top the run is over.
  if (run.Depth == 0) run.Exit = false;
  return status;
}

}  // namespace interp

int RunBatch(std::string_view dosPath, const std::vector<std::string>& args,
             const BatchOptions& options, std::string& error) {
  interp::Run run(options);
  std::vector<std::string> all;
  all.emplace_back(dosPath);
  all.insert(all.end(), args.begin(), args.end());
  return interp::RunBatchFile(std::string(dosPath), all, run, error);
}

}  // namespace dos
