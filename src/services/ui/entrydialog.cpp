#include "services/ui/entrydialog.h"

EntryDialog::EntryDialog(const tv::TRect& bounds, std::string title)
    : tv::TDialog(bounds, std::move(title)) {}

void EntryDialog::HandleEvent(tv::TEvent& event) {
  // Turned before the dialog sees them, so that Enter never presses the
  // default button of a form.
  if (event.what == tv::evKeyDown) {
    if (event.keyDown.keyCode == tv::kbEnter) {
      event.keyDown.keyCode = tv::kbTab;
    } else if (event.keyDown.keyCode == tv::kbF2) {
      ClearEvent(event);
      if (Valid(tv::cmOK)) EndModal(tv::cmOK);
      return;
    }
  }
  tv::TDialog::HandleEvent(event);
}
