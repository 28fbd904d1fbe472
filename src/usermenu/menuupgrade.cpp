// User Menu Upgrade (65038): the menu files of StartDir held to the layout of
// this version (a stored user menu window, 30 item records of 266 bytes). A
// file of an earlier layout would be carried over here; this is the first
// version of the layout, so there is none to know, and a file that does not
// read is named for what it is.
#include <vector>

#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/startdir.h"
#include "services/ui/dialogs.h"
#include "usermenu/menufile.h"
#include "usermenu/usermenu.h"

std::vector<std::string> MenuUpgradeReport(const std::string& startDir) {
  std::vector<std::string> lines = {
      "Menu files are known by their layout: a stored user menu window with",
      "30 entries of 266 bytes. This version knows no earlier layout.", ""};
  int current = 0, other = 0;
  dos::ScanDir(dos::JoinPath(startDir, "*.MNU"), 0, [&](const dos::SearchRec& rec) {
    MenuFileData data;
    std::string why;
    if (LoadMenuFile(dos::JoinPath(startDir, rec.Name), data, why)) {
      ++current;
    } else {
      ++other;
      lines.push_back(rec.Name + ": not a menu of this layout (" + why + "), cannot be upgraded");
    }
    return true;
  });
  lines.push_back(std::to_string(current) + (current == 1 ? " menu" : " menus") +
                  " in the current layout" + (other ? "." : ": nothing needs upgrading."));
  return lines;
}

void UpgradeUserMenus() { ShowLinesDialog("User Menu Upgrade", MenuUpgradeReport(StartDir), 76); }
