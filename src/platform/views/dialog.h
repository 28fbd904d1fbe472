// TDialog: a gray window that ends its modal run with cmOK, cmCancel, cmYes
// or cmNo. Esc gives cmCancel, Enter presses the default button.
#pragma once
#include "platform/views/window.h"

namespace tv {

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string title);
  void HandleEvent(TEvent& event) override;
  bool Valid(uint16_t command) override;
  TPalette GetPalette() const override;
};

}  // namespace tv
