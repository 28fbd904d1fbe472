/*
 * Holds a list of subviews, front first, and passes events, state, drawing and data on to them.
 * Current is the selected subview, and SetCurrent moves the selected and focused bits along with
 * it. Keys and commands pass through three phases, a mouse event goes to the frontmost view hit,
 * and the rest goes to all. ExecView runs a view modally: it changes the selection and the shared
 * state in run, calls Execute, and ModalScope puts everything back.
 */
#include "platform/views/group.h"

#include <algorithm>

#include "platform/views/program.h"
#include "platform/views/runstate.h"

namespace tv {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  Options |= ofSelectable;
  EventMask = 0xFFFF;
}

TGroup::~TGroup() {
  // Leaves the owner first, so that it keeps no pointer to a group being taken apart.
  if (Owner) Owner->Remove(this);
  // Then the subviews, front to back.
  while (!subviews_.empty()) {
    TView* v = subviews_.front();
    // Removing clears the child's Owner, so a child group's destructor does not try to leave this
    // list again.
    Remove(v);
    auto& g = run::graveyard;
    // A view waiting for later deletion is struck off that list, as it is deleted right here.
    g.erase(std::remove(g.begin(), g.end(), v), g.end());
    delete v;
  }
}

void TGroup::Insert(TView* view) { InsertBefore(view, First()); }

void TGroup::InsertBefore(TView* view, TView* target) {
  // A view has one owner at a time; one already inserted must be removed before it can go
  // elsewhere.
  if (!view || view->Owner) return;
  if (view->Options & ofCenterX) view->Origin.x = (Size.x - view->Size.x) / 2;
  if (view->Options & ofCenterY) view->Origin.y = (Size.y - view->Size.y) / 2;
  // A null or unknown target puts the view at the end of the list, behind all others.
  auto it = target ? std::find(subviews_.begin(), subviews_.end(), target) : subviews_.end();
  subviews_.insert(it, view);
  view->Owner = this;
  if (view->State & sfVisible) {
    if (view->Options & ofSelectable) SetCurrent(view, TSelectMode::Normal);
    // A shadow darkens the views behind: they draw again under it.
    if (view->State & sfShadow)
      DrawView();
    else
      view->DrawView();
  }
  view->Awaken();
}

void TGroup::Remove(TView* view) {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  if (it == subviews_.end()) return;
  bool visible = view->State & sfVisible;
  if (Current == view) {
    // Hand the selection to the next selectable view, as a hidden view does.
    TView* next = nullptr;
    // Searched from the front, so the topmost selectable view takes over. This happens while the
    // view is still in the list and has its owner.
    for (TView* v : subviews_)
      if (v != view && (v->Options & ofSelectable) && (v->State & sfVisible)) {
        next = v;
        break;
      }
    SetCurrent(next, TSelectMode::Normal);
  }
  // Looked up again because the state changes in SetCurrent call into views, which may alter the
  // list and make the old iterator invalid.
  it = std::find(subviews_.begin(), subviews_.end(), view);
  subviews_.erase(it);
  view->Owner = nullptr;
  if (visible && Exposed()) DrawView();
}

void TGroup::Destroy(TView* view) {
  if (!view) return;
  if (view->Owner) view->Owner->Remove(view);
  // Deletion is put off, so a view can be destroyed from inside its own handler. The search keeps
  // it from being queued twice.
  if (std::find(run::graveyard.begin(), run::graveyard.end(), view) == run::graveyard.end())
    run::graveyard.push_back(view);
}

TView* TGroup::FirstThat(const std::function<bool(TView*)>& test) const {
  // Walks a copy, so the test may insert or remove views; those removed meanwhile fail the Owner
  // check. That check still reads the view, so a callback must use Destroy and not delete.
  for (TView* v : std::vector<TView*>(subviews_))
    if (v->Owner == this && test(v)) return v;
  return nullptr;
}

void TGroup::ForEach(const std::function<void(TView*)>& action) const {
  for (TView* v : std::vector<TView*>(subviews_))
    if (v->Owner == this) action(v);
}

int TGroup::IndexOf(const TView* view) const {
  auto it = std::find(subviews_.begin(), subviews_.end(), view);
  return it == subviews_.end() ? -1 : static_cast<int>(it - subviews_.begin());
}

