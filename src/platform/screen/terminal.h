// The terminal back end (ncursesw). The terminal is put back as it was found
// on every way out: normal end, exit(), a fatal signal (restored, then the
// signal is raised again with its default action) and around child programs.
#pragma once
#include <memory>

#include "platform/screen/screen.h"

namespace tv {

std::unique_ptr<TScreenBackend> MakeTerminalBackend();

// The colour pair / attribute index for a DOS attribute on a terminal with
// the given number of colours (16 or 8); exposed for tests.
int DosToCursesColor(int dosColor, int colors);

}  // namespace tv
