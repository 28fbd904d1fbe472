/*
 * Swaps the window's own Edit submenu into the menu bar on activation and the placeholder on
 * deactivation.
 */
#include "services/ui/menuwindow.h"

#include "services/ui/menus.h"

void TMenuWindow::SetState(uint16_t state, bool enable) {
  TSystemWindow::SetState(state, enable);
  if ((state & tv::sfActive) && MenuBarPresent()) SetEditMenu(enable ? EditMenu() : nullptr);
}

void TMenuWindow::HandleEvent(tv::TEvent& event) {
  if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbEsc) {
    ClearEvent(event);
    Close();  // Valid asks about changes
    return;
  }
  TSystemWindow::HandleEvent(event);
  // A rebuilt bar lacks the submenu, and only the active window may put its own there.
  if (event.what == tv::evBroadcast && event.message.command == cmMenuBarRebuilt &&
      GetState(tv::sfActive) && MenuBarPresent())
    SetEditMenu(EditMenu());
}
