#include "services/ui/configsave.h"

#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/msgbox.h"

bool SaveConfiguration() {
  int dosError = 0;
  if (SaveConfig(StartDir, dosError)) return true;
  MsgBox("Unable to save configuration file (DOS error %d)", {dosError}, mfErrorOK);
  return false;
}
