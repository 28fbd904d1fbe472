// The internal commands on files and directories: DIR, TYPE, COPY, DEL
// (ERASE), REN (RENAME), MD (MKDIR), RD (RMDIR), through the DOS layer's
// files, wildcards and aliases.
//
// DIR's lines, as DOS 3.30 lays them out (a long host name follows its alias):
//
//   " Volume in drive C has no label"
//   " Directory of  C:\WORK"
//   ""
//   "NOTES    TXT       1234   3-14-91   4:05p"
//   "TOOLS        <DIR>        3-14-91   4:05p"
//   "MYLONG~1 TXT         12   3-14-91   4:05p  My long notes.txt"
//   "        3 File(s)   1234567 bytes free"
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/base/ascii.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/interpreter.h"
#include "platform/dos/paths.h"

namespace dos::interp {

namespace {

constexpr uint8_t kFiles = faReadOnly | faArchive;  // no hidden entries, no directories

// The words of the arguments and the letters of their switches (/W /P ...).
struct Args {
  std::vector<std::string> Words;
  std::string Switches;
};

Args Split(std::string_view text) {
  Args a;
  for (std::string w : Words(text)) {
    std::size_t slash;
    while ((slash = w.rfind('/')) != std::string::npos) {
      if (slash + 1 < w.size()) a.Switches += base::UpCase(w[slash + 1]);
      w.resize(slash);
    }
    if (!w.empty()) a.Words.push_back(w);
  }
  return a;
}

bool HasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// A pattern that every name matches.
bool MatchesAll(std::string_view mask) {
  return MatchesPattern("ZZZZZZZZ.ZZZ", mask) && MatchesPattern("A", mask);
}

std::string Pad(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string DosDate(uint32_t packed) {
  unsigned date = packed >> 16, time = packed & 0xFFFF;
  unsigned hour = time >> 11, minute = (time >> 5) & 63;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%2u-%02u-%02u  %2u:%02u%c", (date >> 5) & 15, date & 31,
                (1980 + (date >> 9)) % 100, hour % 12 == 0 ? 12 : hour % 12, minute,
                hour < 12 ? 'a' : 'p');
  return buf;
}

// The file drive check every command does first: "" or DOS's message.
std::string DriveProblem(const std::string& full) {
  char letter = full.empty() ? CurrentDrive() : full[0];
  if (!FindDrive(letter)) return DriveMessage(deInvalidDrive, letter);
  if (!DriveReady(letter)) return DriveMessage(deDriveNotReady, letter);
  return {};
}

// A file of a DOS path and pattern, as a command walks them.
struct Match {
  std::string Path;  // folder as given + DOS name
  SearchRec Rec;
};

std::vector<Match> Matching(const std::string& names, uint8_t attr) {
  std::vector<Match> out;
  std::size_t cut = names.find_last_of("\\:");
  std::string folder = cut == std::string::npos ? std::string() : names.substr(0, cut + 1);
  FindFiles find;
  SearchRec rec;
  for (int e = find.First(names, attr, rec); e == deOk; e = find.Next(rec))
    if (rec.Name != "." && rec.Name != "..") out.push_back({folder + rec.Name, rec});
  return out;
}

// The name a pattern gives a file (COPY's and REN's target). A pattern
// without wildcards is taken as written (its case, a long name); "*.*" and
// "*.EXT" keep the host name's own base, so a long name stays long; any
// other pattern works on the 8.3 name, as on DOS.
std::string NewName(const SearchRec& rec, std::string_view pattern) {
  if (!HasWildcard(pattern)) return std::string(pattern);
  std::size_t dot = pattern.find('.');
  std::string_view base = pattern.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view() : pattern.substr(dot + 1);
  if (base == "*" && (ext == "*" || !HasWildcard(ext))) {
    if (ext == "*") return rec.HostName;
    std::size_t hostDot = rec.HostName.rfind('.');
    std::string hostBase = hostDot == std::string::npos || hostDot == 0
                               ? rec.HostName
                               : rec.HostName.substr(0, hostDot);
    return ext.empty() ? hostBase : hostBase + "." + std::string(ext);
  }
  return WildcardName(rec.Name, pattern);
}

int Fail(Run& run, const std::string& text) {
  Say(run, text);
  return 1;
}

// DOS's message for a failed call: the drive's, "Access denied" where a
// command has no message of its own for it, else the command's.
std::string ErrorText(int e, const std::string& path, const char* otherwise,
                      bool ownForAccess = false) {
  if (e == deDriveNotReady || e == deInvalidDrive) return DriveMessage(e, FExpand(path)[0]);
  if (e == deAccessDenied && !ownForAccess) return "Access denied\n";
  return otherwise;
}

unsigned PageLines() {
  winsize ws{};
  if (::ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 2) return ws.ws_row - 1u;
  return 24;
}

// Copies one file's bytes to another (appending when asked).
int CopyBytes(const std::string& from, const std::string& to, bool append) {
  int in, out;
  if (int e = FileOpen(from, OpenMode::Read, in)) return e;
  int e = append ? FileOpen(to, OpenMode::Write, out) : FileCreate(to, 0, out);
  if (e) {
    FileClose(in);
    return e;
  }
  int64_t end;
  if (append) FileSeek(out, 0, 2, end);
  char buf[32768];
  for (;;) {
    std::size_t got = 0, put = 0;
    if ((e = FileRead(in, buf, sizeof buf, got)) || got == 0) break;
    if ((e = FileWrite(out, buf, got, put))) break;
  }
  FileClose(in);
  FileClose(out);
  return e;
}

bool SameFile(const std::string& a, const std::string& b) {
  auto ha = ToHost(a), hb = ToHost(b);
  struct stat sa {
  }, sb{};
  return ha && hb && ::stat(ha->c_str(), &sa) == 0 && ::stat(hb->c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

int CmdDir(Run& run, const Line& text) {
  Args a = Split(text.Text);
  const bool wide = a.Switches.find('W') != std::string::npos;
  const bool paged = a.Switches.find('P') != std::string::npos;
  std::string full = FExpandKeepCase(a.Words.empty() ? std::string() : a.Words[0]);
  if (std::string p = DriveProblem(full); !p.empty()) return Fail(run, p);
  std::string dir = full, mask = "*.*";
  if (!IsDir(full)) {
    dir = DirOf(full);
    mask = NameOf(full);
    if (mask.find('.') == std::string::npos) mask += ".*";  // DIR NAME is NAME.*
  }
  std::string shown = FExpand(dir);
  if (auto host = ToHost(dir))
    if (auto named = ToDos(*host)) shown = *named;

  unsigned lines = 0;
  const unsigned page = PageLines();
  auto line = [&](const std::string& s) {
    Say(run, s + "\n");
    if (paged && ++lines % page == 0) {
      Say(run, "Press any key to continue . . .");
      Key(run);
      Say(run, "\n");
    }
  };
  line("");
  line(std::string(" Volume in drive ") + shown[0] + " has no label");
  line(" Directory of  " + shown);
  line("");
  if (!IsDir(dir)) return Fail(run, "Path not found\n");
  FindFiles find;
  SearchRec rec;
  int count = 0;
  std::string row;
  for (int e = find.First(JoinPath(dir, mask), kFiles | faDirectory, rec); e == deOk;
       e = find.Next(rec)) {
    ++count;
    std::string base = rec.Name, ext;
    if (std::size_t dot = rec.Name.find('.'); dot != std::string::npos && dot > 0) {
      base = rec.Name.substr(0, dot);
      ext = rec.Name.substr(dot + 1);
    }
    std::string entry = Pad(base, 8) + " " + Pad(ext, 3);
    if (wide) {
      row += Pad(entry, 16);
      if (count % 5 == 0) {
        line(row);
        row.clear();
      }
      continue;
    }
    char size[24];
    std::snprintf(size, sizeof size, "%9llu", static_cast<unsigned long long>(rec.Size));
    entry += (rec.Attr & faDirectory) ? std::string("  <DIR>  ") : std::string(size);
    entry += "  " + DosDate(rec.Time);
    if (!base::EqualNoCase(rec.HostName, rec.Name)) entry += "  " + rec.HostName;
    line(entry);
  }
  if (!row.empty()) line(row);
  if (count == 0) return Fail(run, "File not found\n");
  char summary[64];
  std::snprintf(summary, sizeof summary, "%9d File(s) %9lld bytes free", count,
                static_cast<long long>(std::max<int64_t>(0, DiskFree(shown[0]))));
  line(summary);
  return 0;
}

int CmdType(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.empty()) return Fail(run, "Required parameter missing\n");
  const std::string& name = a.Words[0];
  if (HasWildcard(name)) return Fail(run, "File not found\n");
  int h;
  if (int e = FileOpen(name, OpenMode::Read, h))
    return Fail(run, ErrorText(e, name, "File not found\n"));
  std::string bytes;
  char buf[32768];
  std::size_t got = 0;
  while (FileRead(h, buf, sizeof buf, got) == deOk && got > 0) bytes.append(buf, got);
  FileClose(h);
  if (std::size_t eof = bytes.find('\x1a'); eof != std::string::npos) bytes.resize(eof);
  SayBytes(run, bytes);
  return 0;
}

int CmdCopy(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.empty()) return Fail(run, "Required parameter missing\n");
  auto copied = [&](int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%9d File(s) copied\n", n);
    Say(run, buf);
  };
  // The sources: A+B+C joins files into one.
  std::vector<std::string> parts;
  for (std::size_t at = 0;;) {
    std::size_t plus = a.Words[0].find('+', at);
    std::string part =
        a.Words[0].substr(at, plus == std::string::npos ? std::string::npos : plus - at);
    if (!part.empty()) parts.push_back(part);
    if (plus == std::string::npos) break;
    at = plus + 1;
  }
  std::vector<Match> sources;
  bool many = parts.size() > 1;
  for (const std::string& part : parts) {
    if (std::string p = DriveProblem(FExpand(part)); !p.empty()) return Fail(run, p);
    std::string names = IsDir(part) ? JoinPath(part, "*.*") : part;
    many = many || HasWildcard(names) || names != part;
    for (Match& m : Matching(names, kFiles)) sources.push_back(std::move(m));
  }
  if (sources.empty()) {
    Say(run, "File not found\n");
    copied(0);
    return 1;
  }
  const std::string target = a.Words.size() > 1 ? a.Words[1] : std::string();
  const std::string targetFull = FExpandKeepCase(target);
  if (std::string p = DriveProblem(targetFull); !p.empty()) return Fail(run, p);
  const bool toFolder =
      target.empty() || target.back() == '\\' || target.back() == ':' || IsDir(targetFull);
  const bool join = parts.size() > 1 || (many && !toFolder && !HasWildcard(target));

  auto destination = [&](const Match& m) {
    if (toFolder) {
      // Into a folder a file keeps its host name (its case, its long name).
      // (A host name DOS could not make keeps its alias.)
      bool makeable = m.Rec.HostName.find_first_of("*?\"<>|+,;=[]") == std::string::npos;
      return JoinPath(targetFull, makeable ? m.Rec.HostName : m.Rec.Name);
    }
    if (HasWildcard(target)) return JoinPath(DirOf(targetFull), NewName(m.Rec, NameOf(targetFull)));
    return targetFull;
  };
  int count = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Match& m = sources[i];
    std::string to = destination(join ? sources[0] : m);
    if (many) Say(run, m.Path + "\n");
    if (SameFile(m.Path, to) && !(join && i > 0)) {
      Say(run, "File cannot be copied onto itself\n");
      copied(count);
      return 1;
    }
    if (int e = CopyBytes(m.Path, to, join && i > 0)) {
      Say(run, ErrorText(e, to, "File creation error\n"));
      copied(count);
      return 1;
    }
    // A copy keeps its file's date and time, as on DOS; joined files are new.
    if (!join) SetFTime(to, m.Rec.Time);
    if (!join || i == 0) ++count;
  }
  copied(count);
  return 0;
}

int CmdDel(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.empty()) return Fail(run, "Required parameter missing\n");
  std::string names = a.Words[0];
  if (std::string p = DriveProblem(FExpand(names)); !p.empty()) return Fail(run, p);
  if (IsDir(names)) names = JoinPath(names, "*.*");  // DEL FOLDER is every file in it
  if (MatchesAll(NameOf(names))) {
    Say(run, "Are you sure (Y/N)?");
    char c = Key(run);
    Say(run, std::string(c >= ' ' ? 1 : 0, c) + "\n");
    if (base::UpCase(c) != 'Y') return 0;
  }
  std::vector<Match> files = Matching(names, kFiles);
  if (files.empty()) return Fail(run, "File not found\n");
  int status = 0;
  for (const Match& m : files)
    if (int e = DeleteFile(m.Path)) {
      Say(run, ErrorText(e, m.Path, "Access denied\n"));
      status = 1;
    }
  return status;
}

