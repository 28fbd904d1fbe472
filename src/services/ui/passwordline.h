// Password lines: masked, and taking more characters than a password may
// have, so that a longer one is refused where it is checked instead of being
// cut where the user cannot see it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/views/controls.h"

// Characters a password line takes.
constexpr int PasswordLineRoom = 30;

tv::TPasswordLine* NewPasswordLine(const tv::TRect& bounds);
// True when the password has at most room characters; otherwise tells the
// user ("A password has at most 10 characters").
bool PasswordFits(const std::string& password, std::size_t room);
