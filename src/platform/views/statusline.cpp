#include "platform/views/statusline.h"

namespace tv {

TStatusItem* NewStatusKey(std::string text, uint16_t keyCode, uint16_t command,
                          TStatusItem* next) {
  auto* item = new TStatusItem;
  item->Next = next;
  item->Text = std::move(text);
  item->KeyCode = keyCode;
  item->Command = command;
  return item;
}

TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next) {
  auto* def = new TStatusDef;
  def->Next = next;
  def->Min = min;
  def->Max = max;
  def->Items = items;
  return def;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
  Options |= ofPreProcess;
  EventMask |= evBroadcast;
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

TStatusLine::~TStatusLine() {
  while (Defs) {
    TStatusDef* d = Defs;
    Defs = d->Next;
    while (d->Items) {
      TStatusItem* i = d->Items;
      d->Items = i->Next;
      delete i;
    }
    delete d;
  }
}

void TStatusLine::Draw() { TView::Draw(); }
void TStatusLine::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
TPalette TStatusLine::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07", 6); }
std::string TStatusLine::Hint(uint16_t) { return {}; }
void TStatusLine::Update(bool) {}
void TStatusLine::FindItems() {}
TStatusItem* TStatusLine::ItemAt(int) { return nullptr; }

}  // namespace tv
