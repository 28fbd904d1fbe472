#include "platform/views/program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/bios/keys.h"
#include "platform/views/menu.h"
#include "platform/views/runstate.h"
#include "platform/views/statusline.h"
#include "platform/views/window.h"

namespace tv {

TProgram* Application = nullptr;
TDeskTop* DeskTop = nullptr;
TMenuBar* MenuBar = nullptr;
TStatusLine* StatusLine = nullptr;

namespace {
TEvent pending;

// The cursor belongs to the end of the focused chain; it is placed once
// before each flush, so that redraws of groups on the way cannot lose it.
void PlaceCursor(TProgram* app) {
  TView* v = app;
  while (auto* g = dynamic_cast<TGroup*>(v)) {
    if (!g->Current) break;
    v = g->Current;
  }
  if (run::openMenu || v == app || !(v->State & sfFocused)) {
    Screen().SetCursor({0, 0}, false);
    return;
  }
  v->DrawCursor();
}
}  // namespace

// ---- background and desktop ----

TBackground::TBackground(const TRect& bounds, uint8_t pattern) : TView(bounds), Pattern(pattern) {
  GrowMode = gfGrowHiX | gfGrowHiY;
}

void TBackground::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, Pattern, GetColor(uint8_t{1}), Size.x);
  WriteLine(0, 0, Size.x, Size.y, b);
}

TPalette TBackground::GetPalette() const { return TPalette("\x01", 1); }

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) {
  GrowMode = gfGrowHiX | gfGrowHiY;
  Background = new TBackground(GetExtent(), 0xB0);
  Insert(Background);
}

void TDeskTop::HandleEvent(TEvent& event) {
  TGroup::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext:
      if (Valid(cmReleasedFocus)) {
        // The current window goes behind the others; the next comes forward.
        if (Current && Current != Background) Current->PutInFrontOf(Background);
      }
      ClearEvent(event);
      break;
    case cmPrev:
      if (Valid(cmReleasedFocus)) {
        TView* back = nullptr;
        for (TView* v : Subviews())
          if (v != Background && (v->Options & ofSelectable) && (v->State & sfVisible)) back = v;
        if (back) back->MakeFirst();
      }
      ClearEvent(event);
      break;
    default: break;
  }
}

namespace {

std::vector<TView*> Tileable(TDeskTop* d) {
  std::vector<TView*> out;
  for (TView* v : d->Subviews())
    if (v != d->Background && (v->Options & ofTileable) && (v->State & sfVisible)) out.push_back(v);
  return out;
}

// A window whose size limits keep it larger than the place it was given, or
// that a smaller desktop left sticking out, moves back inside r as far as it
// fits (its top-left corner stays visible when it is larger than r).
void KeepInside(TView* v, const TRect& r) {
  TRect b = v->GetBounds();
  int x = std::max(std::min(b.a.x, r.b.x - b.Width()), r.a.x);
  int y = std::max(std::min(b.a.y, r.b.y - b.Height()), r.a.y);
  if (x != b.a.x || y != b.a.y) v->MoveTo(x, y);
}

}  // namespace

void TDeskTop::ChangeBounds(const TRect& bounds) {
  // Windows keep their size through a resize of the terminal: a larger one
  // leaves them as they are, a smaller one moves them inside and shrinks
  // only what no longer fits. A zoomed window follows the desktop.
  const TRect before = GetExtent();
  std::vector<std::pair<TView*, TRect>> windows;
  for (TView* v : Subviews())
    if (v != Background && (v->GrowMode & gfGrowRel)) windows.emplace_back(v, v->GetBounds());
  TGroup::ChangeBounds(bounds);
  const TRect after = GetExtent();
  for (auto& [v, was] : windows) {
    if (was == before) {
      v->Locate(after);
      continue;
    }
    TPoint min, max;
    v->SizeLimits(min, max);
    TPoint size{std::max(std::min(was.Width(), after.Width()), min.x),
                std::max(std::min(was.Height(), after.Height()), min.y)};
    v->Locate(TRect(was.a, was.a + size));
  }
  for (TView* v : Subviews())
    if (v != Background) KeepInside(v, after);
}

void TDeskTop::Cascade(const TRect& r) {
  std::vector<TView*> views = Tileable(this);
  if (views.empty()) return;
  int n = static_cast<int>(views.size());
  TPoint min, max;
  views.back()->SizeLimits(min, max);
  if (min.x > r.Width() - n + 1 || min.y > r.Height() - n + 1) {
    TileError();
    return;
  }
  // The back-most window at the top left, each one in front a step further in.
  for (int i = n - 1, k = 0; i >= 0; --i, ++k) {
    views[i]->Locate(TRect(r.a.x + k, r.a.y + k, r.b.x, r.b.y));
    KeepInside(views[i], r);
  }
}

