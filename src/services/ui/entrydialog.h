// The dialog of the system's input forms: Enter moves to the next control
// as Tab does, F2 accepts the dialog (ends it with command 10).
#pragma once

#include "platform/views/dialog.h"

class EntryDialog : public tv::TDialog {
 public:
  EntryDialog(const tv::TRect& bounds, std::string title);
  void HandleEvent(tv::TEvent& event) override;
};
