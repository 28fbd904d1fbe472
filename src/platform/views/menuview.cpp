/*
 * Runs pull-down menus as nested modal loops and paints the bar and boxes they use. Opening a
 * submenu creates a box and calls its loop recursively; the Outcome that comes back tells the
 * caller whether to stay, move along the bar or unwind further. An event meant for an outer menu
 * is put back, so that the outer loop reads it again. The highlighted item lives in each view's
 * Current, which drawing, help context and the loops share. Mouse hits are found through
 * GetItemRect, so its layout must agree with Draw.
 */
#include <algorithm>

#include "platform/bios/keys.h"
#include "platform/views/menu.h"
#include "platform/views/program.h"
#include "platform/views/runstate.h"
#include "platform/views/statusline.h"

namespace tv {

namespace {

// Menu colours (entries of the menu palette).
enum : uint8_t {
  cmNormal = 1,
  cmDisabled = 2,
  cmShortcut = 3,
  cmSelected = 4,
  cmSelDisabled = 5,
  cmSelShortcut = 6
};

bool IsSeparator(const TMenuItem* item) { return item->Name.empty(); }

// Command 0 is exempt from the command set, so an item without a command is disabled by its own
// flag alone.
bool IsDisabled(const TMenuItem* item) {
  return item->Disabled || (item->Command != 0 && !TView::CommandEnabled(item->Command));
}

bool Selectable(const TMenuItem* item) { return !IsSeparator(item) && !IsDisabled(item); }

TMenuItem* FirstSelectable(TMenu* menu) {
  for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next)
    if (Selectable(p)) return p;
  return nullptr;
}

// The selectable item after (or before) `from`, wrapping round.
TMenuItem* Step(TMenu* menu, TMenuItem* from, bool forwards) {
  // The list is followed through Next, so a vector gives the index access needed to go backwards.
  std::vector<TMenuItem*> items;
  for (TMenuItem* p = menu->Items; p; p = p->Next) items.push_back(p);
  if (items.empty()) return nullptr;
  auto it = std::find(items.begin(), items.end(), from);
  int n = static_cast<int>(items.size());
  // When `from` is null or not in the list, the start lies just outside it, so the first probe is
  // index 0 going forwards or n - 1 going backwards.
  int start = it == items.end() ? (forwards ? -1 : n) : static_cast<int>(it - items.begin());
  for (int k = 1; k <= n; ++k) {
    // The second + n keeps a negative remainder in range: with n = 4, start 0, backwards and k =
    // 1, -1 becomes 3. At k = n the probe is `from` itself.
    int i = ((start + (forwards ? k : -k)) % n + n) % n;
    if (Selectable(items[static_cast<size_t>(i)])) return items[static_cast<size_t>(i)];
  }
  return from;
}

TMenuItem* LastSelectable(TMenu* menu) {
  TMenuItem* last = nullptr;
  for (TMenuItem* p = menu->Items; p; p = p->Next)
    if (Selectable(p)) last = p;
  return last;
}

// How a menu loop ended. NextEntry and PrevEntry pass through every enclosing box until the bar
// acts on them; Elsewhere means the event was put back for an outer menu; CloseOne returns to the
// parent alone.
enum class Action { Chosen, CloseOne, CloseAll, NextEntry, PrevEntry, Elsewhere };

struct Outcome {
  Action action;
  // Stays 0 unless the action is Chosen.
  uint16_t command = 0;
};

// Null when there is no application and the view has no owner; OpenSub then runs the box without
// inserting it.
TGroup* MenuHost(TView* v) {
  if (Application) return Application;
  TGroup* g = v->Owner;
  while (g && g->Owner) g = g->Owner;
  return g;
}

// A running menu is the modal view (TopView) and gives the help context;
// both are put back also on unwinding.
struct OpenMenuScope {
  TView* savedMenu;
  TView* savedTop;
  // Each nested box saves the pair set by its parent, so unwinding restores them level by level.
  // While openMenu is set, the program hides the cursor and takes the help context from that menu.
  explicit OpenMenuScope(TView* v) : savedMenu(run::openMenu), savedTop(run::topView) {
    run::openMenu = v;
    run::topView = v;
  }
  ~OpenMenuScope() {
    run::openMenu = savedMenu;
    run::topView = savedTop;
  }
};

// The status line shows the hint of the highlighted item.
void ShowHelp() {
  if (StatusLine) StatusLine->Update(false);
}

// The character a key selects an item by: its Alt letter, or the plain
// character.
char KeyLetter(const TEvent& e) {
  char c = bios::GetAltChar(e.keyDown.keyCode);
  if (c) return c;
  uint8_t ch = e.keyDown.CharCode();
  // Space and control characters give 0, which the callers treat as no letter.
  return ch > ' ' ? static_cast<char>(ch) : 0;
}

// Which menu view of the chain ending at `inner` is under the mouse.
TMenuView* ChainAt(TMenuView* inner, TPoint where) {
  // The walk starts at the innermost box, so where a box overlaps its parent the box gets the
  // mouse.
  for (TMenuView* v = inner; v; v = v->ParentMenu)
    if (v->MouseInView(where)) return v;
  return nullptr;
}

Outcome RunBox(TMenuView* box);

// The menu a chain of boxes hangs from (the bar, or a lone box).
TMenuView* OutermostMenu(TMenuView* v) {
  while (v->ParentMenu) v = v->ParentMenu;
  return v;
}

// Opens the submenu of `item` below/beside `parent` and runs it.
Outcome OpenSub(TMenuView* parent, TMenuItem* item) {
  TRect r = parent->GetItemRect(item);
  TPoint origin = parent->MakeGlobal(r.a);
  TGroup* host = MenuHost(parent);
  TPoint screen = host ? host->Size : TPoint{Screen().Columns(), Screen().Rows()};
  // Below a bar the box starts in the entry's own column, one row down. Below another box it is
  // also shifted two columns right, so the parent's left edge stays in sight.
  if (dynamic_cast<TMenuBar*>(parent))
    origin = {origin.x, origin.y + 1};
  else
    origin = {origin.x + 2, origin.y + 1};
  TRect bounds = MenuBoxBounds(item->SubMenu, origin, screen);
  TMenuView* box = parent->NewSubView(bounds, item->SubMenu, parent);
  if (host) {
    // The bounds were worked out in screen coordinates, while an inserted view is placed relative
    // to its host.
    bounds.Move(-host->Origin.x, -host->Origin.y);
    box->Locate(bounds);
    host->Insert(box);
  }
  Outcome o;
  // The box belongs to this function, so an exception must delete it too, or it would stay in the
  // host's view list.
  try {
    o = RunBox(box);
  } catch (...) {
    delete box;
    throw;
  }
  delete box;  // unlinks itself and redraws what it covered
  return o;
}

// Runs one box until it yields an Outcome. Creating and deleting the box is left to the caller,
// and box->Menu must be set.
Outcome RunBox(TMenuView* box) {
  OpenMenuScope scope(box);
  TMenu* menu = box->Menu;
  // Current is null when nothing can be selected; the loop still runs, so that the box can be
  // closed.
  box->Current = menu->Default && Selectable(menu->Default) ? menu->Default : FirstSelectable(menu);
  // Set by a press this box has read itself. A drag begun on the bar is recognised by
  // e.mouse.buttons instead.
  bool mouseHeld = false;
  for (;;) {
    box->DrawView();
    ShowHelp();
    TEvent e;
    box->GetEvent(e);
    TMenuItem* pick = nullptr;  // item to act on (choose or open)
    switch (e.what) {
      case evKeyDown: {
        uint16_t key = e.keyDown.keyCode;
        if (key == kbUp) {
          box->Current = Step(menu, box->Current, false);
        } else if (key == kbDown) {
          box->Current = Step(menu, box->Current, true);
        } else if (key == kbHome || key == kbPgUp) {
          box->Current = FirstSelectable(menu);
        } else if (key == kbEnd || key == kbPgDn) {
          box->Current = LastSelectable(menu);
        } else if (key == kbEnter) {
          pick = box->Current;
        } else if (key == kbRight) {
          if (box->Current && box->Current->SubMenu)
            pick = box->Current;
          else
            return {Action::NextEntry};
        } else if (key == kbLeft) {
          // Left closes just this box when its parent is another box. Directly under the bar it
          // asks for the previous entry.
          if (box->ParentMenu && !dynamic_cast<TMenuBar*>(box->ParentMenu))
            return {Action::CloseOne};
          return {Action::PrevEntry};
        } else if (key == kbEsc) {
          return {Action::CloseOne};
        } else if (key == kbF10) {
          return {Action::CloseAll};
        } else {
          // An Alt+letter names an entry of the bar, a plain letter one of
          // this box.
          char alt = bios::GetAltChar(key);
          // For a lone box the outermost menu is the box itself, so Alt+letter then picks from it
          // directly.
          TMenuView* target = alt ? OutermostMenu(box) : box;
          char c = KeyLetter(e);
          TMenuItem* item = c ? target->FindItem(c) : nullptr;
          if (item && target == box) {
            box->Current = item;
            pick = item;
          } else if (item) {
            // Each box further out reads the event again and passes it on in the same way until
            // the outermost menu handles it.
            box->PutEvent(e);
            return {Action::Elsewhere};
          } else if (TMenuItem* hot = OutermostMenu(box)->HotKey(key)) {
            // A hot key of any item (Alt+X) works while a menu is open.
            return {Action::Chosen, hot->Command};
          }
        }
        break;
      }
      case evMouseDown:
      case evMouseMove:
      case evMouseAuto:
      case evMouseUp: {
        TMenuView* at = ChainAt(box, e.mouse.where);
        if (e.what == evMouseDown) mouseHeld = true;
        if (at == box) {
          TPoint p = box->MakeLocal(e.mouse.where);
          TMenuItem* under = nullptr;
          for (TMenuItem* q = menu->Items; q; q = q->Next)
            if (box->GetItemRect(q).Contains(p)) under = q;
          if (under && Selectable(under)) {
            if (e.what != evMouseMove || mouseHeld || e.mouse.buttons) box->Current = under;
            // A press opens a submenu at once but only highlights a plain item; that one is chosen
            // on release, so the user can still drag away.
            if (e.what == evMouseUp || (e.what == evMouseDown && under->SubMenu)) pick = under;
          }
          if (e.what == evMouseUp) mouseHeld = false;
        } else if (at) {
          // A release over an outer menu is ignored, so the click that opened this box from the
          // bar does not close it again.
          if (e.what == evMouseDown || (mouseHeld && e.what != evMouseUp)) {
            box->PutEvent(e);
            return {Action::Elsewhere};
          }
        } else if (e.what == evMouseDown) {
          return {Action::CloseAll};
        } else if (e.what == evMouseUp && mouseHeld) {
          mouseHeld = false;
        }
        break;
      }
      case evCommand:
        // A command from elsewhere (a status line key) closes the menus and
        // is handled once they are gone; F10 just closes them.
        if (e.message.command != cmMenu) box->PutEvent(e);
        return {Action::CloseAll};
      default: break;
    }
    // Enter hands over Current unchecked, and it may be null.
    if (!pick || !Selectable(pick)) continue;
    if (!pick->SubMenu) return {Action::Chosen, pick->Command};
    // Current may have changed since the last drawing; the parent must show the new highlight
    // while the child runs.
    box->DrawView();
    Outcome o = OpenSub(box, pick);
    switch (o.action) {
      case Action::CloseOne: break;   // back in this box
      case Action::Elsewhere: break;  // the child put back an event for this box or one further out
      // Chosen, CloseAll, NextEntry and PrevEntry end this box as well.
      default: return o;
    }
  }
}

// `open` tells whether an entry with a submenu shows its box without further input. The result is
// either Chosen or CloseAll. Current is left on the last entry, and the callers read and clear it.
Outcome RunBar(TMenuBar* bar, TMenuItem* start, bool open) {
  OpenMenuScope scope(bar);
  TMenu* menu = bar->Menu;
  bar->Current = start && Selectable(start) ? start : FirstSelectable(menu);
  // From here on Current is never null: Step returns a selectable item or the one it was given.
  if (!bar->Current) return {Action::CloseAll};
  for (;;) {
    bar->DrawView();
    if (open && bar->Current && bar->Current->SubMenu) {
      Outcome o = OpenSub(bar, bar->Current);
      switch (o.action) {
        case Action::Chosen:
        case Action::CloseAll: return o;
        case Action::CloseOne: open = false; break;
        // `open` stays true, so the neighbour's box opens on the next round. A neighbour without a
        // submenu waits for input, and moving on from it opens boxes again.
        case Action::NextEntry: bar->Current = Step(menu, bar->Current, true); break;
        case Action::PrevEntry: bar->Current = Step(menu, bar->Current, false); break;
        case Action::Elsewhere: open = false; break;
      }
      // After Elsewhere an event is waiting, so control goes on to GetEvent; `open` is already
      // false, so the old box does not reappear.
      if (o.action != Action::Elsewhere) continue;
    }
    ShowHelp();
    TEvent e;
    bar->GetEvent(e);
    switch (e.what) {
      case evKeyDown: {
        uint16_t key = e.keyDown.keyCode;
        if (key == kbLeft) {
          bar->Current = Step(menu, bar->Current, false);
        } else if (key == kbRight) {
          bar->Current = Step(menu, bar->Current, true);
        } else if (key == kbDown || key == kbEnter) {
          if (bar->Current->SubMenu)
            open = true;
          else if (key == kbEnter)
            return {Action::Chosen, bar->Current->Command};
        } else if (key == kbEsc || key == kbF10) {
          return {Action::CloseAll};
        } else {
          char c = KeyLetter(e);
          if (TMenuItem* item = c ? bar->FindItem(c) : nullptr) {
            bar->Current = item;
            if (!item->SubMenu) return {Action::Chosen, item->Command};
            open = true;
          } else if (TMenuItem* hot = bar->HotKey(key)) {
            return {Action::Chosen, hot->Command};
          }
        }
        break;
      }
      case evMouseDown:
      case evMouseUp:
      case evMouseMove: {
        if (!bar->MouseInView(e.mouse.where)) {
          if (e.what == evMouseDown) return {Action::CloseAll};
          break;
        }
        TPoint p = bar->MakeLocal(e.mouse.where);
        TMenuItem* under = nullptr;
        for (TMenuItem* q = menu->Items; q; q = q->Next)
          if (bar->GetItemRect(q).Contains(p)) under = q;
        if (!under || !Selectable(under)) {
          // A press on the empty part of the bar ends the menu, while one on a disabled entry is
          // ignored.
          if (e.what == evMouseDown && !under) return {Action::CloseAll};
          break;
        }
        if (e.what == evMouseMove && !e.mouse.buttons) break;
        bar->Current = under;
        if (under->SubMenu) {
          if (e.what != evMouseUp) open = true;
        } else if (e.what == evMouseUp) {
          return {Action::Chosen, under->Command};
        }
        break;
      }
      case evCommand:
        if (e.message.command != cmMenu) bar->PutEvent(e);
        return {Action::CloseAll};
      default: break;
    }
  }
}

}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TView(bounds), ParentMenu(parent), Menu(menu) {
  // Needed to receive cmCommandSetChanged, on which the bar redraws its disabled entries.
  EventMask |= evBroadcast;
}

