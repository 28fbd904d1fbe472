/*
 * Keeps the routines that modules plug in, so that the shell can call them without knowing the
 * modules. Command routines sit in a map by command number; the session, batch, record dialog,
 * viewer and directory tree routines each have a slot of their own. The Set functions must run
 * before the matching Run or New call, otherwise that call falls back to its default: a message
 * box, a fixed answer or nullptr.
 */
#include "services/ui/dispatch.h"

#include <map>

#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/ui/msgbox.h"

namespace {

std::map<uint16_t, CommandRoutine>& Routines() {
  // Built at the first call, so a routine can be registered whatever the order in which static
  // objects are initialised.
  static std::map<uint16_t, CommandRoutine> routines;
  return routines;
}

SessionStartRoutine SessionStart;
StartupCheckRoutine StartupCheck;
SessionEndRoutine SessionEnd;
RunBatchRoutine RunBatch;
RecordDialogRoutine RecordDialogs;
ViewerRoutine Viewer;
DirectoryTreeFactory DirectoryTree;

void NotInThisVersion() { MsgBox("Not available in this version", mfInformation | mfOKButton); }

}  // namespace

void SetCommandRoutine(uint16_t command, CommandRoutine routine) {
  // An empty routine removes the entry instead of being stored, so every entry in the map can be
  // called and HasCommandRoutine needs only to look for the key.
  if (routine)
    Routines()[command] = std::move(routine);
  else
    Routines().erase(command);
}

bool HasCommandRoutine(uint16_t command) { return Routines().count(command) != 0; }

void ClearCommandRoutines() {
  Routines().clear();
  // An emptied slot brings back the default of its Run or New function.
  SessionStart = nullptr;
  StartupCheck = nullptr;
  SessionEnd = nullptr;
  RunBatch = nullptr;
  RecordDialogs = nullptr;
  Viewer = nullptr;
  DirectoryTree = nullptr;
}

// Independent of the map: a command can be true here and have no routine, and RunCommandRoutine
// then shows the message box. A new dispatched command outside the database range needs its own
// case.
bool IsDispatchedCommand(uint16_t command) {
  switch (command) {
    case cmAbout:
    case cmCalculator:
    case cmCalendar:
    case cmDosShell:
    case cmSystemInfo:
    case cmTextEditor:
    case cmFileManager:
    case cmHexEditor:
    case cmDiskEditor:
    case cmMenuManager:
    case cmUserMenuOpen:
    case cmUserMenuFirst:
    case cmUserMenuLast:
    case cmUserMenuDiscarded:
    case cmColorSelect:
    case cmEnvironment:
    case cmExportData:
    case cmTrimTimelog:
    case cmRepair:
    case cmFormatDisks:
    case cmPasswordChange:
    case cmAutoMenu:
    case cmDatabaseUpgrade:
    case cmMenuUpgrade:
    case cmCascade:
    case cmTile:
    case cmEraseAll:
    case cmWindowList: return true;
    // The database commands are taken as one range, both ends included, so this relies on their
    // numbers lying together.
    default: return command >= cmGenericDb && command <= cmMenuListDb;
  }
}

void RunCommandRoutine(uint16_t command, void* info) {
  auto found = Routines().find(command);
  if (found == Routines().end()) {
    NotInThisVersion();
    return;
  }
  // A copy, so that a routine may replace its own entry while it runs.
  CommandRoutine routine = found->second;
  routine(command, info);
}

void SetSessionStart(SessionStartRoutine routine) { SessionStart = std::move(routine); }
void SetStartupCheck(StartupCheckRoutine routine) { StartupCheck = std::move(routine); }
void SetSessionEndCheck(SessionEndRoutine routine) { SessionEnd = std::move(routine); }

void RunSessionStart() {
  if (SessionStart) SessionStart();
}
bool RunStartupCheck() { return StartupCheck ? StartupCheck() : false; }
bool RunSessionEndCheck(uint16_t command) { return SessionEnd ? SessionEnd(command) : true; }

void SetRunBatchRoutine(RunBatchRoutine routine) { RunBatch = std::move(routine); }

bool RunRestartBatch(const std::string& batchPath) {
  if (!RunBatch) {
    NotInThisVersion();
    return false;
  }
  // Called in its slot, not through a copy as command routines are, so the routine must not
  // replace itself while it runs. The true below says only that it was called; it reports no
  // result of its own.
  RunBatch(batchPath);
  return true;
}

bool EndAgreedForBatch(const std::string& batchPath) {
  // Without an application there are no windows to ask, so the end is agreed at once and the batch
  // file stays.
  if (!tv::Application || tv::Application->Valid(tv::cmQuit)) return true;
  if (dos::IsFile(batchPath)) dos::DeleteFile(batchPath);
  return false;
}

void SetRecordDialogRoutine(RecordDialogRoutine routine) { RecordDialogs = std::move(routine); }

tv::TWindow* RecordDialog(uint16_t number, tv::TView* owner, const void* data, uint8_t mode) {
  // A nullptr can come from the empty slot or from the routine itself, so callers must test for it
  // in either case.
  return RecordDialogs ? RecordDialogs(number, owner, data, mode) : nullptr;
}

void SetViewerRoutine(ViewerRoutine routine) { Viewer = std::move(routine); }

bool RunViewer(const std::string& path) {
  // No message box here, unlike RunRestartBatch: the caller learns from false that nothing was
  // shown and has to react.
  if (!Viewer) return false;
  Viewer(path);
  return true;
}

void SetDirectoryTreeFactory(DirectoryTreeFactory factory) { DirectoryTree = std::move(factory); }

tv::TView* NewDirectoryTree(const tv::TRect& bounds, tv::TScrollBar* vScrollBar) {
  return DirectoryTree ? DirectoryTree(bounds, vScrollBar) : nullptr;
}
