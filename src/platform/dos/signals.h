// The way on of a fatal signal after a handler's own clean-up (a file
// removed): to the handler installed before it, then to the signal's
// default action, which ends the program as the signal would have.
#pragma once

#include <signal.h>

namespace dos {

// Async-signal-safe. self is the calling handler, never called again.
void PassSignalOn(int sig, const struct sigaction& previous, void (*self)(int));

}  // namespace dos
