#include "services/permission.h"

#include <iterator>

#include "services/commands.h"
#include "services/config.h"

namespace {

// Which bit of which permission word allows a run of commands.
struct PermissionRow {
  uint16_t first, last;
  uint8_t word;  // Rights1..Rights4
  uint16_t bit;
};

constexpr PermissionRow PermissionTable[] = {
    {cmAbout, cmAbout, 1, 0x0001},
    {cmCalculator, cmCalculator, 1, 0x0002},
    {cmDosShell, cmDosShell, 1, 0x0004},
    {cmCalendar, cmCalendar, 1, 0x0008},
    {cmSystemInfo, cmSystemInfo, 1, 0x0010},
    {cmMenuManager, cmMenuManager, 1, 0x0020},
    {cmUserMenuOpen, cmUserMenuEdit, 1, 0x0020},  // the user menu's Edit commands
    {cmUserMenuTitle, cmUserMenuTitle, 1, 0x0020},
    {cmFileManager, cmFileManager, 1, 0x0040},
    {cmGenericDb, cmGenericDb, 1, 0x0080},
    {cmProjectsDb, cmProjectsDb, 1, 0x0100},
    {cmTimelogDb, cmTimelogDb, 1, 0x0200},
    {cmUserDb, cmUserDb, 1, 0x0400},
    {237, 237, 2, 0x0001},  // Attributes (tagged files, one file)
    {59050, 59050, 2, 0x0001},
    {238, 238, 2, 0x0002},  // Copy Files, Newer Copy (tagged), Copy File, Newer Copy
    {241, 241, 2, 0x0002},
    {59051, 59051, 2, 0x0002},
    {59068, 59068, 2, 0x0002},
    {239, 239, 2, 0x0004},  // Delete Files, Delete File
    {59052, 59052, 2, 0x0004},
    {59053, 59053, 2, 0x0008},  // Text Editor, Hex Editor
    {59055, 59055, 2, 0x0008},
    {59057, 59057, 2, 0x0010},  // Gather Files
    {59062, 59064, 2, 0x0020},  // the compression commands
    {59066, 59066, 2, 0x0040},  // Locate Text
    {240, 240, 2, 0x0080},      // Move Files, Move File
    {59067, 59067, 2, 0x0080},
    {59069, 59073, 2, 0x0100},  // the file Print commands
    {242, 242, 2, 0x0200},      // Rename Files, Rename File
    {59074, 59074, 2, 0x0200},
    {59075, 59075, 2, 0x0400},  // Sort Files
    {59077, 59077, 2, 0x0800},  // View File
    {59078, 59078, 2, 0x1000},  // Window Split
    {59079, 59079, 2, 0x2000},  // Execute
    {243, 243, 2, 0x4000},      // Zero Out (tagged, one file)
    {59080, 59080, 2, 0x4000},
    {59020, 59020, 3, 0x0001},  // Add Floppy
    {cmBuildTree, cmBuildTree, 3, 0x0002},
    {59022, 59022, 3, 0x0004},  // Delete Dir
    {59023, 59023, 3, 0x0008},  // Edit Disk
    {59025, 59025, 3, 0x0010},  // Goto Dir
    {59026, 59026, 3, 0x0020},  // Hide Dir
    {59027, 59027, 3, 0x0040},  // Make Dir
    {59028, 59028, 3, 0x0080},  // Origin
    {59029, 59031, 3, 0x0100},  // the tree Print commands
    {59032, 59032, 3, 0x0200},  // Rename Dir
    {59033, 59033, 3, 0x0400},  // Swap O/T
    {59034, 59034, 3, 0x0800},  // Target
    {59035, 59035, 3, 0x1000},  // Undelete
    {59036, 59036, 3, 0x2000},  // Verify Disk
    {cmAutoMenu, cmAutoMenu, 4, 0x0001},
    {cmColorSelect, cmColorSelect, 4, 0x0002},
    {cmExportData, cmRepair, 4, 0x0004},  // and Trim Timelog
    {cmEnvironment, cmEnvironment, 4, 0x0008},
    {cmFormatDisks, cmFormatDisks, 4, 0x0010},
    {cmPasswordChange, cmPasswordChange, 4, 0x0020},
    {cmDatabaseUpgrade, cmMenuUpgrade, 4, 0x0040},
};

}  // namespace

uint16_t CommandAllowed(uint16_t command) {
  for (const PermissionRow& row : PermissionTable)
    if (command >= row.first && command <= row.last)
      return (ConfigRecord.Rights(row.word) & row.bit) ? command : 0;
  return command;
}

bool CommandLogsOff(uint16_t command) {
  return (command == cmExitLogoff || command == cmGotoDirExit) &&
         !(ConfigRecord.Rights(1) & rightExitToDos);
}
