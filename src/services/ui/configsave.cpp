/*
 * Saves the configuration to StartDir; on failure it shows the DOS error's text and returns false.
 */
#include "services/ui/configsave.h"

#include "platform/dos/errors.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/msgbox.h"

bool SaveConfiguration() {
  int dosError = 0;
  if (SaveConfig(StartDir, dosError)) return true;
  MsgBox("Unable to save configuration file: %s", {dos::DosErrorReport(dosError)}, mfErrorOK);
  return false;
}
