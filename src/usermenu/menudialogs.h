// The small dialogs of the user menus: the entry dialog, the choice among
// entries with the same shortcut, the password question, text and file-name
// input, and the list of menu files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/ui/dialogs.h"  // InputTextDialog
#include "usermenu/menuitem.h"

// Edits the entry; true (entry changed) when ended with OK. The password is
// typed into a masked line and never shown.
bool EditMenuItemDialog(MenuItem& item);

// The programs of a folder, for the entry dialog's file list: files the
// host may execute and batch files, by their DOS names, each with the
// command that runs it from that folder.
struct ProgramFile {
  std::string Name;     // as the list shows it
  std::string Command;  // what the entry's command becomes when it is chosen
  bool operator==(const ProgramFile&) const = default;
};
std::vector<ProgramFile> ProgramFiles(const std::string& dir);

// Lets the user pick one of the entries (indexes into items); returns the
// chosen index or -1. One candidate is taken without asking; none gives -1.
int ChooseMenuEntry(const std::string& title, const MenuItemCollection& items,
                    const std::vector<int>& candidates, uint16_t helpCtx);

// Asks for the password (masked); true when the typed one matches. A wrong
// one is reported with an error box.
bool AskMenuPassword(const std::string& password);

// Asks for a file name for the mask ("C:\TAV\*.MNU"); returns 10 and the full
// path when ended with OK. A name without directory lies in the mask's
// directory, one without extension gets the mask's.
uint16_t FileNameDialog(const std::string& mask, const std::string& title, uint16_t helpCtx,
                        std::string& path);
// The full path the file-name dialog gives for a typed name (exposed for tests).
std::string PathForTypedName(const std::string& mask, const std::string& typed);

// The names (without extension) of the menu files in startDir, sorted.
std::vector<std::string> MenuFileNames(const std::string& startDir);
// Lets the user pick one of them; returns the menu name or "".
std::string ChooseMenuFile(const std::string& startDir);
