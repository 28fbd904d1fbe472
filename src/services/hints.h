// Hint lines: the one-line text the status line shows for a help context.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "services/helpcontexts.h"

// The hint for a help context: the fixed table, the user menu's answer for
// 201 and 203, or empty (the status line then shows its key labels only).
std::string HintText(uint16_t helpCtx);

// The number of contexts in the fixed table.
int HintTableSize();

// Who answers for contexts 201 and 203. The desktop layer installs a source
// that sends broadcast 61017 and returns what a user menu window put into
// the string; without one (or when it answers empty) the default hint holds.
using UserMenuHintSource = std::function<std::string()>;
void SetUserMenuHintSource(UserMenuHintSource source);