uint16_t TMenuView::Execute() {
  Outcome o;
  if (auto* bar = dynamic_cast<TMenuBar*>(this))
    o = RunBar(bar, Menu ? Menu->Default : nullptr, false);
  else
    o = RunBox(this);
  // Read before Current is cleared: the bar stores it as Default, so the next Execute starts at
  // the entry used last.
  TMenuItem* last = Current;
  Current = nullptr;
  DrawView();
  if (last && Menu && dynamic_cast<TMenuBar*>(this)) Menu->Default = last;
  return o.action == Action::Chosen ? o.command : 0;
}

TMenuItem* TMenuView::FindItem(char ch) {
  if (!Menu || !ch) return nullptr;
  // Only a to z are folded, 'f' (102) to 'F' (70); other characters are compared as they are.
  char up = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  for (TMenuItem* p = Menu->Items; p; p = p->Next)
    if (!IsSeparator(p) && !IsDisabled(p) && tv::HotKey(p->Name) == up) return p;
  return nullptr;
}

namespace {
// Searches depth first in list order, and the first enabled match wins. A disabled submenu hides
// all its items, and a key code of 0 matches nothing.
TMenuItem* FindHotKey(TMenu* menu, uint16_t keyCode) {
  for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
    if (IsSeparator(p)) continue;
    if (p->SubMenu) {
      if (!IsDisabled(p))
        if (TMenuItem* q = FindHotKey(p->SubMenu, keyCode)) return q;
    } else if (p->KeyCode && p->KeyCode == keyCode && !IsDisabled(p)) {
      return p;
    }
  }
  return nullptr;
}
}  // namespace

