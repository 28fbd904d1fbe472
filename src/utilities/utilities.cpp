/*
 * Binds four utility commands to the functions that run them; the lambdas drop the dispatcher's
 * two arguments, which those functions do not take.
 */
#include "utilities/utilities.h"

#include "services/commands.h"
#include "services/ui/dispatch.h"

void RegisterUtilityRoutines() {
  SetCommandRoutine(cmSystemInfo, [](uint16_t, void*) { OpenSystemInfo(); });
  SetCommandRoutine(cmColorSelect, [](uint16_t, void*) { ColorSelection(); });
  SetCommandRoutine(cmEnvironment, [](uint16_t, void*) { EnvironmentOptions(); });
  SetCommandRoutine(cmAutoMenu, [](uint16_t, void*) { AutoMenuCreation(); });
}
