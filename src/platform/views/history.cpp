/*
 * Keeps a list of recent texts for each numeric id and opens it in a modal window beside an input
 * line. Texts are added when the linked line releases focus, on a record broadcast and just before
 * the window opens; a choice made there is written back to the line. The lists sit in one map for
 * the whole program, so lines with the same id share their entries.
 */
#include <algorithm>
#include <map>

#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"

namespace tv {

namespace {

constexpr size_t kHistoryDepth = 20;

std::map<uint16_t, std::vector<std::string>>& Histories() {
  static std::map<uint16_t, std::vector<std::string>> h;
  return h;
}

// The drop-down list of earlier entries.
class THistoryWindow : public TWindow {
 public:
  THistoryWindow(const TRect& bounds, std::vector<std::string> items)
      : TWindow(bounds, "", wnNoNumber) {
    Flags = wfClose;
    Palette = wpCyanWindow;
    TScrollBar* bar = StandardScrollBar(sbVertical | sbHandleKeyboard);
    TRect r = GetExtent();
    r.Grow(-1, -1);
    List = new TListBox(r, 1, bar);
    Insert(List);
    List->NewList(std::move(items));
  }
  void HandleEvent(TEvent& event) override {
    if ((event.what == evMouseDown && !ContainsMouse(event)) ||
        (event.what == evKeyDown && event.keyDown.keyCode == kbEsc)) {
      EndModal(cmCancel);
      ClearEvent(event);
      return;
    }
    // Enter is taken before the list sees it; the opener reads the choice from the list's Focused
    // after the modal run.
    if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter) {
      EndModal(cmOK);
      ClearEvent(event);
      return;
    }
    TWindow::HandleEvent(event);
    // Space or a double click in the list comes back as this broadcast, sent by SelectItem to its
    // owner.
    if (event.what == evBroadcast && event.message.command == cmListItemSelected &&
        event.message.infoPtr == List) {
      EndModal(cmOK);
      ClearEvent(event);
    }
  }
  TListBox* List;
};

}  // namespace

// The newest text goes first and an equal older one is removed: adding b to a, b, c gives b, a, c.
// Empty text is ignored.
void HistoryAdd(uint16_t id, const std::string& text) {
  if (text.empty()) return;
  auto& list = Histories()[id];
  list.erase(std::remove(list.begin(), list.end(), text), list.end());
  list.insert(list.begin(), text);
  if (list.size() > kHistoryDepth) list.resize(kHistoryDepth);
}

std::vector<std::string> HistoryList(uint16_t id) {
  auto it = Histories().find(id);
  return it == Histories().end() ? std::vector<std::string>{} : it->second;
}

void HistoryClear() { Histories().clear(); }

THistory::THistory(const TRect& bounds, TInputLine* link, uint16_t historyId)
    : TView(bounds), Link(link), HistoryId(historyId) {
  Options |= ofPostProcess;
  EventMask |= evBroadcast;
}

TPalette THistory::GetPalette() const { return TPalette("\x16\x17", 2); }

void THistory::Draw() {
  TDrawBuffer b;
  uint8_t arrow = GetColor(uint8_t{1}), sides = GetColor(uint8_t{2});
  b.MoveChar(0, 0xDE, sides, 1);
  b.MoveChar(1, 0x19, arrow, 1);
  b.MoveChar(2, 0xDD, sides, 1);
  WriteLine(0, 0, std::min(3, Size.x), 1, b);
}

void THistory::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  bool open =
      event.what == evMouseDown || (event.what == evKeyDown && event.keyDown.keyCode == kbDown &&
                                    Link && (Link->State & sfFocused));
  if (open && Link && Owner) {
    ClearEvent(event);
    if (!Link->Focus()) return;
    // Non-empty current text moves to the top, where the list opens, so a plain Enter gives it
    // back.
    HistoryAdd(HistoryId, Link->Data);
    std::vector<std::string> items = HistoryList(HistoryId);
    TRect r = Link->GetBounds();
    r.a.x -= 1;
    r.b.x += 1;
    r.b.y += 7;
    r.a.y -= 1;
    TRect limit = Owner->GetExtent();
    r.Intersect(limit);
    r.b.y -= 1;
    // Leaves room for the frame and one entry: a line on row 18 of a 20-row owner is clipped to
    // rows 17 to 19, so the bottom goes back to 20.
    if (r.Height() < 3) r.b.y = r.a.y + 3;
    auto* w = new THistoryWindow(r, std::move(items));
    uint16_t result = Owner->ExecView(w);
    // Copy the choice before the window is deleted, as the list goes with it.
    std::string chosen = w->List->GetText(w->List->Focused, 255);
    bool any = w->List->Range > 0;
    delete w;
    if (result == cmOK && any) {
      Link->SetText(chosen);
      Link->SelectAll(true);
      Link->DrawView();
    }
    return;
  }
  if (event.what == evBroadcast && Link &&
      ((event.message.command == cmReleasedFocus && event.message.infoPtr == Link) ||
       event.message.command == cmRecordHistory))
    HistoryAdd(HistoryId, Link->Data);
}

}  // namespace tv
