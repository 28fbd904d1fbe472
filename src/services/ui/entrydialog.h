// The dialog of the system's input forms: Enter moves to the next control
// as Tab does (on a button it presses that button), F2 accepts the dialog
// (ends it with command 10); the status line shows "F2 OK" while one runs.
#pragma once

#include "platform/views/dialog.h"

class EntryDialog : public tv::TDialog {
 public:
  EntryDialog(const tv::TRect& bounds, std::string title);
  void HandleEvent(tv::TEvent& event) override;
};

// True while an entry dialog is the innermost modal view.
bool EntryDialogOnTop();
