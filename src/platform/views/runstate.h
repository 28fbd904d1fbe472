// Private to the framework: what the event loop shares between views.
#pragma once
#include <bitset>
#include <vector>

#include "platform/views/view.h"

namespace tv::run {

// Commands 0-255 that are disabled; a change is broadcast at the next idle pass.
extern std::bitset<256> disabledCommands;
extern bool commandSetChanged;
// The view of the innermost modal run.
extern TView* topView;
// Modal loops running (the program's own is the first).
extern int execDepth;
// Views destroyed while events were being handled; freed by the program's loop.
extern std::vector<TView*> graveyard;
void FreeGraveyard();
// The menu view that runs modally, for the help context (nullptr when none).
extern TView* openMenu;

}  // namespace tv::run
