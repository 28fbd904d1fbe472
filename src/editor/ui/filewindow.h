// A window with one file: the text or the hex editor's. What they share:
// Esc closes (asking about changes), and the window's Edit submenu follows
// its activation and every rebuilt menu bar.
#pragma once

#include "platform/views/menu.h"
#include "services/ui/broadcasts.h"

class TFileWindow : public TSystemWindow {
 public:
  using TSystemWindow::TSystemWindow;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;

 protected:
  // A new submenu each time: the bar frees the one it replaces.
  virtual tv::TMenuItem* EditMenu() = 0;
};
