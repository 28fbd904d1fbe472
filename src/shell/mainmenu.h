// The main menu built from its table.
#pragma once

#include "platform/views/menu.h"

// The main menu of the table, filtered by the current permission words.
tv::TMenu* BuildMainMenu();