void TDeskTop::Tile(const TRect& r) {
  std::vector<TView*> views = Tileable(this);
  if (views.empty()) return;
  int n = static_cast<int>(views.size());
  // Columns and rows close to a square, more rows than columns.
  int cols = 1;
  while ((cols + 1) * (cols + 1) <= n) ++cols;
  int rows = (n + cols - 1) / cols;
  if (r.Width() / cols < 2 || r.Height() / rows < 2) {
    TileError();
    return;
  }
  int i = 0;
  for (int c = 0; c < cols; ++c) {
    int inCol = n / cols + (c >= cols - n % cols ? 1 : 0);
    if (n % cols == 0) inCol = n / cols;
    for (int k = 0; k < inCol && i < n; ++k, ++i) {
      int x1 = r.a.x + r.Width() * c / cols, x2 = r.a.x + r.Width() * (c + 1) / cols;
      int y1 = r.a.y + r.Height() * k / inCol, y2 = r.a.y + r.Height() * (k + 1) / inCol;
      views[i]->Locate(TRect(x1, y1, x2, y2));
      KeepInside(views[i], r);
    }
  }
}

// ---- program ----

TProgram::TProgram() : TGroup(TRect(0, 0, ScreenColumns, MinScreenRows)) {
  Application = this;
  State = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
  Options = 0;
  run::topView = nullptr;
  // A new program starts with every command enabled.
  run::disabledCommands.reset();
  run::commandSetChanged = false;
}

TProgram::~TProgram() {
  // Children first, while the globals still point at them.
  while (!Subviews().empty()) {
    TView* v = Subviews().front();
    Remove(v);
    delete v;
  }
  run::FreeGraveyard();
  DeskTop = nullptr;
  MenuBar = nullptr;
  StatusLine = nullptr;
  if (Application == this) Application = nullptr;
  pending = TEvent{};
}

void TProgram::InitScreen() {
  if (initialised_) return;
  initialised_ = true;
  StartTerminalScreen();
  Screen().CheckResize();
  TRect r(0, 0, Screen().Columns(), Screen().Rows());
  Origin = r.a;
  Size = r.b - r.a;
  DeskTop = InitDeskTop(r);
  if (DeskTop) Insert(DeskTop);
  StatusLine = InitStatusLine(r);
  if (StatusLine) Insert(StatusLine);
  MenuBar = InitMenuBar(r);
  if (MenuBar) Insert(MenuBar);
  if (DeskTop) DeskTop->Select();
  Redraw();
}

TStatusLine* TProgram::InitStatusLine(TRect r) {
  r.a.y = r.b.y - 1;
  return new TStatusLine(
      r,
      NewStatusDef(
          0, 0xFFFF,
          NewStatusKey("~Alt+X~ Exit", kbAltX, cmQuit,
                       NewStatusKey("", kbF10, cmMenu,
                                    NewStatusKey("", kbAltF3, cmClose,
                                                 NewStatusKey("", kbF5, cmZoom,
                                                              NewStatusKey("", kbF6, cmNext)))))));
}

TMenuBar* TProgram::InitMenuBar(TRect r) {
  r.b.y = r.a.y + 1;
  return new TMenuBar(r, NewMenu(nullptr));
}

TDeskTop* TProgram::InitDeskTop(TRect r) {
  r.a.y += 1;
  r.b.y -= 1;
  return new TDeskTop(r);
}

void TProgram::Run() {
  InitScreen();
  try {
    Execute();
  } catch (const TScriptEnd&) {
    // The headless script is used up: the run ends as if the user quit.
  } catch (const std::exception& e) {
    StopScreen();
    std::fprintf(stderr, "Tavora: unexpected error: %s\n", e.what());
    std::exit(1);
  } catch (...) {
    StopScreen();
    std::fprintf(stderr, "Tavora: unexpected error\n");
    std::exit(1);
  }
  run::FreeGraveyard();
}

void TProgram::GetEvent(TEvent& event) {
  if (pending.what == evNothing && !idledBeforeWait_) {
    // The idle work (the command set, the clock, a window kept open) runs
    // before the first wait, so that the first frame is the final one.
    idledBeforeWait_ = true;
    Idle();
  }
  if (pending.what != evNothing) {
    event = pending;
    pending = TEvent{};
  } else {
    if (run::execDepth <= 1) run::FreeGraveyard();
    if (Screen().CheckResize()) {
      ChangeBounds(TRect(0, 0, Screen().Columns(), Screen().Rows()));
      Redraw();
    }
    if (StatusLine) StatusLine->Update(false);
    PlaceCursor(this);
    Screen().Update();
    event = TEvent{};
    uint16_t key;
    if (bios::KeyRingGet(key)) {
      event.what = evKeyDown;
      event.keyDown.keyCode = key;
    } else if (!Screen().Backend() || !Screen().Backend()->PollEvent(event, 100)) {
      event.what = evNothing;
      Idle();
    } else if (Screen().TooSmall() && (event.what & (evKeyboard | evMouse))) {
      // Nothing the user could not see is acted on: the notice says so.
      event.what = evNothing;
    }
  }
  if (event.what == evCommand && !CommandEnabled(event.message.command)) event.what = evNothing;
  if (StatusLine && event.what != evNothing) {
    // Status keys and clicks work in every modal run.
    if (event.what == evKeyDown || (event.what == evMouseDown && FirstThat([&](TView* v) {
                                                                   return v->ContainsMouse(event);
                                                                 }) == StatusLine))
      StatusLine->HandleEvent(event);
  }
}

