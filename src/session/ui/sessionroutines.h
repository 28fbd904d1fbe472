// The session routines the program plugs into the shell: the session start
// (the log-in), the start-up check, the session-end check, the log-off and
// Password Change (65035).
//
// - No rights before the log-in: while TAVUSERS holds users, the session has
//   no permission words until a user logs in; without users it has those
//   of the configuration (TAV.CFG, or every right by default).
// - A logged-in user's words are the session's, never the configuration's,
//   so no save of TAV.CFG stores them (services/config.h).
// - The log-in cannot be left by Esc, the close icon or the menu bar; each
//   refusal is counted, and each one waits longer before the next try
//   (1, 2, 4 ... up to 30 seconds).
// - A run without swapping ends the program: the session goes to TAV.SES
//   (who, the project, the Timelog record of the run; no rights) and the
//   next start takes it up, reading the user's words from TAVUSERS again.
//   A start that does not follow a run removes it.
#pragma once
#include <cstdint>
#include <functional>

// Plugs in the session start and Password Change. restarted: this start
// follows a run (the launcher says so). loggedIn runs whenever a log-in
// accepts a user: a session of its own begins, which takes over nothing
// the last one left (the user menu it used last).
void RegisterSessionRoutines(bool restarted, std::function<void()> loggedIn = nullptr);

// The start-up check: completes the Timelog record of the run this start
// follows; true when it follows one.
bool SessionStartupCheck();
// The session-end check's part: a log-off asks every window still open
// whether it may close (after the modules asked theirs); 65022 and 65023
// write the Timelog record of the run's start.
bool SessionAgreesToEnd(std::uint16_t command);
// The last log-off routine: closes every window left, so that the next
// user inherits none; the session ends.
void CloseSessionWindows();
// The shutdown routine: a run that follows keeps the session in TAV.SES;
// a run that did not come about loses its Timelog record.
void KeepSessionForTheRun();

// How a refused log-in waits before the next try (tests count instead).
using LoginPause = std::function<void(int seconds)>;
void SetLoginPause(LoginPause pause);
// The wait after the n-th refusal in a row.
int LoginDelaySeconds(int refusals);
