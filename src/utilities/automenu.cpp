#include "utilities/automenu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string_view>

#include "platform/dos/batch.h"
#include "platform/dos/env.h"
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
  std::sort(out.begin(), out.end(), [](const Program& a, const Program& b) {
    return UpperStr(a.HostName) < UpperStr(b.HostName);
  });
  return out;
}

// Quoted for the command shell when it holds anything but the characters of
// plain names and paths.
std::string ShellWord(const std::string& s) {
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_./+-,:@%").find(c) !=
                                                           std::string_view::npos))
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

  std::vector<std::string> dirs = {dos::FExpand(folder)};
  if (withPath) {
    std::string path = dos::GetEnv("PATH");
    for (std::size_t at = 0; at < path.size();) {
      std::size_t end = path.find(';', at);
      if (end == std::string::npos) end = path.size();
      if (end > at) dirs.push_back(dos::FExpand(path.substr(at, end - at)));
      at = end + 1;
    }
  }
  std::set<std::string> seenDirs;
  for (std::size_t d = 0; d < dirs.size(); ++d) {
    if (!seenDirs.insert(dirs[d]).second) continue;
    bool chosen = d == 0;
    for (const Program& p : ProgramsIn(dirs[d])) {
      std::string titleText = TitleOf(p.HostName);
      if (!taken.insert(UpperStr(titleText)).second) continue;
      MenuItem item;
      item.Title = titleText;
      // The chosen folder's programs run there, by their full path (a batch
      // file by its name, there); those of the PATH by name, as typed.
      if (p.Batch) {
        item.Command = "CALL " + p.DosName;
        item.StartDir = dirs[d];
      } else if (chosen) {
        item.Command = ShellWord(p.HostPath);
        item.StartDir = dirs[d];
      } else {
        item.Command = ShellWord(p.HostName);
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