void TProgram::PutEvent(const TEvent& event) { pending = event; }

bool TakeWaitingKey(TEvent& event) {
  if (pending.what == evKeyDown) {
    event = pending;
    pending = TEvent{};
    return true;
  }
  uint16_t key;
  if (bios::KeyRingGet(key)) {
    event = TEvent{};
    event.what = evKeyDown;
    event.keyDown.keyCode = key;
    return true;
  }
  return Screen().Backend() && Screen().Backend()->PollKeyNow(event);
}

void TProgram::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown) {
    // Alt+1..Alt+9 select the window with that number.
    char c = bios::GetAltChar(event.keyDown.keyCode);
    if (c >= '1' && c <= '9' && DeskTop) {
      TEvent m;
      m.what = evBroadcast;
      m.message.command = cmSelectWindowNum;
      m.message.infoLong = c - '0';
      m.message.infoPtr = nullptr;
      DeskTop->HandleEvent(m);
      if (m.what == evNothing) {
        ClearEvent(event);
        return;
      }
    }
  }
  TGroup::HandleEvent(event);
  if (event.what == evCommand && event.message.command == cmQuit) {
    EndModal(cmQuit);
    ClearEvent(event);
  }
}

void TProgram::Idle() {
  if (StatusLine) StatusLine->Update(false);
  if (run::commandSetChanged) {
    run::commandSetChanged = false;
    Message(this, evBroadcast, cmCommandSetChanged, nullptr);
  }
}

TView* TProgram::ValidView(TView* view) {
  if (!view) return nullptr;
  if (LowMemory()) {
    delete view;
    OutOfMemory();
    return nullptr;
  }
  if (!view->Valid(cmValid)) {
    delete view;
    return nullptr;
  }
  return view;
}

TWindow* TProgram::InsertWindow(TWindow* window) {
  if (!ValidView(window)) return nullptr;
  if (!DeskTop) {
    delete window;
    return nullptr;
  }
  DeskTop->Insert(window);
  return window;
}

uint16_t TProgram::ExecuteDialog(TView* dialog, void* data) {
  if (!ValidView(dialog)) return cmCancel;
  if (data) dialog->SetData(data);
  TGroup* on = DeskTop ? static_cast<TGroup*>(DeskTop) : this;
  uint16_t result = on->ExecView(dialog);
  if (result != cmCancel && data) dialog->GetData(data);
  delete dialog;
  return result;
}

void TProgram::Redraw() {
  Screen().Invalidate();
  DrawView();
}

TPalette TProgram::GetPalette() const { return AppPalette(); }

uint16_t TProgram::GetHelpCtx() { return CurrentHelpCtx(); }

uint16_t TProgram::CurrentHelpCtx() {
  if (run::openMenu) return run::openMenu->GetHelpCtx();
  TView* top = TopView();
  if (top && top != this) return top->GetHelpCtx();
  return TGroup::GetHelpCtx();
}

bool TProgram::CommandEnabled(uint16_t command) { return TView::CommandEnabled(command); }

void TProgram::EnableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) TView::EnableCommand(c);
}

void TProgram::DisableCommands(std::initializer_list<uint16_t> commands) {
  for (uint16_t c : commands) TView::DisableCommand(c);
}

void TProgram::EnableCommand(uint16_t command) { TView::EnableCommand(command); }
void TProgram::DisableCommand(uint16_t command) { TView::DisableCommand(command); }

// ---- application ----

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Suspend() { SuspendScreen(); }

void TApplication::Resume() {
  ResumeScreen();
  if (Screen().CheckResize()) ChangeBounds(TRect(0, 0, Screen().Columns(), Screen().Rows()));
  Redraw();
}

bool EscapeTyped(bool keepOtherKeys) {
  std::vector<uint16_t> keys;
  uint16_t key;
  while (bios::KeyRingGet(key)) keys.push_back(key);
  // A held mouse button keeps giving events: what is waiting is a few.
  TEvent e;
  for (int n = 0; n < 64 && Screen().Backend() && Screen().Backend()->PollEvent(e, 0); ++n)
    if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
  bool esc = false;
  for (uint16_t k : keys) {
    if (k == kbEsc)
      esc = true;
    else if (keepOtherKeys)
      bios::KeyRingPut(k);
  }
  return esc;
}

}  // namespace tv
