// Batch files as the system writes them (and as DOS reads them):
//
// | Part        | Meaning                                                  |
// |-------------|----------------------------------------------------------|
// | line        | bytes up to LF; a CR before the LF is dropped            |
// | 1Ah         | end of file (anything after it is ignored)               |
// | "@" first   | the line is not echoed                                   |
// | %0 .. %9    | the file's name and its arguments                        |
// | %NAME%      | the environment variable NAME; "%%" is one "%"           |
// | ":" first   | a label or a comment: skipped                            |
#include "platform/dos/batch.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/base/ascii.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"

namespace dos {

namespace {

using base::Trim;
using base::TrimLeft;
std::string Upper(std::string_view s) { return base::UpperCase(s); }

std::string Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

// Words of a line; a "quoted part" is one word without its quotes.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string w;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
            if (s[i] == '"') quoted = !quoted;
            else w += s[i];
            ++i;
        }
        out.push_back(w);
    }
    return out;
}

void Say(const BatchOptions& o, std::string_view text) {
    if (o.Echo) {
        o.Echo(text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }
}

// %0-%9 from the arguments, %NAME% from the environment, %% is one %.
std::string Expand(std::string_view line, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
            std::size_t k = static_cast<std::size_t>(line[i + 1] - '0');
            if (k < args.size()) out += args[k];
            ++i;
        } else if (std::size_t end = line.find('%', i + 1); end != std::string_view::npos) {
            out += GetEnv(line.substr(i + 1, end - i - 1));
            i = end;
        } else {
            out += '%';
        }
    }
    return out;
}

// The batch file a word names (with or without .BAT), or "".
std::string FindBatch(const std::string& word) {
    std::string name = word;
    std::string base = NameOf(name);
    std::size_t dot = base.rfind('.');
    if (dot == std::string::npos) name += ".BAT";
    else if (Upper(base.substr(dot)) != ".BAT") return {};
    if (name.find_first_of("\\:") != std::string::npos) return IsFile(name) ? name : std::string();
    return FileSearch(name, GetEnv("PATH"));
}

// An upper-case 8.3 name without a path that no host directory on PATH holds
// as a program. Host commands and shell words are lower case, so they never
// count.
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

bool IsTav(const std::string& word) {
    std::string n = Upper(NameOf(word));
    return n == "TAV" || n == "TAV.EXE" || n == "TAV.COM";
}

}  // namespace

std::string TavProgramPath(const BatchOptions& o) {
    if (!o.TavProgram.empty()) return o.TavProgram;
    if (const char* p = std::getenv("TAV_PROGRAM"); p && *p) return p;
    // As DOS finds a command: an installed TAV in the current directory, then
    // on the PATH (M.BAT changes to the installation directory first).
    if (std::string found = FileSearch("TAV", GetEnv("PATH")); !found.empty())
        if (auto host = ToHost(FExpand(found)); host && ::access(host->c_str(), X_OK) == 0) return *host;
    if (std::string beside = ProgramBesideSelf("tav"); !beside.empty()) return beside;
    return "tav";
}

namespace {

void CountProgram(const BatchOptions& o) {
    if (o.ProgramsRun) ++*o.ProgramsRun;
}

int RunFile(std::string_view dosPath, const std::vector<std::string>& args, const BatchOptions& o,
            std::string& error, bool& echoOn, int depth);

}  // namespace

int RunBatchLineWith(std::string_view rawLine, const std::vector<std::string>* args, bool& echoOn,
                     const BatchOptions& o, std::string& chainTo, std::vector<std::string>& chainArgs, int depth);

namespace {

bool IsWordEnd(std::string_view rest) {
    return rest.empty() || rest[0] == ' ' || rest[0] == '\t' || rest[0] == '.' || rest[0] == '\\' ||
           rest[0] == '=' || rest[0] == ';' || rest[0] == ',' || rest[0] == '/';
}

// Does the line start with the internal command `name`? Gives the text after it.
bool Command(std::string_view line, std::string_view name, std::string_view& rest) {
    if (line.size() < name.size() || Upper(line.substr(0, name.size())) != name) return false;
    rest = line.substr(name.size());
    return IsWordEnd(rest);
}

}  // namespace

std::string ShellQuote(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string BatchQuote(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\r' || c == '\n') continue;   // a quote or line end cannot be part of a DOS path
        out += c;
        if (c == '%') out += '%';   // "%%" is one percent sign: a name like A%1 is not expanded
    }
    return out + "\"";
}

