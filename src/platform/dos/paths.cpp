#include "platform/dos/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/base/ascii.h"
#include "platform/dos/drivestate.h"

namespace dos {

using detail::State;

namespace {

using base::EqualNoCase;
using base::UpCase;
std::string Upper(std::string_view s) { return base::UpperCase(s); }

// Characters DOS accepts in a name besides letters and digits.
bool IsNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero, so a zero byte has to be excluded first.
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// Character of an alias made from a host character: kept, replaced by '_', or dropped (0).
char AliasChar(unsigned char c) {
  if (c == ' ' || c == '.') return 0;
  if (IsNameChar(c)) return UpCase(static_cast<char>(c));
  return '_';
}

std::vector<std::string> ListHostDir(const std::string& hostDir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(hostDir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// The components of a path with "." and ".." resolved lexically; ".." at the
// root stays at the root. DOS paths split on both slashes and fold to upper
// case unless told to keep it; host paths split on '/' only.
std::vector<std::string> Components(std::string_view path, bool dosPath, bool keepCase) {
  std::vector<std::string> parts;
  std::string comp;
  auto flush = [&] {
    // Empty components come from doubled or trailing slashes and vanish here, so callers may join
    // with an extra separator. "\A\.\B\..\C" gives A and C.
    if (comp.empty() || comp == ".") {
    } else if (comp == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(keepCase ? comp : Upper(comp));
    }
    comp.clear();
  };
  for (char c : path) {
    if (c == '/' || (dosPath && c == '\\'))
      flush();
    else
      comp += c;
  }
  // The last component has no slash after it, so it needs its own flush.
  flush();
  return parts;
}

std::string Normalize(std::string_view path, bool keepCase) {
  auto& s = State();
  char drive = s.Current ? s.Current : 'C';
  std::string_view rest = path;
  // Only a letter before ':' counts as a drive, which keeps the index into CurDir within A to Z.
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    drive = UpCase(rest[0]);
    rest.remove_prefix(2);
  }
  std::string work;
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
    // A path without a leading slash continues from the named drive's own directory: with \WORK
    // current on D, "D:FILE" becomes "D:\WORK\FILE". The '\' added below may double one already
    // there; Components drops the empty part.
    const std::string& cur = s.CurDir[drive - 'A'];
    work = cur.empty() ? "\\" : cur;
    work += '\\';
  }
  work.append(rest);
  std::vector<std::string> parts = Components(work, true, keepCase);
  // Separators go only between components, so a root comes out as "C:\" and any other path has no
  // trailing backslash.
  std::string out(1, drive);
  out += ":\\";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  return out;
}

// Lexical clean-up of an absolute host path.
std::string CleanHost(std::string_view p) {
  // Only '/' splits here, since a backslash is an ordinary character in a host name. Links are not
  // followed: ".." simply removes the component before it.
  std::vector<std::string> parts = Components(p, false, true);
  std::string out;
  for (auto& x : parts) out += "/" + x;
  return out.empty() ? "/" : out;
}

// Remainder of host below root ("" when equal), or nullopt when not inside.
std::optional<std::string> Below(const std::string& host, const std::string& root) {
  // The root "/" already ends in the separator that the general test looks for after the root, so
  // it needs its own case.
  if (root == "/") return host == "/" ? std::string() : host.substr(1);
  if (host == root) return std::string();
  // The character after the root must be '/', or "/home/ab" would count as lying inside "/home/a".
  if (host.size() > root.size() && host.compare(0, root.size(), root) == 0 &&
      host[root.size()] == '/')
    return host.substr(root.size() + 1);
  return std::nullopt;
}

}  // namespace

namespace detail {

std::string HostJoin(const std::string& a, const std::string& b) {
  if (a.empty() || a.back() == '/') return a + b;
  return a + "/" + b;
}

// Expects the form Normalize produces and refuses anything that does not start like "C:\".
// "C:\A\B" gives C with A and B; a bare root gives no parts and still succeeds.
bool SplitExpanded(const std::string& full, char& drive, std::vector<std::string>& parts) {
  if (full.size() < 3 || full[1] != ':' || full[2] != '\\') return false;
  drive = full[0];
  parts.clear();
  std::string comp;
  // Runs one step past the last character so that the final component is stored too.
  for (std::size_t i = 3; i <= full.size(); ++i) {
    if (i == full.size() || full[i] == '\\') {
      if (!comp.empty()) parts.push_back(comp);
      comp.clear();
    } else {
      comp += full[i];
    }
  }
  return true;
}

}  // namespace detail

bool FitsDosName(std::string_view name) {
  if (name == "." || name == "..") return true;
  // Splits at the first dot. A second dot lands in the extension and fails the character test, so
  // "A.B.C" does not fit; neither does a name with a trailing dot.
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  for (char c : base)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  for (char c : ext)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// The result depends on the whole list, because numbers are given out within groups and skip names
// in use. Callers must therefore pass every name of the folder, not just the one they want.
std::vector<std::string> AssignDosNames(const std::vector<std::string>& hostNames) {
  const std::size_t n = hostNames.size();
  std::vector<std::string> out(n);
  // The common folder: every name fits and no two differ only by case, so
  // each is its upper-case form (what the scheme below gives them too).
  if (std::all_of(hostNames.begin(), hostNames.end(),
                  [](const std::string& h) { return FitsDosName(h); })) {
    for (std::size_t i = 0; i < n; ++i) out[i] = Upper(hostNames[i]);
    std::vector<const std::string*> sorted;
    sorted.reserve(n);
    for (const std::string& o : out) sorted.push_back(&o);
    std::sort(sorted.begin(), sorted.end(),
              [](const std::string* a, const std::string* b) { return *a < *b; });
    bool unique = std::adjacent_find(sorted.begin(), sorted.end(),
                                     [](const std::string* a, const std::string* b) {
                                       return *a == *b;
                                     }) == sorted.end();
    // With names that differ only by case this falls through, and the code below sets every entry
    // of out again.
    if (unique) return out;
  }
  // Names that fit are entered before any alias is made, so an alias can never displace a real
  // file's name.
  std::set<std::string> taken;
  // Names that fit own their upper-case form; when several differ only by case
  // the exact upper-case one, else the first in byte order, keeps it.
  std::map<std::string, std::vector<std::size_t>> fitting;
  for (std::size_t i = 0; i < n; ++i)
    if (FitsDosName(hostNames[i])) fitting[Upper(hostNames[i])].push_back(i);
  std::vector<std::size_t> needAlias;
  for (auto& [key, idx] : fitting) {
    // With "readme" and "Readme" neither is the upper-case form, so "Readme", first in byte order,
    // owns README and the other becomes README~1. An exact README would win over both.
    std::size_t owner = idx[0];
    for (std::size_t i : idx)
      if (hostNames[i] == key)
        owner = i;
      else if (hostNames[owner] != key && hostNames[i] < hostNames[owner])
        owner = i;
    out[owner] = key;
    taken.insert(key);
    for (std::size_t i : idx)
      if (i != owner) needAlias.push_back(i);
  }
  for (std::size_t i = 0; i < n; ++i)
    if (!FitsDosName(hostNames[i])) needAlias.push_back(i);

  // Group by the alias stem (first six characters) and extension, number each
  // group in byte order of the host names, skipping names already taken.
  struct Stem {
    std::string Base, Ext;
    bool operator<(const Stem& o) const { return Base != o.Base ? Base < o.Base : Ext < o.Ext; }
  };
  std::map<Stem, std::vector<std::size_t>> groups;
  for (std::size_t i : needAlias) {
    const std::string& h = hostNames[i];
    std::size_t lastDot = h.rfind('.');
    if (lastDot == 0) lastDot = std::string::npos;  // ".profile": all base
    std::string base, ext;
    // Dots and blanks are dropped and only the last dot starts the extension, so "a.tar.gz" gets
    // the stem ATAR and the extension GZ, giving ATAR~1.GZ.
    for (std::size_t k = 0; k < (lastDot == std::string::npos ? h.size() : lastDot); ++k)
      if (char c = AliasChar(static_cast<unsigned char>(h[k]))) base += c;
    if (lastDot != std::string::npos)
      for (std::size_t k = lastDot + 1; k < h.size() && ext.size() < 3; ++k)
        if (char c = AliasChar(static_cast<unsigned char>(h[k]))) ext += c;
    // A name such as "..." leaves no characters at all, and an alias needs something before the
    // '~'.
    if (base.empty()) base = "_";
    if (base.size() > 6) base.resize(6);
    groups[{base, ext}].push_back(i);
  }
  for (auto& [stem, idx] : groups) {
    std::sort(idx.begin(), idx.end(),
              [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
    // The number runs on through the group and is not restarted for each name, so later names get
    // higher numbers.
    unsigned number = 1;
    for (std::size_t i : idx) {
      std::string alias;
      for (;; ++number) {
        std::string tail(1, '~');
        tail += std::to_string(number);
        // The stem gives way as the number grows, keeping the base within eight characters:
        // LONGNA~9 is followed by LONGN~10.
        alias = stem.Base.substr(0, std::min(stem.Base.size(), 8 - tail.size())) + tail;
        if (!stem.Ext.empty()) alias += "." + stem.Ext;
        // A file really named LONGNA~1.TXT is already in taken, so the first alias of that group
        // becomes LONGNA~2.TXT.
        if (!taken.count(alias)) break;
      }
      ++number;
      taken.insert(alias);
      out[i] = alias;
    }
  }
  return out;
}

std::string FExpand(std::string_view path) { return Normalize(path, false); }
std::string FExpandKeepCase(std::string_view path) { return Normalize(path, true); }

std::optional<std::string> ToHost(std::string_view dosPath) {
  // Case is kept because components that do not exist yet go into the host path as they were
  // written.
  std::string full = Normalize(dosPath, true);
  char drive;
  std::vector<std::string> parts;
  if (!detail::SplitExpanded(full, drive, parts)) return std::nullopt;
  const Drive* d = FindDrive(drive);
  if (!d || d->Kind != DriveKind::Folder) return std::nullopt;
  std::string host = d->Host;
  bool exists = true;  // once a component is missing, the rest are taken as written
  for (const std::string& comp : parts) {
    if (exists) {
      struct stat st {};
      std::string exact = detail::HostJoin(host, comp);
      // The exact name is tried first, which also spares reading the folder. lstat does not follow
      // links, so a link whose target is missing still counts as an existing entry.
      if (::lstat(exact.c_str(), &st) == 0) {
        host = exact;
        continue;
      }
      // Next comes a match in any case, the first in byte order when there are several, and only
      // then the aliases. A real name thus wins over an alias that reads the same.
      std::vector<std::string> names = ListHostDir(host);
      const std::string* match = nullptr;
      for (const std::string& nm : names)
        if (EqualNoCase(nm, comp)) {
          match = &nm;
          break;
        }
      if (!match) {
        std::vector<std::string> dosNames = AssignDosNames(names);
        std::string want = Upper(comp);
        for (std::size_t i = 0; i < names.size(); ++i)
          if (dosNames[i] == want) {
            match = &names[i];
            break;
          }
      }
      if (match) {
        host = detail::HostJoin(host, *match);
        continue;
      }
      // Nothing can exist below a missing component, so the remaining ones are appended without
      // further lookups.
      exists = false;
    }
    host = detail::HostJoin(host, comp);
  }
  return host;
}

std::optional<std::string> ToDos(std::string_view hostPath) {
  if (hostPath.empty() || hostPath[0] != '/') return std::nullopt;
  std::string host = CleanHost(hostPath);
  const Drive* best = nullptr;
  std::string bestRest;
  std::size_t bestLen = 0;
  for (const auto& slot : State().Drives) {
    if (!slot || slot->Kind != DriveKind::Folder) continue;
    // A path may be given under either spelling of the drive's folder, so both are tried.
    for (const std::string* root : {&slot->Host, &slot->RealHost}) {
      auto rest = Below(host, *root);
      // The longest root wins: with /home on C and /home/d on D, "/home/d/x" belongs to D. On
      // equal length the earlier slot keeps it.
      if (rest && (!best || root->size() > bestLen)) {
        best = &*slot;
        bestRest = *rest;
        bestLen = root->size();
      }
    }
  }
  if (!best) return std::nullopt;
  // Walk from the root the path matched, so the listing is of the real folders.
  std::string dir =
      bestLen == best->Host.size() && Below(host, best->Host) ? best->Host : best->RealHost;
  std::string out(1, best->Letter);
  out += ":\\";
  std::size_t pos = 0;
  bool first = true;
  while (pos < bestRest.size()) {
    std::size_t end = bestRest.find('/', pos);
    if (end == std::string::npos) end = bestRest.size();
    std::string comp = bestRest.substr(pos, end - pos);
    pos = end + 1;
    std::vector<std::string> names = ListHostDir(dir);
    if (!std::binary_search(names.begin(), names.end(), comp)) {
      // A name that is not on disk is put in as if it were, so it gets the DOS name it would have
      // among the present entries. Sorting again keeps the search below valid.
      names.push_back(comp);
      std::sort(names.begin(), names.end());
    }
    std::vector<std::string> dosNames = AssignDosNames(names);
    // comp is certain to be in the list by now, so the position found is its own and indexes
    // dosNames as well.
    std::size_t at = std::lower_bound(names.begin(), names.end(), comp) - names.begin();
    if (!first) out += '\\';
    out += dosNames[at];
    first = false;
    // The walk goes down by the host name; only the output gets the DOS name.
    dir = detail::HostJoin(dir, comp);
  }
  return out;
}

std::string DirPrefix(std::string_view path) {
  std::string out(path);
  if (!out.empty() && out.back() != '\\') out += '\\';
  return out;
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  return DirPrefix(dir) + std::string(name);
}

std::string DirOf(std::string_view path) {
  // Only '\' and ':' separate here, not '/', so paths with forward slashes need FExpand first.
  std::size_t cut = path.find_last_of("\\:");
  if (cut == std::string_view::npos) return {};
  std::string dir(path.substr(0, cut + 1));
  // "C:\DIR\F" gives "C:\DIR", but "C:\F" keeps "C:\" since "C:" alone would mean the drive's
  // current directory. "C:F" gives "C:".
  if (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':') && dir != "\\")
    dir.pop_back();
  return dir;
}

std::string NameOf(std::string_view path) {
  std::size_t cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

namespace {
bool StatDos(std::string_view dosPath, struct stat& st) {
  // An empty path would expand to the current directory and wrongly count as existing.
  if (dosPath.empty()) return false;
  auto host = ToHost(dosPath);
  // stat follows links, so a link is judged by what it points to.
  return host && ::stat(host->c_str(), &st) == 0;
}
}  // namespace

bool IsFile(std::string_view dosPath) {
  struct stat st {};
  return StatDos(dosPath, st) && S_ISREG(st.st_mode);
}

bool IsFileOrDir(std::string_view dosPath) {
  struct stat st {};
  return StatDos(dosPath, st) && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool IsDir(std::string_view dosPath) {
  struct stat st {};
  return StatDos(dosPath, st) && S_ISDIR(st.st_mode);
}

std::string FileSearch(std::string_view name, std::string_view dirList) {
  if (name.empty()) return {};
  if (IsFile(name)) return std::string(name);
  std::size_t pos = 0;
  // An empty list still passes once, with an empty entry that is skipped. After the last entry pos
  // is one past the size, which ends the loop.
  while (pos <= dirList.size()) {
    std::size_t end = dirList.find(';', pos);
    if (end == std::string_view::npos) end = dirList.size();
    std::string_view dir = dirList.substr(pos, end - pos);
    while (!dir.empty() && dir.front() == ' ') dir.remove_prefix(1);
    while (!dir.empty() && dir.back() == ' ') dir.remove_suffix(1);
    pos = end + 1;
    // An empty entry, as in "C:\DOS;;D:\BIN", would join to the bare name, which was already tried
    // above.
    if (dir.empty()) continue;
    std::string candidate = JoinPath(dir, name);
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace dos
