// TWindow: a group with a frame (title, number, close icon [■] at the
// left, zoom icon at the right, resize corner), moved by dragging the title
// line, resized by the corner, moved/resized from the keyboard after cmResize
// (arrows move, Shift+arrows size, Enter ends, Esc cancels).
#pragma once
#include <string>

#include "platform/views/group.h"

namespace tv {

class TFrame : public TView {
 public:
  explicit TFrame(const TRect& bounds);
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
};

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string title, int number);
  ~TWindow() override;

  virtual void Close();  // destroys the window when Valid(cmClose)
  virtual std::string GetTitle(int maxSize);
  virtual TFrame* InitFrame(const TRect& r);
  void HandleEvent(TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  TPalette GetPalette() const override;
  virtual void Zoom();
  // A scroll bar along the right or bottom edge of the frame.
  class TScrollBar* StandardScrollBar(uint16_t options);

  uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect ZoomRect;
  int Number;
  uint8_t Palette = wpBlueWindow;
  TFrame* Frame = nullptr;
  std::string Title;
};

constexpr uint16_t sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002;

}  // namespace tv