TMenuItem* TMenuView::HotKey(uint16_t keyCode) { return FindHotKey(Menu, keyCode); }

TRect TMenuView::GetItemRect(TMenuItem*) { return TRect(); }

TMenuView* TMenuView::NewSubView(const TRect& bounds, TMenu* menu, TMenuView* parent) {
  return new TMenuBox(bounds, menu, parent);
}

void TMenuView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (!Menu) return;
  auto* bar = dynamic_cast<TMenuBar*>(this);
  if (!bar) return;
  // Clears the event even when the command is 0 or disabled, then queues the command as a new
  // event, so it is handled after the menu has closed.
  auto post = [&](uint16_t command) {
    ClearEvent(event);
    if (command && CommandEnabled(command)) PutEvent(CommandEvent(command));
  };
  switch (event.what) {
    case evMouseDown: {
      TPoint p = MakeLocal(event.mouse.where);
      TMenuItem* under = nullptr;
      for (TMenuItem* q = Menu->Items; q; q = q->Next)
        if (GetItemRect(q).Contains(p)) under = q;
      if (!under || !Selectable(under)) {
        ClearEvent(event);
        break;
      }
      Outcome o = RunBar(bar, under, true);
      Current = nullptr;
      DrawView();
      post(o.action == Action::Chosen ? o.command : 0);
      break;
    }
    case evKeyDown: {
      uint16_t key = event.keyDown.keyCode;
      if (key == kbF10) {
        post(Execute());
        break;
      }
      if (char c = bios::GetAltChar(key)) {
        if (TMenuItem* item = FindItem(c)) {
          if (!item->SubMenu) {
            post(item->Command);
          } else {
            Outcome o = RunBar(bar, item, true);
            Current = nullptr;
            DrawView();
            post(o.action == Action::Chosen ? o.command : 0);
          }
          break;
        }
      }
      // Alt keys that match no bar entry get here too, so Alt+X can be a hot key. A key without a
      // match leaves the event uncleared.
      if (TMenuItem* item = HotKey(key)) post(item->Command);
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) post(Execute());
      break;
    case evBroadcast:
      if (event.message.command == cmCommandSetChanged) DrawView();
      break;
    default: break;
  }
}

