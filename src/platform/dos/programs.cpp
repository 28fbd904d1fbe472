/*
 * Turns a command word into the program or batch file it runs. The word is first checked for
 * shape, then each candidate folder is tried with the name as given and, lacking an extension,
 * with the fixed ones. Every try is mapped to a host file and tested there, and the first hit
 * fills the result and ends the search.
 */
#include "platform/dos/programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/ascii.h"
#include "platform/dos/env.h"
#include "platform/dos/paths.h"

namespace dos {

namespace {

bool PlausibleWord(std::string_view word) {
  if (word.empty() || word.size() > 127) return false;
  for (char c : word) {
    auto u = static_cast<unsigned char>(c);
    // Control characters are caught first, so strchr never sees a NUL, which it would match at its
    // list's terminator.
    if (u < 0x20 || std::strchr("/*?\"<>|+,;=[] \t", c)) return false;
  }
  std::size_t cut = word.find_last_of("\\:");
  std::string_view name = cut == std::string_view::npos ? word : word.substr(cut + 1);
  // "C:\WP\" leaves an empty name and "C:\.." leaves "..": both name folders.
  return !name.empty() && name != "." && name != "..";
}

// What the host file behind a DOS path is, when it can run (or be run as a batch file).
ProgramKind KindOf(const std::string& dosPath, bool batch, std::string& host) {
  auto h = ToHost(dosPath);
  struct stat st {};
  if (!h || ::stat(h->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ProgramKind::None;
  host = *h;
  if (batch) return ProgramKind::Batch;
  return ::access(h->c_str(), X_OK) == 0 ? ProgramKind::Program : ProgramKind::None;
}

// HostPath may be written by a try that fails the executable test, so only Kind tells whether
// anything was found.
bool InFolder(const std::string& dir, const std::string& name, FoundProgram& found) {
  std::size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".X" is still tried with .COM, .EXE and .BAT.
  bool hasExt = dot != std::string::npos && dot > 0;
  std::string ext = hasExt ? base::UpperCase(name.substr(dot)) : std::string();
  auto tryName = [&](const std::string& n, bool batch) {
    // "C:" alone is the current directory of C, "" the current directory.
    std::string path = dir.empty() || dir.back() == ':' ? dir + n : JoinPath(dir, n);
    ProgramKind k = KindOf(path, batch, found.HostPath);
    if (k == ProgramKind::None) return false;
    found.Kind = k;
    found.DosPath = path;
    return true;
  };
  if (tryName(name, ext == ".BAT")) return true;
  if (hasExt) return false;
  return tryName(name + ".COM", false) || tryName(name + ".EXE", false) ||
         tryName(name + ".BAT", true);
}

}  // namespace

FoundProgram FindProgram(std::string_view word) {
  FoundProgram found;
  if (!PlausibleWord(word)) return found;
  std::string w(word);
  std::size_t cut = w.find_last_of("\\:");
  if (cut != std::string::npos) {
    // "C:\WP\WP", "\BIN\X" or "D:X": that folder only.
    InFolder(w.substr(0, cut + 1), w.substr(cut + 1), found);
    return found;
  }
  if (InFolder("", w, found)) return found;
  std::string path = GetEnv("PATH");
  // The last entry sets at to size + 1, which ends the loop; an empty PATH makes one pass and is
  // skipped below.
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find(';', at);
    if (end == std::string::npos) end = path.size();
    std::string dir(base::Trim(std::string_view(path).substr(at, end - at)));
    at = end + 1;
    // An empty entry, as in "C:\DOS;;C:\WP", would mean the current directory, which was searched
    // already.
    if (!dir.empty() && InFolder(dir, w, found)) return found;
  }
  return found;
}

}  // namespace dos