int RunBatchLine(std::string_view raw, bool& echoOn, const BatchOptions& o, std::string& chainTo,
                 std::vector<std::string>& chainArgs, int depth) {
    return RunBatchLineWith(raw, nullptr, echoOn, o, chainTo, chainArgs, depth);
}

// The line's own commands see %1 and %NAME% expanded; a line handed to the
// shell goes as written (the shell has its own variables, and a user's
// command such as date +%Y must reach it untouched).
int RunBatchLineWith(std::string_view rawLine, const std::vector<std::string>* args, bool& echoOn,
                     const BatchOptions& o, std::string& chainTo, std::vector<std::string>& chainArgs, int depth) {
    chainTo.clear();
    chainArgs.clear();
    const std::string expanded = args ? Expand(rawLine, *args) : std::string(rawLine);
    std::string_view raw = expanded;
    std::string_view line = TrimLeft(raw);
    bool quiet = false;
    if (!line.empty() && line[0] == '@') {
        quiet = true;
        line = TrimLeft(line.substr(1));
    }
    if (line.empty() || line[0] == ':') return 0;   // labels and "::" comments
    if (echoOn && !quiet) {
        std::string shown(1, '\n');
        shown += CurrentDir();
        shown += '>';
        shown += line;
        shown += '\n';
        Say(o, shown);
    }

    std::string_view rest;
    if (Command(line, "REM", rest)) return 0;
    if (Command(line, "ECHO", rest)) {
        // ECHO text > FILE and >> FILE write the text to a DOS file instead.
        std::string target;
        bool append = false;
        if (std::size_t gt = rest.find('>'); gt != std::string_view::npos) {
            append = gt + 1 < rest.size() && rest[gt + 1] == '>';
            target = Unquote(rest.substr(gt + (append ? 2 : 1)));
            rest = rest.substr(0, gt);
            while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
        }
        if (!target.empty()) {
            std::string text = (rest.empty() ? std::string() : std::string(rest.substr(1))) + "\r\n";
            int h;
            int e = append ? FileOpen(target, OpenMode::Write, h) : FileCreate(target, 0, h);
            if (append && e == deFileNotFound) e = FileCreate(target, 0, h);
            if (e != deOk) {
                Say(o, "File creation error\n");
                return 1;
            }
            int64_t end;
            std::size_t done;
            FileSeek(h, 0, 2, end);
            e = FileWrite(h, text.data(), text.size(), done);
            FileClose(h);
            return e == deOk ? 0 : 1;
        }
        std::string_view arg = Trim(rest.empty() ? rest : rest.substr(1));
        std::string up = Upper(arg);
        if (!rest.empty() && rest[0] == '.') Say(o, std::string(rest.substr(1)) + "\n");
        else if (arg.empty()) Say(o, echoOn ? "ECHO is on\n" : "ECHO is off\n");
        else if (up == "OFF") echoOn = false;
        else if (up == "ON") echoOn = true;
        else Say(o, std::string(rest.substr(1)) + "\n");
        return 0;
    }
    std::string_view t = Trim(line);
    if (t.size() == 2 && t[1] == ':' && std::isalpha(static_cast<unsigned char>(t[0]))) {
        if (!SetCurrentDrive(t[0])) {
            Say(o, "Invalid drive\n");
            return 1;
        }
        return 0;
    }
    if (Command(line, "CD", rest) || Command(line, "CHDIR", rest)) {
        std::string arg = Unquote(rest);
        if (arg.empty()) {
            Say(o, CurrentDir() + "\n");
            return 0;
        }
        if (arg.size() == 2 && arg[1] == ':') {
            std::string dir = CurrentDir(arg[0]);
            Say(o, dir.empty() ? "Invalid drive\n" : dir + "\n");
            return dir.empty() ? 1 : 0;
        }
        if (ChDir(arg) != deOk) {
            Say(o, "Invalid directory\n");
            return 1;
        }
        return 0;
    }
    if (Command(line, "PATH", rest)) {
        std::string_view v = Trim(rest);
        if (!v.empty() && v[0] == '=') v = Trim(v.substr(1));
        if (v.empty()) Say(o, "PATH=" + GetEnv("PATH") + "\n");
        else SetEnv("PATH", v == ";" ? std::string_view() : v);
        return 0;
    }
    if (Command(line, "SET", rest)) {
        std::string_view v = Trim(rest);
        std::size_t eq = v.find('=');
        if (eq == std::string_view::npos) return 0;
        SetEnv(Upper(Trim(v.substr(0, eq))), v.substr(eq + 1));
        return 0;
    }
    if (Command(line, "CALL", rest)) {
        std::vector<std::string> w = Words(rest);
        if (w.empty()) return 0;
        std::string file = FindBatch(w[0]);
        if (file.empty()) {
            // CALL of a program runs it like a plain line.
            int status = 0;
            CountProgram(o);
            if (o.RunCommand) return o.RunCommand(std::string(Trim(rest)));
            RunShellLine(std::string(Trim(rest)), status);
            return status;
        }
        if (depth + 1 > o.MaxDepth) {
            Say(o, "Batch files nested too deeply\n");
            return 1;
        }
        std::string err;
        return RunFile(file, w, o, err, echoOn, depth + 1);
    }
    if (Command(line, "PROMPT", rest)) {
        SetEnv("PROMPT", Trim(rest));
        return 0;
    }
    if (Command(line, "PAUSE", rest)) {
        Say(o, "Press any key to continue . . .");
        if (o.WaitKey) o.WaitKey();
        else (void)std::getchar();
        Say(o, "\n");
        return 0;
    }
    if (Command(line, "CLS", rest) && Trim(rest).empty()) {
        Say(o, "\x1b[H\x1b[2J");
        return 0;
    }

    std::vector<std::string> w = Words(line);
    if (!w.empty() && IsTav(w[0])) {
        CountProgram(o);
        std::vector<std::string> tavArgs(w.begin() + 1, w.end());
        int status = 0;
        if (SpawnWait(TavProgramPath(o), tavArgs, status) != deOk) {
            Say(o, "Bad command or file name\n");
            return 1;
        }
        return status;
    }
    if (!w.empty()) {
        if (std::string file = FindBatch(w[0]); !file.empty()) {
            chainTo = file;
            chainArgs = w;
            return 0;
        }
        // A DOS-style name that is neither a batch file nor a host program
        // (M.BAT's TAVCPROG when the shell left none): DOS's answer, not the
        // host shell's complaint.
        if (IsMissingDosCommand(w[0])) {
            Say(o, "Bad command or file name\n");
            return 1;
        }
    }
    // Any other line is the user's own command: the shell runs it as written.
    CountProgram(o);
    std::string_view asWritten = TrimLeft(rawLine);
    if (!asWritten.empty() && asWritten[0] == '@') asWritten = asWritten.substr(1);
    std::string cmd(Trim(asWritten));
    if (o.RunCommand) return o.RunCommand(cmd);
    int status = 0;
    if (RunShellLine(cmd, status) != deOk) {
        Say(o, "Bad command or file name\n");
        return 1;
    }
    return status;
}