// A box with nothing highlighted takes the context of the item it was opened from, further out in
// the chain.
uint16_t TMenuView::GetHelpCtx() {
  for (TMenuView* v = this; v; v = v->ParentMenu)
    if (v->Current) return v->Current->HelpCtx;
  return HelpCtx;
}

// Maps the six menu colours to entries 2 to 7 of the application palette: cmSelected (4) reads
// entry 5, by default 0x20.
TPalette TMenuView::GetPalette() const { return TPalette("\x02\x03\x04\x05\x06\x07", 6); }

// ---- bar ----

TMenuBar::TMenuBar(const TRect& bounds, TMenu* menu) : TMenuView(bounds, menu, nullptr) {
  GrowMode = gfGrowHiX;
  Options |= ofPreProcess;
}

// The bar owns the menu it was given, so nobody else may dispose of it.
TMenuBar::~TMenuBar() { DisposeMenu(Menu); }

namespace {
// Packs the shortcut attribute in the high byte and the text attribute in the low one, by default
// 0x7470 for a normal item. Casting to uint8_t keeps the text attribute.
uint16_t ItemColors(const TView* v, const TMenuItem* item, bool current) {
  bool disabled = IsDisabled(item);
  uint8_t text, hot;
  if (current) {
    text = disabled ? cmSelDisabled : cmSelected;
    hot = disabled ? cmSelDisabled : cmSelShortcut;
  } else {
    text = disabled ? cmDisabled : cmNormal;
    hot = disabled ? cmDisabled : cmShortcut;
  }
  return static_cast<uint16_t>(v->GetColor(hot) << 8 | v->GetColor(text));
}
}  // namespace

