// Auto Menu Creation's engine: the programs of a folder (and of the PATH)
// as the entries of a user menu.
#pragma once

#include <string>
#include <vector>

#include "usermenu/menufile.h"

struct AutoMenu {
  MenuFileData Menu;
  int Entries = 0;                   // entries made (30 at most)
  std::vector<std::string> LeftOut;  // programs that did not fit, each with the reason
  int NoRoom = 0;                    // programs found after the 30th entry
};

// Scans folder (a DOS path) for programs (host files that may be run, and
// batch files), then, with withPath, each directory of the host's PATH,
// those outside every drive too; a name found before is not taken again.
// Programs run by their full host path. An entry whose command (128) or
// start directory (53) would not fit is left out, never cut.
AutoMenu BuildAutoMenu(const std::string& folder, bool withPath, const std::string& menuName,
                       const std::string& title);

// A menu name as a file name takes it: 1 to 8 characters a DOS name may
// have, in upper case; "" when the text is no such name.
std::string AutoMenuName(const std::string& text);
