// A desktop window with an Edit submenu of its own (the editors, the todo
// list): the submenu follows the window's activation and every rebuilt menu
// bar, and Esc closes the window (its Valid asks about changes).
#pragma once

#include "platform/views/menu.h"
#include "services/ui/broadcasts.h"

class TMenuWindow : public TSystemWindow {
 public:
  using TSystemWindow::TSystemWindow;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;

 protected:
  // A new submenu each time: the bar frees the one it replaces.
  virtual tv::TMenuItem* EditMenu() = 0;
};