void TMenuBar::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, ' ', GetColor(uint8_t{cmNormal}), Size.x);
  int x = 1;
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    if (IsSeparator(p)) continue;
    int len = CStrLen(p->Name);
    // The last entry may lose its trailing blank but no text: with width 80, x = 75 and len = 4,
    // 81 > 81 is false and the name fills columns 76 to 79.
    if (x + len + 2 > Size.x + 1) break;
    uint16_t colors = ItemColors(this, p, p == Current);
    b.MoveChar(x, ' ', static_cast<uint8_t>(colors), 1);
    b.MoveCStr(x + 1, p->Name, colors);
    b.MoveChar(x + len + 1, ' ', static_cast<uint8_t>(colors), 1);
    x += len + 2;
  }
  WriteLine(0, 0, Size.x, 1, b);
}

// Repeats Draw's layout: start at column 1, two blanks per entry, separators skipped. Names of 4
// and 5 characters give columns 1 to 6 and 7 to 13.
TRect TMenuBar::GetItemRect(TMenuItem* item) {
  int x = 1;
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next) {
    if (IsSeparator(p)) continue;
    int len = CStrLen(p->Name) + 2;
    if (p == item) return TRect(x, 0, x + len, 1);
    x += len;
  }
  return TRect();
}

// ---- box ----

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu, TMenuView* parent)
    : TMenuView(bounds, menu, parent) {
  State |= sfShadow;
}

