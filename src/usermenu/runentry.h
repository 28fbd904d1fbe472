// Preparing the run of a menu entry: the password check and TAVCPROG.BAT.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/commands.h"
#include "services/startdir.h"
#include "usermenu/menuitem.h"

constexpr uint16_t cmNothingToRun = 2;

// Asks the user for an entry's password; true when the entry may run (the
// routine tells the user itself when the password is wrong).
using PasswordCheck = std::function<bool(const std::string& password)>;

// The lines of TAVCPROG.BAT for an entry (CR LF each): change to the entry's
// drive and folder, run its command as written, and come back to startDir.
// Folder names are quoted so that they cannot add a command.
std::string RunBatchText(const MenuItem& item, const std::string& startDir);

// An entry whose command is a menu file's name (TOOLS.MNU, in any case)
// opens that menu of the start directory: its name ("TOOLS"), else "".
std::string MenuOfCommand(const std::string& command);

// The run preparation. When checkPassword is set the entry's password is
// asked for first; a refusal removes any TAVCPROG.BAT left in startDir, so
// nothing can run it, and gives cmNothingToRun. An entry without a command
// gives cmNothingToRun as well. Otherwise StartDir's TAVCPROG.BAT is written
// and cmRunRestart returned; buffer gets the batch path. An entry that names
// a menu file gives cmUserMenuOpen with the menu's name in buffer (menus of
// menus). A failed write is reported in error and gives cmNothingToRun.
uint16_t PrepareRun(const MenuItem& item, const std::string& startDir, bool checkPassword,
                    const PasswordCheck& check, std::string& buffer, std::string& error);
