/*
 * Plugs the shell's clock menu bar, About window and window arrangement into the dispatch table;
 * the four arrangement commands share one routine that gets the command number.
 */
#include "shell/shellroutines.h"

#include "services/ui/dispatch.h"
#include "shell/clockbar.h"
#include "shell/menutable.h"
#include "shell/shellapp.h"

void RegisterShellRoutines() {
  SetMenuBarFactory([](const tv::TRect& r, tv::TMenu* menu) { return new ClockMenuBar(r, menu); });
  SetCommandRoutine(cmAbout, [](uint16_t, void*) { AboutWindow(); });
  for (uint16_t command : {cmCascade, cmTile, cmEraseAll, cmWindowList})
    SetCommandRoutine(command, [](uint16_t c, void*) { ArrangeWindows(c); });
}
