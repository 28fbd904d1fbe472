#include "editor/ui/filewindow.h"

#include "platform/views/program.h"
#include "services/ui/menus.h"

namespace {
// The menu bar is still on the screen (it goes before the desktop when the
// program ends, and the windows are deactivated after it).
bool MenuBarPresent() {
  return tv::MenuBar && tv::Application && tv::Application->IndexOf(tv::MenuBar) >= 0;
}
}  // namespace

void TFileWindow::SetState(uint16_t state, bool enable) {
  TSystemWindow::SetState(state, enable);
  if ((state & tv::sfActive) && MenuBarPresent()) SetEditMenu(enable ? EditMenu() : nullptr);
}

void TFileWindow::HandleEvent(tv::TEvent& event) {
  if (event.what == tv::evKeyDown && event.keyDown.keyCode == tv::kbEsc) {
    ClearEvent(event);
    Close();  // Valid asks about a modified file
    return;
  }
  TSystemWindow::HandleEvent(event);
  if (event.what == tv::evBroadcast && event.message.command == cmMenuBarRebuilt &&
      GetState(tv::sfActive) && MenuBarPresent())
    SetEditMenu(EditMenu());
}
