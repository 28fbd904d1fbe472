// The shell's own routines for commands of its dispatch table: the About
// window (51000) and the window arrangement (251-254); and its menu bar, the
// one with the clock.
#pragma once

#include <cstdint>

void RegisterShellRoutines();

void AboutWindow();
// The order form of the overlay, on the printer (the About box's Print).
void PrintOrderForm();
void ArrangeWindows(uint16_t command);
