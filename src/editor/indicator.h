// TLineIndicator: the small view in an editor window's bottom frame line that
// shows the cursor's line and column (from 1) and, in window style, whether
// the text was modified. Numbers of any width are drawn inside the view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/stream/stream.h"
#include "platform/views/view.h"

class TLineIndicator : public tv::TView, public tv::TStreamable {
 public:
  enum : uint8_t { PlainStyle = 0, WindowStyle = 1 };
  TLineIndicator(const tv::TRect& bounds, uint8_t style);

  void Draw() override;
  void SetState(uint16_t state, bool enable) override;
  tv::TPalette GetPalette() const override;
  // Stores the values and redraws, only when something changed.
  void SetValue(uint32_t line, uint32_t column, bool modified);

  // The row as it is drawn (fill, mark, " line:column "), for `width` cells.
  std::string Row(int width) const;

  uint16_t StreamType() const override;
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);

  uint8_t Style;
  uint32_t Line = 0, Column = 0;
  bool Modified = false;
};