namespace {

int RunFile(std::string_view dosPath, const std::vector<std::string>& args0, const BatchOptions& o,
            std::string& error, bool& echoOn, int depth) {
    std::string path(dosPath);
    std::vector<std::string> args = args0;
    if (args.empty()) args.push_back(path);
    int status = 0;
    for (int chains = 0;; ++chains) {
        if (chains > 1000) {   // A.BAT runs B.BAT runs A.BAT ...: stop rather than loop forever
            error = "Batch files chain without end";
            return -1;
        }
        int h;
        if (FileOpen(path, OpenMode::Read, h) != deOk) {
            error = "Batch file missing: " + path;
            return -1;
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

        std::string next;
        std::vector<std::string> nextArgs;
        std::size_t pos = 0;
        while (pos < text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            status = RunBatchLineWith(line, &args, echoOn, o, next, nextArgs, depth);
            if (!next.empty()) break;
        }
        if (next.empty()) return status;
        path = next;   // without CALL control passes to the other file for good
        args = nextArgs;
    }
}

}  // namespace

int RunBatch(std::string_view dosPath, const std::vector<std::string>& args, const BatchOptions& options,
             std::string& error) {
    bool echoOn = true;
    std::vector<std::string> all;
    all.emplace_back(dosPath);
    all.insert(all.end(), args.begin(), args.end());
    return RunFile(dosPath, all, options, error, echoOn, 0);
}

}  // namespace dos