uint16_t TGroup::PlaceOf(const TView* view) const {
  const int index = view ? IndexOf(view) : -1;  // front first
  // Places count from 1 at the back, leaving 0 for none: of three views the front one has index 0
  // and place 3. AtPlace is the reverse.
  return index < 0 ? 0 : static_cast<uint16_t>(static_cast<int>(subviews_.size()) - index);
}

TView* TGroup::AtPlace(uint16_t place) const {
  if (place == 0 || place > subviews_.size()) return nullptr;
  return subviews_[subviews_.size() - place];
}

void TGroup::SetCurrent(TView* view, TSelectMode mode) {
  if (Current == view) return;
  TView* old = Current;
  // The old view loses the focus before the selection, and the new one is selected before it is
  // focused, so no view is focused without being selected on the way.
  if (old && (State & sfFocused)) old->SetState(sfFocused, false);
  // Enter leaves the old view marked as selected under a modal one, and Leave therefore does not
  // select it again on the way back.
  if (mode != TSelectMode::Enter && old) old->SetState(sfSelected, false);
  Current = view;
  if (mode != TSelectMode::Leave && view) view->SetState(sfSelected, true);
  if (view && (State & sfFocused)) view->SetState(sfFocused, true);
}

namespace {
// The next selectable view from the current one: towards the back
// (forwards) or the front, wrapping round; nullptr when there is none.
TView* NextSelectable(const TGroup* g, bool forwards) {
  const auto& subs = g->Subviews();
  int n = static_cast<int>(subs.size());
  // Without a current view the start lies just outside the list, so the first step reaches the
  // front or the back view.
  int start = g->Current ? g->IndexOf(g->Current) : (forwards ? -1 : n);
  // Running up to n comes back to the current view last, so callers must expect to get it as the
  // answer.
  for (int k = 1; k <= n; ++k) {
    TView* c = subs[static_cast<size_t>(((start + (forwards ? k : -k)) % n + n) % n)];
    if ((c->State & sfVisible) && !(c->State & sfDisabled) && (c->Options & ofSelectable)) return c;
  }
  return nullptr;
}
}  // namespace

void TGroup::SelectNext(bool forwards) {
  TView* v = NextSelectable(this, forwards);
  if (v && v != Current) v->Select();
}

bool TGroup::FocusNext(bool forwards) {
  TView* v = NextSelectable(this, forwards);
  // Nowhere to go counts as success; only a refused change of focus gives false.
  return !v || v == Current || v->Focus();
}

namespace {

// Puts everything a modal run changed back, also when an exception leaves it.
struct ModalScope {
  TGroup* group;
  TView* view;
  uint16_t options;
  TView* savedTop;
  TView* savedCurrent;
  bool inserted;
  std::bitset<256> savedCommands;
  ~ModalScope() {
    // The former view may have been removed during the run. The pointer is only compared, not
    // followed, before it is known to be in the list. Restoring it ahead of Remove also keeps
    // Remove from choosing another view.
    if (!savedCurrent || group->IndexOf(savedCurrent) >= 0)
      group->SetCurrent(savedCurrent, TSelectMode::Leave);
    if (inserted && view->Owner == group) group->Remove(view);
    view->SetState(sfModal, false);
    view->Options = options;
    run::topView = savedTop;
    // The change flag is raised only when the run really left other commands disabled.
    if (run::disabledCommands != savedCommands) {
      run::disabledCommands = savedCommands;
      run::commandSetChanged = true;
    }
  }
};

}  // namespace

uint16_t TGroup::ExecView(TView* view) {
  if (!view) return cmCancel;
  // Takes its copies before anything below changes them, so this line must stay first.
  ModalScope scope{this, view, view->Options, run::topView, Current, false, run::disabledCommands};
  // Keeps Insert from making the view current in Normal mode, which would deselect the old one;
  // the Enter call below does it instead.
  view->Options &= static_cast<uint16_t>(~ofSelectable);
  view->SetState(sfModal, true);
  if (!view->Owner) {
    Insert(view);
    scope.inserted = true;
  }
  SetCurrent(view, TSelectMode::Enter);
  run::topView = view;
  return view->Execute();
}

