/*
 * Shows the keys that belong to the current help context and turns a click or a key press into
 * their command. Update is the centre: it fetches the context and the extra keys, picks the
 * definition, stores the hint and redraws. Drawing, hit testing and key handling then work from
 * that stored choice, with the definition's items first and the extra ones after them.
 */
#include "platform/views/statusline.h"

#include <vector>

#include "platform/views/program.h"

namespace tv {

namespace {
// Status line colours (entries of its palette).
enum : uint8_t {
  csNormal = 1,
  csDisabled = 2,
  csShortcut = 3,
  csSelected = 4,
  csSelDisabled = 5,
  csSelShortcut = 6
};
}  // namespace

// Taking the next item as an argument lets calls be nested into a list. The status line whose
// definitions hold the item deletes it.
TStatusItem* NewStatusKey(std::string text, uint16_t keyCode, uint16_t command, TStatusItem* next) {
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

// Pre-processing is what lets the line see keys ahead of the focused view; the broadcast mask lets
// in the news that the command set changed.
TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* defs) : TView(bounds), Defs(defs) {
  Options |= ofPreProcess;
  EventMask |= evBroadcast;
  GrowMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
  FindItems();
}

// Frees the definitions with their items, so two definitions must not share an item list. The
// extra keys are not freed here.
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

void TStatusLine::FindItems() {
  Items = nullptr;
  // 0xFFFF means that no context has been taken yet and is looked up as 0.
  uint16_t h = CurrentHelpCtx == 0xFFFF ? 0 : CurrentHelpCtx;
  for (TStatusDef* d = Defs; d; d = d->Next)
    if (h >= d->Min && h <= d->Max) {
      // The first definition that covers the context wins, so a narrow range must stand before a
      // wide one. When none matches, Items stays null.
      Items = d->Items;
      return;
    }
}

namespace {
// The definition's keys, then the extra ones.
std::vector<TStatusItem*> KeysOf(TStatusItem* items, TStatusItem* extra) {
  std::vector<TStatusItem*> keys;
  for (TStatusItem* list : {items, extra})
    for (TStatusItem* p = list; p; p = p->Next) keys.push_back(p);
  return keys;
}

void DrawItems(TStatusLine* s, const std::vector<TStatusItem*>& keys, TStatusItem* pressed,
               const std::string& hint) {
  TDrawBuffer b;
  b.MoveChar(0, ' ', s->GetColor(uint8_t{csNormal}), s->Size.x);
  int x = 0;
  for (TStatusItem* p : keys) {
    if (p->Text.empty()) continue;
    int len = CStrLen(p->Text);
    // An item needs its label and a blank on each side. At width 20, labels of 7 and 10 need 9 and
    // 12 cells, so the second is left out, and so are those after it.
    if (x + len + 2 > s->Size.x) break;
    bool disabled = !TView::CommandEnabled(p->Command);
    uint8_t text, hot;
    if (p == pressed) {
      text = disabled ? csSelDisabled : csSelected;
      hot = disabled ? csSelDisabled : csSelShortcut;
    } else {
      text = disabled ? csDisabled : csNormal;
      hot = disabled ? csDisabled : csShortcut;
    }
    uint16_t colors = static_cast<uint16_t>(s->GetColor(hot) << 8 | s->GetColor(text));
    b.MoveChar(x, ' ', static_cast<uint8_t>(colors), 1);
    b.MoveCStr(x + 1, p->Text, colors);
    b.MoveChar(x + len + 1, ' ', static_cast<uint8_t>(colors), 1);
    x += len + 2;
  }
  // The bar and its blank take two cells, and at least one must remain for the hint.
  if (!hint.empty() && x + 2 < s->Size.x) {
    b.MoveStr(x, "\xB3 ", s->GetColor(uint8_t{csNormal}));
    x += 2;
    b.MoveStr(x, hint.substr(0, static_cast<size_t>(s->Size.x - x)),
              s->GetColor(uint8_t{csNormal}));
  }
  s->WriteLine(0, 0, s->Size.x, 1, b);
}
}  // namespace

void TStatusLine::Draw() { DrawItems(this, KeysOf(Items, extra_), nullptr, hint_); }

TStatusItem* TStatusLine::ItemAt(int x) {
  int i = 0;
  for (TStatusItem* p : KeysOf(Items, extra_)) {
    if (p->Text.empty()) continue;
    // Same width as in DrawItems: a label of 7 covers columns 0 to 8, and the next item starts at
    // 9.
    int k = i + CStrLen(p->Text) + 2;
    if (x >= i && x < k) return p;
    i = k;
  }
  return nullptr;
}

void TStatusLine::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      TStatusItem* t = nullptr;
      TEvent e = event;
      do {
        TPoint p = MakeLocal(e.mouse.where);
        TStatusItem* now = p.y == 0 ? ItemAt(p.x) : nullptr;
        // Redraws only when the mouse crosses to another item; off the line no item is pressed.
        if (now != t) {
          t = now;
          DrawItems(this, KeysOf(Items, extra_), t, hint_);
        }
      } while (MouseEvent(e, evMouseMove));
      // The item under the mouse at release counts, so dragging off the line cancels the click.
      if (t && CommandEnabled(t->Command)) PutEvent(CommandEvent(t->Command));
      ClearEvent(event);
      DrawView();
      break;
    }
    case evKeyDown:
      for (TStatusItem* p : KeysOf(Items, extra_))
        if (p->KeyCode && event.keyDown.keyCode == p->KeyCode && CommandEnabled(p->Command)) {
          // The key event becomes the command in place and is not cleared, so the caller goes on
          // with a command. A disabled command leaves the key as it was.
          event.what = evCommand;
          event.message.command = p->Command;
          event.message.infoPtr = nullptr;
          return;
        }
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

TPalette TStatusLine::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07", 6); }

std::string TStatusLine::Hint(uint16_t) { return {}; }

void TStatusLine::Update(bool force) {
  uint16_t h = Application ? Application->CurrentHelpCtx() : uint16_t{hcNoContext};
  TStatusItem* extra = ExtraKeys();
  // The extra keys are compared by pointer; a list altered in place shows up only with force.
  if (!force && h == CurrentHelpCtx && extra == extra_) return;
  CurrentHelpCtx = h;
  extra_ = extra;
  // Needs the new context stored first, since it searches by CurrentHelpCtx.
  FindItems();
  hint_ = Hint(h);
  DrawView();
}

}  // namespace tv
