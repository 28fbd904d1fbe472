// Text over a window's bottom frame line (a database window's order and
// record count, the viewer's keys), drawn as the frame draws that line:
// double while the window is active, single while it is dragged or inactive,
// in the frame's colours. The view grows with the window's width.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/views/view.h"

class TFrameLineText : public tv::TView {
 public:
  // text gives what to show at each drawing; it is cut at the view's width.
  TFrameLineText(const tv::TRect& bounds, std::function<std::string()> text);

  void Draw() override;
  void SetState(uint16_t state, bool enable) override;
  tv::TPalette GetPalette() const override;
  // Redraws only when the text changed.
  void Refresh();

 private:
  std::function<std::string()> Text;
  std::string Shown;
};