void TMenuBox::Draw() {
  uint8_t cFrame = GetColor(uint8_t{cmNormal});
  TDrawBuffer b;
  auto frameLine = [&](uint8_t l, uint8_t m, uint8_t r) {
    b.MoveChar(0, m, cFrame, Size.x);
    b.PutChar(0, l);
    b.PutChar(Size.x - 1, r);
  };
  frameLine(0xDA, 0xC4, 0xBF);
  WriteLine(0, 0, Size.x, 1, b);
  int y = 1;
  // The last row is kept for the frame, so items that do not fit a shortened box are not drawn.
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p && y < Size.y - 1; p = p->Next, ++y) {
    if (IsSeparator(p)) {
      frameLine(0xC3, 0xC4, 0xB4);
    } else {
      uint16_t colors = ItemColors(this, p, p == Current);
      frameLine(0xB3, ' ', 0xB3);
      b.MoveChar(1, ' ', static_cast<uint8_t>(colors), Size.x - 2);
      b.MoveCStr(2, p->Name, colors);
      if (p->SubMenu) {
        b.PutChar(Size.x - 3, 0x10);
      } else if (!p->Param.empty()) {
        // Right-aligned with one blank before the frame: width 20 and 5 characters start at column
        // 13 and end at 17.
        b.MoveStr(Size.x - 2 - static_cast<int>(p->Param.size()), p->Param,
                  static_cast<uint8_t>(colors));
      }
    }
    WriteLine(0, y, Size.x, 1, b);
  }
  frameLine(0xC0, 0xC4, 0xD9);
  WriteLine(0, Size.y - 1, Size.x, 1, b);
}

// Separators take a row here, unlike on the bar, so the mouse can hit one and callers must check
// Selectable.
TRect TMenuBox::GetItemRect(TMenuItem* item) {
  int y = 1;
  for (TMenuItem* p = Menu ? Menu->Items : nullptr; p; p = p->Next, ++y)
    if (p == item) return TRect(1, y, Size.x - 1, y + 1);
  return TRect();
}

TRect MenuBoxBounds(const TMenu* menu, TPoint origin, TPoint screen) {
  int w = 10, h = 2;
  for (TMenuItem* p = menu ? menu->Items : nullptr; p; p = p->Next) {
    int l = CStrLen(p->Name);
    if (p->SubMenu)
      l += 3;
    else if (!p->Param.empty())
      l += 3 + static_cast<int>(p->Param.size());
    // The name "Open" with the parameter "F3" gives l = 4 + 3 + 2 = 9 and a width of 15.
    w = std::max(w, l + 6);
    ++h;
  }
  TRect r(origin.x, origin.y, origin.x + w, origin.y + h);
  // The left edge is corrected last, so it wins when the box is wider than the screen. With 80
  // columns, x = 70 and w = 15, the box moves to 65.
  if (r.b.x > screen.x) r.Move(screen.x - r.b.x, 0);
  if (r.a.x < 0) r.Move(-r.a.x, 0);
  if (r.b.y > screen.y) {
    r.Move(0, screen.y - r.b.y);
    // A box taller than the screen is cut to its height: 30 rows on 25 first move to -5, then the
    // top is set to 0.
    if (r.a.y < 0) r.a.y = 0;
  }
  return r;
}

}  // namespace tv
