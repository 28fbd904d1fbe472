#include "services/ui/entrydialog.h"

#include "platform/views/controls.h"
#include "platform/views/program.h"

EntryDialog::EntryDialog(const tv::TRect& bounds, std::string title)
    : tv::TDialog(bounds, std::move(title)) {}

void EntryDialog::HandleEvent(tv::TEvent& event) {
  // Turned before the dialog sees them, so that Enter in a field never
  // presses the default button of a form; on a button it presses that one.
  if (event.what == tv::evKeyDown) {
    if (event.keyDown.keyCode == tv::kbEnter) {
      if (!dynamic_cast<tv::TButton*>(Current)) event.keyDown.keyCode = tv::kbTab;
    } else if (event.keyDown.keyCode == tv::kbF2) {
      ClearEvent(event);
      if (Valid(tv::cmOK)) EndModal(tv::cmOK);
      return;
    }
  }
  tv::TDialog::HandleEvent(event);
}

bool EntryDialogOnTop() {
  return tv::Application && dynamic_cast<EntryDialog*>(tv::Application->TopView()) != nullptr;
}
