// The whole shell with the user menus, the DOS window and the utilities
// plugged in, and every setting the utilities change put back afterwards.
#pragma once

#include "exec/swapexec.h"
#include "platform/views/palette.h"
#include "services/printers.h"
#include "support/shellwithmenus.h"
#include "utilities/utilities.h"

class UtilityShell : public ShellWithMenus {
 protected:
  void TearDown() override {
    std::string why;
    for (int port = 0; port < PrinterPorts; ++port) SetPrinterTargetText(port, "", why);
    UseEmsSwap = true;
    EmsStandInPages = 0;
    tv::ResetPalette();
    SetSystemInfoSources({});
    ShellWithMenus::TearDown();
  }
  // TAV.CFG from ConfigRecord, the start-up, the routines.
  tv::THeadless& Open() {
    tv::THeadless& h = tv::UseHeadless();
    Start();
    RegisterUtilityRoutines();
    return h;
  }
};
