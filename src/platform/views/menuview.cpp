#include "platform/views/menu.h"

namespace tv {

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
  EventMask |= evBroadcast;
}
uint16_t TMenuView::Execute() { return 0; }
TMenuItem* TMenuView::FindItem(char) { return nullptr; }
TMenuItem* TMenuView::HotKey(uint16_t) { return nullptr; }
TRect TMenuView::GetItemRect(TMenuItem*) { return TRect(); }
TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) {
  return new TMenuBox(bounds, menu, parent);
}
void TMenuView::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
uint16_t TMenuView::GetHelpCtx() { return Current ? Current->HelpCtx : HelpCtx; }
TPalette TMenuView::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07", 6); }

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
  GrowMode = gfGrowHiX;
  Options |= ofPreProcess;
  bar_ = true;
}
TMenuBar::~TMenuBar() { DisposeMenu(Menu); }
void TMenuBar::Draw() { TView::Draw(); }
TRect TMenuBar::GetItemRect(TMenuItem*) { return TRect(); }

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TMenuView(bounds, menu, parent) {}
void TMenuBox::Draw() { TView::Draw(); }
TRect TMenuBox::GetItemRect(TMenuItem*) { return TRect(); }

TRect MenuBoxBounds(const TMenu*, TPoint origin, TPoint) { return TRect(origin, origin); }

}  // namespace tv
