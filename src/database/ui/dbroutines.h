// The routines of the databases that the program plugs into the shell: the
// File menu's databases (57100-57104), the record-dialog routine and the
// closing of the database windows at log-off.
#pragma once
#include <cstdint>

namespace tv {
class TView;
class TWindow;
}  // namespace tv
class DatabaseWindow;

void RegisterDatabaseRoutines();
// Export Data, Trim Timelog, Repair & Condense, Database Upgrade.
void RegisterDatabaseUtilities();

// The window of a kind on StartDir's files. onDesktop: put on the desktop,
// or the window already showing these files selected; otherwise returned
// for a modal run (the appointment book). nullptr when the files cannot be
// opened (after the error box) or the kind is unknown.
DatabaseWindow* OpenDatabaseWindow(std::uint16_t kind, std::uint8_t callerByte, bool onDesktop);

// The record dialog of that number (6: date and time) with its data set and
// in the mode given; nullptr for an unknown number.
tv::TWindow* NewRecordDialog(std::uint16_t number, tv::TView* owner, const void* data,
                             std::uint8_t mode);

// The session-end check of the databases: a log-off (65010, 65020 without
// the right to leave to DOS) asks every database window as leaving the
// program does (Valid(cmQuit): the save question); false when one refuses.
// Leaving the program asks the windows itself.
bool DatabasesAgreeToEnd(std::uint16_t command);
// Closes every database window (after log-off asked them).
void CloseDatabaseWindows();
