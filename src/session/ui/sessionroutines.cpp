#include "session/ui/sessionroutines.h"

#include <vector>

#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "platform/views/window.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/permission.h"
#include "services/runnote.h"
#include "services/startdir.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"
#include "session/ui/sessiondialogs.h"

using namespace tv;

namespace {

bool Restarted = false;
bool FirstStart = true;
std::function<void()> LoggedIn;
// The run a session file told of whose user is gone: it still gets its end.
Session Orphan;

// The menu bar follows the words at once (a posted 65001 would wait for the
// dialog that comes next).
void RebuildMenuNow() {
  if (Application) Message(Application, evCommand, cmRebuildMenu, nullptr);
}

void UseSessionRights(const RightsWords& words) {
  ConfigRecord.SetSessionRights(words);
  RebuildMenuNow();
}

std::vector<TWindow*> DesktopWindows() {
  std::vector<TWindow*> out;
  if (DeskTop)
    for (TView* v : DeskTop->Subviews())
      if (auto* w = dynamic_cast<TWindow*>(v)) out.push_back(w);
  return out;
}

void ReportTimelog(bool ok, const std::string& error) {
  if (!ok) MsgBox("The Timelog record of the run was not written: %s", {error}, mfErrorOK);
}

// A run without swapping left the session in TAV.SES: taken up when its user
// is still one of TAVUSERS, with the words read from there again.
bool TakeUpSession() {
  Session kept;
  const bool have = Restarted && LoadSessionFile(StartDir, kept);
  RemoveSessionFile(StartDir);
  if (!have) return false;
  std::string storedId, error;
  RightsWords rights{};
  if (FindUser(StartDir, kept.UserId, storedId, rights, error) != UserCheck::Accepted) {
    Orphan = kept;
    return false;
  }
  kept.LoggedIn = true;
  kept.UserId = storedId;
  kept.Rights = rights;
  CurrentSession = kept;
  UseSessionRights(rights);
  return true;
}

// Nobody has a right before the log-in while TAVUSERS holds users; without
// users the configured words stand and nobody logs in.
void LogIn() {
  CurrentSession = Session{};
  std::string error;
  if (FindUsers(StartDir, error) == UsersState::None) {
    ConfigRecord.EndSessionRights();
    RebuildMenuNow();
    return;
  }
  UseSessionRights(RightsWords{});
  RunLogIn(CurrentSession);
  UseSessionRights(CurrentSession.Rights);
  if (LoggedIn) LoggedIn();
}

void StartSession() {
  if (FirstStart) {
    FirstStart = false;
    if (TakeUpSession()) return;
  } else if (CurrentSession.LoggedIn) {
    // Back from a run in swap mode: the same user goes on.
    std::string error;
    ReportTimelog(CompleteTimelog(StartDir, CurrentSession, NowValues(), error), error);
    return;
  }
  LogIn();
}

}  // namespace

void RegisterSessionRoutines(bool restarted, std::function<void()> loggedIn) {
  Restarted = restarted;
  LoggedIn = std::move(loggedIn);
  FirstStart = true;
  CurrentSession = Session{};
  Orphan = Session{};
  PasswordAccepted();
  SetSessionStart(StartSession);
  SetCommandRoutine(cmPasswordChange, [](std::uint16_t, void*) {
    if (!CurrentSession.LoggedIn) {
      MsgBox("Nobody is logged in: passwords are those of the User Database's users",
             mfInformation | mfOKButton);
      return;
    }
    RunPasswordChange(CurrentSession);
  });
}

bool SessionStartupCheck() {
  std::string error;
  Session& run = CurrentSession.Pending ? CurrentSession : Orphan;
  if (run.Pending) ReportTimelog(CompleteTimelog(StartDir, run, NowValues(), error), error);
  return Restarted;
}

bool SessionAgreesToEnd(std::uint16_t command) {
  if (CommandLogsOff(command)) {
    for (TWindow* w : DesktopWindows())
      if (!w->Valid(cmQuit)) return false;
    return true;
  }
  if ((command == cmRunAndExit || command == cmRunRestart) && CurrentSession.LoggedIn) {
    std::string error;
    // A run noted before that never came about loses its record.
    DropTimelog(StartDir, CurrentSession, error);
    const ProgramRunNote note = TakeProgramRunNote();
    ReportTimelog(
        StartTimelog(StartDir, CurrentSession, note.Activity, note.Program, NowValues(), error),
        error);
  }
  return true;
}

void CloseSessionWindows() {
  for (TWindow* w : DesktopWindows()) {
    w->Close();
    // Asked and agreed already: one that will not close goes all the same.
    for (TWindow* still : DesktopWindows())
      if (still == w) DeskTop->Destroy(w);
  }
  std::string error;
  DropTimelog(StartDir, CurrentSession, error);
  CurrentSession = Session{};
}

void KeepSessionForTheRun() {
  if (!CurrentSession.Pending) return;
  std::string error;
  if (CurrentSession.LoggedIn && dos::IsFile(dos::JoinPath(StartDir, RestartBatchName))) {
    if (int e = SaveSessionFile(StartDir, CurrentSession))
      MsgBox("Unable to keep the session for the run: %s", {dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  DropTimelog(StartDir, CurrentSession, error);
}
