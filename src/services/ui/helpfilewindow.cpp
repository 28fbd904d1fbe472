#include <algorithm>

#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/ui/helpfile.h"

namespace {

// The topic's lines, scrolled by the cursor keys.
class THelpText : public tv::TView {
 public:
  THelpText(const tv::TRect& bounds, std::vector<std::string> lines)
      : tv::TView(bounds), lines_(std::move(lines)) {
    Options |= tv::ofSelectable;
    GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
  }

  void Draw() override {
    uint8_t color = GetColor(static_cast<uint8_t>(6));
    for (int y = 0; y < Size.y; ++y) {
      tv::TDrawBuffer b;
      b.MoveChar(0, ' ', color, Size.x);
      std::size_t line = static_cast<std::size_t>(top_ + y);
      if (line < lines_.size()) b.MoveStr(0, lines_[line], color);
      WriteLine(0, y, Size.x, 1, b);
    }
  }

  void HandleEvent(tv::TEvent& event) override {
    tv::TView::HandleEvent(event);
    if (event.what != tv::evKeyDown) return;
    int last = std::max(0, static_cast<int>(lines_.size()) - Size.y);
    int top = top_;
    switch (event.keyDown.keyCode) {
      case tv::kbUp: --top; break;
      case tv::kbDown: ++top; break;
      case tv::kbPgUp: top -= Size.y; break;
      case tv::kbPgDn: top += Size.y; break;
      case tv::kbHome: case tv::kbCtrlPgUp: top = 0; break;
      case tv::kbEnd: case tv::kbCtrlPgDn: top = last; break;
      default: return;
    }
    top_ = std::clamp(top, 0, last);
    DrawView();
    ClearEvent(event);
  }

 private:
  std::vector<std::string> lines_;
  int top_ = 0;
};

}  // namespace

std::unique_ptr<tv::TWindow> NewHelpWindow(const THelpFile& file, uint16_t helpCtx) {
  tv::TPoint desk = tv::DeskTop ? tv::DeskTop->Size
                                : tv::TPoint{tv::ScreenColumns, tv::Screen().Rows() - 2};
  int width = std::min(76, desk.x), height = std::min(18, desk.y);
  if (width < 20 || height < 5) return nullptr;
  int x = (desk.x - width) / 2, y = (desk.y - height) / 2;
  auto window = std::make_unique<tv::TDialog>(tv::TRect(x, y, x + width, y + height), "Help");
  std::vector<std::string> lines = file.Topic(helpCtx);
  if (lines.empty()) lines.push_back("No help is available for this item.");
  auto* text = new THelpText(tv::TRect(2, 1, width - 2, height - 1), std::move(lines));
  window->Insert(text);
  text->Select();
  return window;
}
