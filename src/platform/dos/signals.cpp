#include "platform/dos/signals.h"

namespace dos {

void PassSignalOn(int sig, const struct sigaction& previous, void (*self)(int)) {
  // The handler before (the screen's puts the terminal back) runs first.
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
      !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != self)
    previous.sa_handler(sig);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);  // delivered once this handler returns
}

}  // namespace dos
