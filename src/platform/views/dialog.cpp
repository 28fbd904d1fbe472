/*
 * Turns Esc, Enter and the four answer commands into the end of a modal dialog. The window and its
 * controls handle each event first, so only keys they left over are treated here.
 */
#include "platform/views/dialog.h"

namespace tv {

TDialog::TDialog(const TRect& bounds, std::string title)
    : TWindow(bounds, std::move(title), wnNoNumber) {
  GrowMode = 0;
  Flags = wfMove | wfClose;
  Palette = wpGrayWindow;
}

TPalette TDialog::GetPalette() const { return TWindow::GetPalette(); }

void TDialog::HandleEvent(TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.what == evKeyDown) {
    if (event.keyDown.keyCode == kbEsc) {
      PutEvent(CommandEvent(cmCancel));
      ClearEvent(event);
    } else if (event.keyDown.keyCode == kbEnter) {
      // Straight to this dialog's buttons, so that a default button of a
      // window behind never takes it.
      ClearEvent(event);
      Message(this, evBroadcast, cmDefault, nullptr);
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // A dialog that is not modal leaves the command uncleared for its owner.
        if (State & sfModal) {
          EndModal(event.message.command);
          ClearEvent(event);
        }
        break;
      default: break;
    }
  }
}

bool TDialog::Valid(uint16_t command) {
  // Cancelling skips the controls' checks, so a wrong entry cannot keep the dialog open.
  if (command == cmCancel) return true;
  return TGroup::Valid(command);
}

}  // namespace tv
