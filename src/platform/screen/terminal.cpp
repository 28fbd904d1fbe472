#include "platform/screen/terminal.h"

#include "platform/screen/headless.h"

namespace tv {

std::unique_ptr<TScreenBackend> MakeTerminalBackend() { return std::make_unique<THeadless>(); }
int DosToCursesColor(int dosColor, int) { return dosColor; }

}  // namespace tv