int CmdRen(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.size() < 2) return Fail(run, "Required parameter missing\n");
  const std::string& to = a.Words[1];
  if (to.find_first_of("\\:") != std::string::npos) return Fail(run, "Invalid parameter\n");
  if (std::string p = DriveProblem(FExpand(a.Words[0])); !p.empty()) return Fail(run, p);
  std::vector<Match> files = Matching(a.Words[0], kFiles | faDirectory);
  if (files.empty()) return Fail(run, "Duplicate file name or File not found\n");
  int status = 0;
  for (const Match& m : files) {
    if (RenameFile(m.Path, JoinPath(DirOf(FExpandKeepCase(m.Path)), NewName(m.Rec, to))) != deOk) {
      Say(run, "Duplicate file name or File not found\n");
      status = 1;
    }
  }
  return status;
}

int CmdMd(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.empty()) return Fail(run, "Required parameter missing\n");
  int e = MkDir(a.Words[0]);
  return e ? Fail(run, ErrorText(e, a.Words[0], "Unable to create directory\n", true)) : 0;
}

int CmdRd(Run& run, const Line& text) {
  Args a = Split(text.Text);
  if (a.Words.empty()) return Fail(run, "Required parameter missing\n");
  int e = RmDir(a.Words[0]);
  if (e == deCurrentDirectory) return Fail(run, "Attempt to remove current directory\n");
  return e ? Fail(run, ErrorText(e, a.Words[0],
                                 "Invalid path, not directory,\nor directory not empty\n", true))
           : 0;
}

}  // namespace dos::interp
