// The console while the desktop is away: one key from the terminal, as DOS's
// character input reads it.
#pragma once

namespace dos {

// Waits for one key and gives its character: raw, unechoed, Ctrl-C and Ctrl-Z
// keys like any other; the rest of an escape sequence (an extended key) is
// drained so that it does not reach the desktop, and gives 0. Standard input
// that is no terminal gives its next byte; its end gives 0 at once.
char ReadKey();

}  // namespace dos
