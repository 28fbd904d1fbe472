// The command routines of the main menu. A module plugs its routine in at
// start-up (src/tav/main.cpp does the wiring), so the shell needs no module
// headers; a dispatched command without a routine shows an Information box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/screen/geometry.h"

namespace tv {
class TView;
class TWindow;
class TScrollBar;
}  // namespace tv

// What a routine is given: the command and the event's info pointer (a file
// path for 58000, 62000, 63000; the floppy list string for 65034).
using CommandRoutine = std::function<void(uint16_t command, void* info)>;

void SetCommandRoutine(uint16_t command, CommandRoutine routine);
bool HasCommandRoutine(uint16_t command);
// Removes every routine (tests start afresh with it).
void ClearCommandRoutines();

// True for the commands the shell's dispatch table names (whether or not a
// routine is plugged in), except 65001 and the exit commands, which the
// application object serves itself.
bool IsDispatchedCommand(uint16_t command);

// Runs the routine for the command; without one, tells the user that the
// function is not in this version.
void RunCommandRoutine(uint16_t command, void* info);

// The session routines. Defaults: the session start does nothing (log-in
// arrives with the Users database), the start-up check answers false, the
// session-end check answers true.
using SessionStartRoutine = std::function<void()>;
using StartupCheckRoutine = std::function<bool()>;
using SessionEndRoutine = std::function<bool(uint16_t command)>;
void SetSessionStart(SessionStartRoutine routine);
void SetStartupCheck(StartupCheckRoutine routine);
void SetSessionEndCheck(SessionEndRoutine routine);
void RunSessionStart();
bool RunStartupCheck();
bool RunSessionEndCheck(uint16_t command);

// Runs StartDir's TAVCPROG.BAT without pause (swap mode, command 65023); the
// exec layer plugs it in. Without one the user is told it is not available.
using RunBatchRoutine = std::function<void(const std::string& batchPath)>;
void SetRunBatchRoutine(RunBatchRoutine routine);
bool RunRestartBatch(const std::string& batchPath);
// Before a command ends the program so that the launcher runs the batch file
// it has just written: every window is asked about its unsaved work, as the
// end itself asks (Valid with cmQuit). When one refuses, the program stays
// and the batch is removed, so that it cannot run when the program is left
// another way later. True when the end may go on.
bool EndAgreedForBatch(const std::string& batchPath);

// The record-dialog routine: a form of the database windows by number (6:
// a date value then a time value, 6-byte reals) with its data record set
// from data and switched to mode (3: form only). Run it with ExecView: it
// ends with 10 when accepted, and GetData gives the record back. nullptr
// when there is no such dialog (or no routine).
using RecordDialogRoutine =
    std::function<tv::TWindow*(uint16_t number, tv::TView* owner, const void* data, uint8_t mode)>;
void SetRecordDialogRoutine(RecordDialogRoutine routine);
tv::TWindow* RecordDialog(uint16_t number, tv::TView* owner, const void* data, uint8_t mode);
// The file viewer (the file manager's View File); the editor module plugs it
// in. RunViewer is false when none is plugged in.
using ViewerRoutine = std::function<void(const std::string& path)>;
void SetViewerRoutine(ViewerRoutine routine);
bool RunViewer(const std::string& path);

// The directory tree control of dialogs (the user menus' entry dialog),
// plugged in by the file manager: it answers command 59100 (select the node
// of a path, info: const std::string*) and 59102 (the selected node's path,
// info: std::string*), and broadcasts cmListItemSelected to its owner when
// the user moves its selection. nullptr when none is plugged in.
using DirectoryTreeFactory =
    std::function<tv::TView*(const tv::TRect& bounds, tv::TScrollBar* vScrollBar)>;
void SetDirectoryTreeFactory(DirectoryTreeFactory factory);
tv::TView* NewDirectoryTree(const tv::TRect& bounds, tv::TScrollBar* vScrollBar);
