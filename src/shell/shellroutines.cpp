#include "shell/shellroutines.h"

#include "services/ui/dispatch.h"
#include "shell/menutable.h"

void RegisterShellRoutines() {
  SetCommandRoutine(cmAbout, [](uint16_t, void*) { AboutWindow(); });
  for (uint16_t command : {cmCascade, cmTile, cmEraseAll, cmWindowList})
    SetCommandRoutine(command, [](uint16_t c, void*) { ArrangeWindows(c); });
}