uint16_t TGroup::Execute() {
  ++run::execDepth;
  // A destructor counts the depth down, so it is also right after an exception.
  struct Depth {
    ~Depth() { --run::execDepth; }
  } depth;
  // When Valid refuses the end command, the state is cleared and the loop goes on as if nothing
  // had been asked.
  do {
    EndState = 0;
    do {
      TEvent e;
      GetEvent(e);
      HandleEvent(e);
      if (e.what != evNothing) EventError(e);
    } while (EndState == 0);
  } while (!Valid(EndState));
  return EndState;
}

void TGroup::EndModal(uint16_t command) {
  // Execute waits for a nonzero EndState, so a command of 0 would not end the run.
  if (State & sfModal)
    EndState = command;
  else
    TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
  if (Owner) Owner->EventError(event);
}

void TGroup::Draw() {
  // Back to front; clipping keeps each view to the cells it can be seen in.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
    if ((*it)->State & sfVisible) (*it)->Draw();
  if (Current) Current->DrawCursor();
}

void TGroup::Redraw() { DrawView(); }

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  auto deliver = [&](TView* p) {
    // An earlier handler in the same round may have removed this view.
    if (!p || p->Owner != this) return;
    // Disabled views still get broadcasts.
    if ((p->State & sfDisabled) && (event.what & (evMouse | evKeyboard | evCommand))) return;
    switch (Phase) {
      case phPreProcess:
        if (!(p->Options & ofPreProcess)) return;
        break;
      case phPostProcess:
        if (!(p->Options & ofPostProcess)) return;
        break;
      default: break;
    }
    // The type is read anew for each view, so a handler that changes the event also changes who
    // receives it next.
    if (event.what & p->EventMask) p->HandleEvent(event);
  };
  if (event.what & (evKeyboard | evCommand)) {
    // Subviews read Phase through their owner, as TCluster does to accept plain letters only in
    // the last phase; it must be set before each round and put back afterwards.
    Phase = phPreProcess;
    ForEach(deliver);
    Phase = phFocused;
    deliver(Current);
    Phase = phPostProcess;
    ForEach(deliver);
    Phase = phFocused;
  } else {
    Phase = phFocused;
    if (event.what & evMouse) {
      deliver(FirstThat([&](TView* v) { return v->ContainsMouse(event); }));
    } else {
      ForEach(deliver);
    }
  }
}

void TGroup::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  // Active and dragging apply to every subview, while the focus goes down only along the current
  // one.
  if (state & (sfActive | sfDragging)) ForEach([&](TView* v) { v->SetState(state, enable); });
  if ((state & sfFocused) && Current) Current->SetState(sfFocused, enable);
}

void TGroup::ChangeBounds(const TRect& bounds) {
  TPoint delta = (bounds.b - bounds.a) - Size;
  // A pure move leaves the subviews' bounds alone, as they are relative to this group.
  if (delta.x == 0 && delta.y == 0) {
    Origin = bounds.a;
    DrawView();
    return;
  }
  Origin = bounds.a;
  Size = bounds.b - bounds.a;
  ForEach([&](TView* v) {
    TRect r;
    v->CalcBounds(r, delta);
    v->ChangeBounds(r);
  });
  DrawView();
}

bool TGroup::Valid(uint16_t command) {
  if (command == cmReleasedFocus) {
    // Giving up the focus asks only the current view, and only if it wants to validate; other
    // commands need the consent of all.
    if (Current && (Current->Options & ofValidate)) return Current->Valid(command);
    return true;
  }
  return !FirstThat([&](TView* v) { return !v->Valid(command); });
}

uint16_t TGroup::GetHelpCtx() {
  uint16_t h = hcNoContext;
  if (Current) h = Current->GetHelpCtx();
  // The group's own context is used only when the current view has none.
  if (h == hcNoContext) h = TView::GetHelpCtx();
  return h;
}

// Data records follow the views in insertion order (back to front).
size_t TGroup::DataSize() {
  size_t n = 0;
  for (TView* v : subviews_) n += v->DataSize();
  return n;
}

void TGroup::GetData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  // Starts at the back, where the first inserted view lies. An input line of 21 bytes followed by
  // a cluster puts the cluster's word at offset 21.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    (*it)->GetData(p);
    p += (*it)->DataSize();
  }
}

void TGroup::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  // Must walk in the same order as GetData, or each view would read another one's bytes.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    (*it)->SetData(p);
    p += (*it)->DataSize();
  }
}

void TGroup::Awaken() {
  ForEach([](TView* v) { v->Awaken(); });
}

}  // namespace tv
