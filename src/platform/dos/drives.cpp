/*
 * Maps DOS drive letters to host folders, images and block devices, and keeps the current drive
 * and a current directory for each letter in one shared state. LoadDriveTable picks the source of
 * the table, ParseDriveTable turns its text into entries, and SetDriveTable installs them only
 * once the whole text has parsed. InitFromHostCwd comes after that, since it looks up the start
 * directory among the mapped drives. Later changes go through ChangeDrive and ChDir, which check
 * the target first and then move the process's own directory along, so child processes start in
 * the right place.
 */
#include "platform/dos/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/ascii.h"
#include "platform/dos/drivestate.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"

namespace dos {
namespace detail {

// Built on first use, so it is ready whichever caller comes first.
DriveState& State() {
  static DriveState state;
  return state;
}

}  // namespace detail

using detail::State;

namespace {

std::string Trim(std::string_view s) { return std::string(base::Trim(s, base::WhiteSpace)); }

// A lone "/" is kept, as it names the root: "/mnt/a//" becomes "/mnt/a", "/" stays.
std::string StripSlashes(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// A path that cannot be resolved, such as a missing folder, is returned as it was given.
std::string RealOf(const std::string& p) {
  char buf[PATH_MAX];
  if (::realpath(p.c_str(), buf)) return buf;
  return p;
}

}  // namespace

// Entries end at a semicolon or a line end. "c:=/home/x/; D=/mnt" gives C on /home/x and D on
// /mnt. The first bad entry stops the parse with its message in error, and out then still holds
// the entries before it.
bool ParseDriveTable(std::string_view text, std::vector<Drive>& out, std::string& error) {
  out.clear();
  bool seen[26] = {};
  std::size_t pos = 0;
  // Ends because pos moves one past the separator; after the last entry that is beyond
  // text.size().
  while (pos <= text.size()) {
    std::size_t end = text.find_first_of(";\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string entry = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (entry.empty() || entry[0] == '#') continue;
    std::size_t eq = entry.find('=');
    // Without an equals sign the whole entry stands in as the letter; the test below then rejects
    // it.
    std::string letter = eq == std::string::npos ? entry : Trim(entry.substr(0, eq));
    if (letter.size() == 2 && letter[1] == ':') letter.pop_back();
    // A letter A..Z in either case: a single-byte locale's isalpha also
    // takes bytes above 7Fh, which no drive has.
    const char up = letter.size() == 1 ? base::UpCase(letter[0]) : 0;
    if (eq == std::string::npos || up < 'A' || up > 'Z') {
      error = "Bad drive table entry \"" + entry + "\" (expected L=/path)";
      return false;
    }
    const char l = up;
    std::string path = StripSlashes(Trim(entry.substr(eq + 1)));
    if (path.empty() || path[0] != '/') {
      error = std::string("Drive ") + l + ": needs an absolute host path";
      return false;
    }
    if (seen[l - 'A']) {
      error = std::string("Drive ") + l + ": is mapped twice";
      return false;
    }
    Drive d;
    d.Letter = l;
    d.Host = path;
    d.RealHost = RealOf(path);
    struct stat st {};
    // A folder that is not there (an unmounted disk, a removed folder) is
    // a drive that is not ready, as a floppy drive without its disk: the
    // other drives work, and this one answers "Not ready" when it is used.
    if (::stat(path.c_str(), &st) != 0)
      d.Kind = DriveKind::Folder;
    else if (S_ISDIR(st.st_mode))
      d.Kind = DriveKind::Folder;
    else if (S_ISREG(st.st_mode))
      d.Kind = DriveKind::Image;
    else if (S_ISBLK(st.st_mode))
      d.Kind = DriveKind::Device;
    else {
      error = std::string("Drive ") + l + ": " + path + " is neither a folder, an image nor a disk";
      return false;
    }
    seen[l - 'A'] = true;
    out.push_back(d);
  }
  return true;
}

// The first variable that is set and not empty wins. The result is empty when none is, and the
// file named need not exist.
std::string DefaultSettingsFile() {
  if (const char* f = std::getenv("TAV_DRIVES_FILE"); f && *f) return f;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::string(x) + "/tavora/drives";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::string(h) + "/.config/tavora/drives";
  return {};
}

// The environment's table comes before the settings file, and C=/ serves when there is neither. A
// source that is present but faulty is an error and does not fall through to the next one. The
// installed table stays as it was on failure.
bool LoadDriveTable(std::string& error) {
  std::vector<Drive> drives;
  if (const char* env = std::getenv("TAV_DRIVES"); env && *env) {
    if (!ParseDriveTable(env, drives, error)) {
      error = "TAV_DRIVES: " + error;
      return false;
    }
  } else if (std::string file = DefaultSettingsFile();
             !file.empty() && ::access(file.c_str(), F_OK) == 0) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened sets the fail state without reaching its end, so it is reported
    // and not taken for an empty table.
    if (!in && !in.eof()) {
      error = "Cannot read drive table " + file;
      return false;
    }
    if (!ParseDriveTable(text.str(), drives, error)) {
      error = file + ": " + error;
      return false;
    }
  } else {
    ParseDriveTable("C=/", drives, error);
  }
  // Reached when the text holds only blanks and # entries.
  if (drives.empty()) {
    error = "The drive table maps no drive";
    return false;
  }
  SetDriveTable(drives);
  return true;
}

// Starts afresh: each current directory goes back to the root and pointers from FindDrive become
// invalid. Letters must be upper case, others are skipped; for a repeated letter the last entry
// wins. The host directory is not moved here.
void SetDriveTable(const std::vector<Drive>& drives) {
  auto& s = State();
  for (auto& d : s.Drives) d.reset();
  for (auto& c : s.CurDir) c.assign(1, '\\');
  s.Current = 0;
  for (const Drive& d0 : drives) {
    if (d0.Letter < 'A' || d0.Letter > 'Z') continue;
    Drive d = d0;
    if (d.RealHost.empty()) d.RealHost = RealOf(d.Host);
    s.Drives[d.Letter - 'A'] = d;
  }
  // The first folder drive, else the first drive, is current until told otherwise.
  for (int i = 0; i < 26 && !s.Current; ++i)
    if (s.Drives[i] && s.Drives[i]->Kind == DriveKind::Folder)
      s.Current = static_cast<char>('A' + i);
  // Runs only when no folder drive was found. An image on A and a folder on C make C current; the
  // image alone makes A current.
  for (int i = 0; i < 26 && !s.Current; ++i)
    if (s.Drives[i]) s.Current = static_cast<char>('A' + i);
}

// Takes either case and returns null for an unmapped letter. The pointer leads into the shared
// table.
const Drive* FindDrive(char letter) {
  letter = base::UpCase(letter);
  if (letter < 'A' || letter > 'Z') return nullptr;
  auto& d = State().Drives[letter - 'A'];
  return d ? &*d : nullptr;
}

std::vector<char> MappedDrives() {
  std::vector<char> out;
  for (int i = 0; i < 26; ++i)
    if (State().Drives[i]) out.push_back(static_cast<char>('A' + i));
  return out;
}

char CurrentDrive() { return State().Current; }

namespace {
void SyncHostCwd() {
  // Children inherit the host directory, so keep it at the DOS current directory.
  auto& s = State();
  if (!s.Current) return;
  const Drive* d = FindDrive(s.Current);
  // An image or device has no host folder to enter, so the process stays where it was.
  if (!d || d->Kind != DriveKind::Folder) return;
  if (auto host = ToHost(CurrentDir())) (void)::chdir(host->c_str());
}
}  // namespace

bool DriveReady(char letter) {
  const Drive* d = FindDrive(letter);
  struct stat st {};
  return d && ::stat(d->Host.c_str(), &st) == 0;
}

// Returns a DOS error code and leaves the current drive alone on failure. Only folder drives are
// tested for readiness.
int ChangeDrive(char letter) {
  const Drive* d = FindDrive(letter);
  if (!d) return deInvalidDrive;
  // Never current while its folder is missing: commands would go on in
  // the host folder of the drive before.
  if (d->Kind == DriveKind::Folder && !DriveReady(d->Letter)) return deDriveNotReady;
  State().Current = d->Letter;
  SyncHostCwd();
  return deOk;
}

bool SetCurrentDrive(char letter) { return ChangeDrive(letter) == deOk; }

std::string CurrentDir(char drive) {
  if (!drive) drive = State().Current;
  const Drive* d = FindDrive(drive);
  if (!d) return {};
  return std::string(1, d->Letter) + ":" + State().CurDir[d->Letter - 'A'];
}

// Sets the directory of the drive named in the path without making that drive current: D:\WORK
// given while on C stores \WORK for D.
int ChDir(std::string_view dosPath) {
  std::string full = FExpand(dosPath);
  // The shortest full path is a root such as C:\, three characters.
  if (full.size() < 3) return dePathNotFound;
  const Drive* d = FindDrive(full[0]);
  if (!d) return deInvalidDrive;
  if (d->Kind != DriveKind::Folder) return dePathNotFound;
  if (!DriveReady(d->Letter)) return deDriveNotReady;
  if (!IsDir(full)) return dePathNotFound;
  // Kept as DOS names it, whatever case or alias it was given in, so the
  // directory line shows a folder one way.
  std::string canonical = full;
  // Overlapping mappings can give the folder a name on another drive; such a name is not used, as
  // the directory is stored under this letter.
  if (auto host = ToHost(full))
    if (auto named = ToDos(*host); named && (*named)[0] == d->Letter) canonical = *named;
  State().CurDir[d->Letter - 'A'] = canonical.substr(2);
  // The host process follows only the current drive.
  if (d->Letter == State().Current) SyncHostCwd();
  return deOk;
}

// Takes the drive and directory from where the process was started, replacing the choice made by
// SetDriveTable. The process is already in that folder, so no chdir is needed.
bool InitFromHostCwd(std::string& error) {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) {
    error = "Cannot determine the current directory";
    return false;
  }
  auto dosPath = ToDos(buf);
  if (!dosPath) {
    error = std::string("The start directory ") + buf +
            " lies outside every mapped drive (set TAV_DRIVES, e.g. C=" + buf + ")";
    return false;
  }
  auto& s = State();
  char letter = (*dosPath)[0];
  s.Current = letter;
  s.CurDir[letter - 'A'] = dosPath->substr(2);
  return true;
}

}  // namespace dos
