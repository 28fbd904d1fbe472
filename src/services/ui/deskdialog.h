// Dialogs that run in the application, above the desktop, in the middle of
// the desktop's area (the message boxes, the help window), and stay there
// when the terminal changes size, until the user drags them.
#pragma once

#include "platform/views/dialog.h"

class TDeskCentredDialog : public tv::TDialog {
 public:
  TDeskCentredDialog(const tv::TRect& bounds, std::string title);
  void CalcBounds(tv::TRect& bounds, tv::TPoint delta) override;
};

// The desktop's size (before there is a desktop: the screen's less the menu
// bar and the status line).
tv::TPoint DesktopSize();
