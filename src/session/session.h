// Users and sessions: who is logged in and with which rights, the users of
// TAVUSERS and their passwords, the session that lives across the restart
// of a run without swapping (TAV.SES), and the Timelog records of the runs.
// The views (the log-in, Password Change) and the routines the program plugs
// into the shell are in ui/.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/dates.h"

using RightsWords = std::array<std::uint16_t, 4>;

struct Session {
  bool LoggedIn = false;
  std::string UserId;     // as the Users record holds it
  std::string ProjectId;  // as typed at the log-in
  RightsWords Rights{};
  // A run whose Timelog record holds its start and waits for its end.
  struct Run {
    std::int32_t RecNo = 0;
    double StartDay = 0, StartTime = 0;
  };
  std::optional<Run> Pending;
};

// The session of this run of the program (not logged in when there are no users).
extern Session CurrentSession;

// ---- the users (users.cpp) ----

constexpr int PasswordRoom = 10;  // the Users password and a menu entry's

enum class UsersState { None, Present, Unusable };
// Whether StartDir's TAVUSERS holds users: None when it does not exist or is
// empty, Unusable when it cannot be opened (the error says why, and what
// mends it: a repair, the lock of another program, the account's rights).
// The files are never created here.
UsersState FindUsers(const std::string& startDir, std::string& error);

enum class UserCheck { Accepted, Refused, Unusable };
// The user of that id (any case, blanks around ignored) with that password
// (exactly): Accepted with the id as stored and the permission words,
// Refused for a wrong id or password (also one longer than PasswordRoom),
// Unusable with the error when TAVUSERS cannot be read.
UserCheck CheckLogin(const std::string& startDir, const std::string& userId,
                     const std::string& password, std::string& storedId, RightsWords& rights,
                     std::string& error);
// The same without the password, for a session taken up again after a run.
UserCheck FindUser(const std::string& startDir, const std::string& userId, std::string& storedId,
                   RightsWords& rights, std::string& error);
// The user's password changed from oldPassword to newPassword (at most
// PasswordRoom characters); Refused when the old one is wrong.
UserCheck ChangePassword(const std::string& startDir, const std::string& userId,
                         const std::string& oldPassword, const std::string& newPassword,
                         std::string& error);

// ---- the session file (sessionfile.cpp) ----

// The file's bytes, and the session they hold (false for bytes that are not
// a session file or name no user; session is then left as it was).
std::string EncodeSessionFile(const Session& session);
bool DecodeSessionFile(std::string_view bytes, Session& session);
// The session without its rights (they are read from TAVUSERS again), for
// the next start of the program after a run; 0 or the DOS error.
int SaveSessionFile(const std::string& startDir, const Session& session);
// False when there is none or it is not one of ours.
bool LoadSessionFile(const std::string& startDir, Session& session);
void RemoveSessionFile(const std::string& startDir);

// ---- the Timelog (timelog.cpp) ----

// A record of the session's user and project with the start of a run (no
// end yet); session.Pending gets it.
bool StartTimelog(const std::string& startDir, Session& session, const std::string& activity,
                  const std::string& program, const NowPair& start, std::string& error);
// The pending record gets its end and elapsed hours (a record that is no
// longer there is written anew); Pending is cleared.
bool CompleteTimelog(const std::string& startDir, Session& session, const NowPair& end,
                     std::string& error);
// The pending record of a run that did not happen is removed.
bool DropTimelog(const std::string& startDir, Session& session, std::string& error);
