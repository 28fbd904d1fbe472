#include "services/ui/fatalerror.h"

#include <cstdio>
#include <cstdlib>

#include "platform/screen/screen.h"

void FatalError(const std::string& message) {
  // A started screen would hide the line; give the terminal back first.
  if (tv::ScreenStarted()) tv::StopScreen();
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(1);
}
