#include "utilities/automenu.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include "platform/dos/batch.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/strings.h"

namespace {

struct Program {
  std::string DosName, HostName, HostPath;
  bool Batch = false;
};

bool IsBatchName(const std::string& dosName) {
  std::size_t dot = dosName.rfind('.');
  return dot != std::string::npos && UpperStr(dosName.substr(dot)) == ".BAT";
}

void SortByName(std::vector<Program>& programs) {
  std::sort(programs.begin(), programs.end(), [](const Program& a, const Program& b) {
    return UpperStr(a.HostName) < UpperStr(b.HostName);
  });
}

std::vector<Program> ProgramsIn(const std::string& dir) {
  std::vector<Program> out;
  std::optional<std::string> hostDir = dos::ToHost(dir);
  if (!hostDir) return out;
  dos::FindFiles find;
  dos::SearchRec rec;
  for (int e = find.First(dos::JoinPath(dir, "*.*"), dos::faReadOnly | dos::faArchive, rec); e == 0;
       e = find.Next(rec)) {
    if (rec.Attr & (dos::faDirectory | dos::faHidden | dos::faVolumeID)) continue;
    Program p{rec.Name, rec.HostName, *hostDir + (hostDir->back() == '/' ? "" : "/") + rec.HostName,
              IsBatchName(rec.Name)};
    struct stat st {};
    if (::stat(p.HostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!p.Batch && ::access(p.HostPath.c_str(), X_OK) != 0) continue;
    out.push_back(std::move(p));
  }
  SortByName(out);
  return out;
}

// A folder of the PATH that no drive shows: its programs by their host
// names (a batch file there has no DOS path to be called by).
std::vector<Program> ProgramsInHostFolder(const std::string& hostDir) {
  std::vector<Program> out;
  DIR* d = ::opendir(hostDir.c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    Program p{"", e->d_name, hostDir + (hostDir.back() == '/' ? "" : "/") + e->d_name, false};
    struct stat st {};
    if (::stat(p.HostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::access(p.HostPath.c_str(), X_OK) != 0)
      continue;
    out.push_back(std::move(p));
  }
  ::closedir(d);
  SortByName(out);
  return out;
}

// Quoted for the command shell when it holds anything but the characters of
// plain names and paths.
std::string ShellWord(const std::string& s) {
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) ||
          std::string_view("_./+-,:@%").find(c) != std::string_view::npos))
      return dos::ShellQuote(s);
  return s.empty() ? dos::ShellQuote(s) : s;
}

// The title shows the name with a capital in front, so that the entry's
// shortcut is its first letter (a title of lower-case letters has none).
std::string TitleOf(const std::string& name) {
  std::string t = name.substr(0, MenuTitleRoom);
  if (!t.empty()) t[0] = UpCaseChar(t[0]);
  return t;
}

}  // namespace

std::string AutoMenuName(const std::string& text) {
  std::string name = UpperStr(StripLeading(StripTrailing(text)));
  if (name.empty() || name.size() > MenuNameRoom || name.find('.') != std::string::npos ||
      !dos::FitsDosName(name))
    return "";
  return name;
}

AutoMenu BuildAutoMenu(const std::string& folder, bool withPath, const std::string& menuName,
                       const std::string& title) {
  AutoMenu result;
  MenuFileData& menu = result.Menu;
  menu.MenuName = menuName;
  menu.Title = title.substr(0, MenuTitleRoom);
  std::set<std::string> taken;  // titles in upper case: a name is found once

  // The folders in the order they are searched: the chosen one, then the
  // host's PATH, each as a DOS directory when a drive shows it (else by its
  // host path alone, as most of a PATH is).
  struct Folder {
    std::string Dos, Host;
  };
  std::vector<Folder> dirs = {{dos::FExpand(folder), ""}};
  if (withPath) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
      std::size_t end = std::min(rest.find(':'), rest.size());
      std::string host(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 1, rest.size()));
      if (host.empty() || host[0] != '/') continue;
      if (std::optional<std::string> dir = dos::ToDos(host))
        dirs.push_back({*dir, ""});
      else
        dirs.push_back({"", host});
    }
  }
  std::set<std::string> seenDirs;
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    const Folder& dir = dirs[d];
    if (!seenDirs.insert(dir.Dos.empty() ? dir.Host : dir.Dos).second) continue;
    bool chosen = d == 0;
    for (const Program& p :
         dir.Dos.empty() ? ProgramsInHostFolder(dir.Host) : ProgramsIn(dir.Dos)) {
      std::string titleText = TitleOf(p.HostName);
      if (!taken.insert(UpperStr(titleText)).second) continue;
      MenuItem item;
      item.Title = titleText;
      // The chosen folder's programs run there (a batch file by its name,
      // there); every program by its full path, so that a name DOS knows as
      // its own (dir, echo, mkdir) still runs the program found.
      if (p.Batch) {
        item.Command = "CALL " + p.DosName;
        item.StartDir = dir.Dos;
      } else {
        item.Command = ShellWord(p.HostPath);
        if (chosen) item.StartDir = dir.Dos;
      }
      item.Hint = ("Runs " + p.HostPath).substr(0, MenuHintRoom);
      if (item.Command.size() > MenuCommandRoom) {
        result.LeftOut.push_back(p.HostPath + ": command longer than 128 characters");
        continue;
      }
      if (item.StartDir.size() > MenuStartDirRoom) {
        result.LeftOut.push_back(p.HostPath + ": folder longer than 53 characters");
        continue;
      }
      if (result.Entries == static_cast<int>(MenuItemCount)) {
        ++result.NoRoom;
        continue;
      }
      menu.Items.At(static_cast<std::size_t>(result.Entries++)) = item;
    }
  }
  return result;
}
