// The dialogs of the session routines (private to this folder).
#pragma once
#include "session/session.h"

// The log-in: runs until a user of TAVUSERS is accepted, then the session
// holds the user, the project and the user's words. Nothing else ends it.
void RunLogIn(Session& session);
// Password Change of the session's user.
void RunPasswordChange(const Session& session);

// A refused password: counted, and the wait that grows with the count.
void PasswordRefused();
void PasswordAccepted();

// The box when TAVUSERS cannot be read: the error of the users' routines.
void TellUsersUnusable(const std::string& error);
