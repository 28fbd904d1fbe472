/*
 * Builds the dialog controls and moves their values to and from data records. The constructors
 * choose the option bits and event masks by which a TGroup decides what to deliver to each
 * control, and most event and state calls go on to the base class. For the controls with a record,
 * DataSize, GetData and SetData must agree on one layout, because a group places the records of
 * its views one after another.
 */
#include <cstring>

#include "platform/views/controls.h"

namespace tv {

TButton::TButton(const TRect& bounds, std::string title, uint16_t command, uint8_t flags)
    : TView(bounds), Title(std::move(title)), Command(command), Flags(flags),
      AmDefault(flags & bfDefault) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
  // The group tests this mask before delivering, so without the bit the cmDefault broadcast a
  // dialog sends on Enter would not arrive.
  EventMask |= evBroadcast;
}
void TButton::Draw() {}
void TButton::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
void TButton::SetState(uint16_t state, bool enable) { TView::SetState(state, enable); }
TPalette TButton::GetPalette() const { return TPalette("\x0A\x0B\x0C\x0D\x0E\x0E\x0E\x0F", 8); }
void TButton::Press() {}
void TButton::MakeDefault(bool) {}

TStaticText::TStaticText(const TRect& bounds, std::string text)
    : TView(bounds), Text(std::move(text)) {
  // The right edge follows the owner's, so the text area widens with its window.
  GrowMode |= gfGrowHiX;
}
void TStaticText::Draw() {}
TPalette TStaticText::GetPalette() const { return TPalette("\x06", 1); }
// Virtual, so a subclass can work out its text when asked instead of storing it.
std::string TStaticText::GetText() { return Text; }
std::vector<std::string> WrapStaticText(const std::string&, int) { return {}; }

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TStaticText(bounds, std::move(text)), Link(link) {
  // Both phases are requested so that a label can see keys while another view, such as its linked
  // control, has the focus.
  Options |= ofPreProcess | ofPostProcess;
  EventMask |= evBroadcast;
}
void TLabel::Draw() {}
void TLabel::HandleEvent(TEvent& event) { TStaticText::HandleEvent(event); }
TPalette TLabel::GetPalette() const { return TPalette("\x07\x08\x09\x09", 4); }

TInputLine::TInputLine(const TRect& bounds, int maxLen) : TView(bounds), MaxLen(maxLen) {
  State |= sfCursorVis;
  // No pre- or post-process bit: keys reach an input line only while it is the current view of its
  // group.
  Options |= ofSelectable | ofFirstClick;
}
void TInputLine::Draw() {}
void TInputLine::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
void TInputLine::SetState(uint16_t state, bool enable) { TView::SetState(state, enable); }
TPalette TInputLine::GetPalette() const { return TPalette("\x13\x13\x14\x15", 4); }
// The size depends on MaxLen and not on the present text, so the next view's record keeps its
// offset: a MaxLen of 20 takes 21 bytes.
size_t TInputLine::DataSize() { return static_cast<size_t>(MaxLen) + 1; }
// Writes the length and the text only; the bytes behind a shorter text stay as the caller left
// them. With MaxLen 8, "abc" writes 4 bytes and leaves 5. One length byte counts to 255, so this
// layout needs a MaxLen within that.
void TInputLine::GetData(void* rec) {
  auto* p = static_cast<uint8_t*>(rec);
  p[0] = static_cast<uint8_t>(Data.size());
  std::memcpy(p + 1, Data.data(), Data.size());
}
void TInputLine::SetData(const void* rec) {
  auto* p = static_cast<const uint8_t*>(rec);
  // The length byte alone sets the end, so no terminating zero is needed in the record. SetText
  // then applies MaxLen.
  SetText(std::string(reinterpret_cast<const char*>(p + 1), p[0]));
}
void TInputLine::SelectAll(bool) {}
void TInputLine::SetText(std::string text) {
  // Resized only when too long, because resize would fill a shorter text up with zero characters.
  if (static_cast<int>(text.size()) > MaxLen) text.resize(static_cast<size_t>(MaxLen));
  Data = std::move(text);
  // Keeps the cursor within the new text, whatever the length of the old one was.
  CurPos = static_cast<int>(Data.size());
}

TPasswordLine::TPasswordLine(const TRect& bounds, int maxLen, char mask)
    : TInputLine(bounds, maxLen) {
  // Only the display character differs from a plain input line; Data and its record hold the text
  // as entered.
  Mask = mask;
}

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {}
void TScrollBar::Draw() {}
void TScrollBar::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
TPalette TScrollBar::GetPalette() const { return TPalette("\x04\x05\x05", 3); }
void TScrollBar::ScrollDraw() {}
int TScrollBar::ScrollStep(int) { return 0; }
// SetRange, SetStep and SetValue all end here and pass the values they do not change back in, so a
// reaction to a change needs only this one place.
void TScrollBar::SetParams(int value, int min, int max, int pageStep, int arStep) {
  Value = value, Min = min, Max = max, PgStep = pageStep, ArStep = arStep;
}
void TScrollBar::SetRange(int min, int max) { SetParams(Value, min, max, PgStep, ArStep); }
void TScrollBar::SetStep(int pageStep, int arStep) { SetParams(Value, Min, Max, pageStep, arStep); }
void TScrollBar::SetValue(int value) { SetParams(value, Min, Max, PgStep, ArStep); }

// Either scroll bar may be null, as TListBox passes none for the horizontal one; code using them
// must test first.
TListViewer::TListViewer(const TRect& bounds, int numCols, TScrollBar* h, TScrollBar* v)
    : TView(bounds), HScrollBar(h), VScrollBar(v), NumCols(numCols) {
  Options |= ofSelectable | ofFirstClick;
  EventMask |= evBroadcast;
}
void TListViewer::Draw() {}
void TListViewer::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
void TListViewer::SetState(uint16_t state, bool enable) { TView::SetState(state, enable); }
TPalette TListViewer::GetPalette() const { return TPalette("\x1A\x1A\x1B\x1C\x1D", 5); }
void TListViewer::ChangeBounds(const TRect& bounds) { TView::ChangeBounds(bounds); }
void TListViewer::FocusItem(int item) { Focused = item; }
std::string TListViewer::GetText(int, int) { return {}; }
// Single selection: the focused item is the selected one. A list with several selected items
// overrides this together with SelectItem.
bool TListViewer::IsSelected(int item) { return item == Focused; }
void TListViewer::SelectItem(int) {}
void TListViewer::SetRange(int range) { Range = range; }
// Goes through the virtual FocusItem, so an override there sees these calls too.
void TListViewer::FocusItemNum(int item) { FocusItem(item); }

TListBox::TListBox(const TRect& bounds, int numCols, TScrollBar* v)
    : TListViewer(bounds, numCols, nullptr, v) {}
std::string TListBox::GetText(int item, int) {
  // An index outside the list gives an empty text, which lets a caller ask for rows past the last
  // item.
  return item >= 0 && item < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(item)] : "";
}
void TListBox::NewList(std::vector<std::string> items) {
  Items = std::move(items);
  // The range is taken after the move, from the vector the box now holds.
  SetRange(static_cast<int>(Items.size()));
}
size_t TListBox::DataSize() { return sizeof(TListBoxRec); }
void TListBox::GetData(void* rec) {
  auto* r = static_cast<TListBoxRec*>(rec);
  // Lends a pointer to the box's own list instead of a copy: it is valid only while the box lives,
  // and its contents change with NewList.
  r->items = &Items;
  r->selection = Focused;
}
void TListBox::SetData(const void* rec) {
  auto* r = static_cast<const TListBoxRec*>(rec);
  // A null list keeps the present items and changes only the focus. The items are copied into the
  // argument before the old list is replaced, so a record filled by GetData of this same box can
  // be passed back.
  if (r->items) NewList(*r->items);
  FocusItem(r->selection);
}

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), Items(std::move(items)) {
  Options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
}
void TCluster::Draw() {}
void TCluster::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
void TCluster::SetState(uint16_t state, bool enable) { TView::SetState(state, enable); }
TPalette TCluster::GetPalette() const { return TPalette("\x10\x11\x12\x12\x1F", 5); }
size_t TCluster::DataSize() { return sizeof(uint16_t); }
// Copied bytewise because the record may start at an odd address, for example right after a
// 21-byte input line in a group's data.
void TCluster::GetData(void* rec) { std::memcpy(rec, &Value, sizeof Value); }
void TCluster::SetData(const void* rec) { std::memcpy(&Value, rec, sizeof Value); }
void TCluster::DrawBox(const char*, char) {}
void TCheckBoxes::Draw() {}
bool TCheckBoxes::Mark(int item) { return Value & (1u << item); }
// Exclusive or flips one bit and keeps the others: with Value 5, pressing item 2 leaves 1.
void TCheckBoxes::Press(int item) { Value ^= static_cast<uint16_t>(1u << item); }
void TRadioButtons::Draw() {}
bool TRadioButtons::Mark(int item) { return item == Value; }
void TRadioButtons::Press(int item) { Value = static_cast<uint16_t>(item); }
void TRadioButtons::MovedTo(int item) { Value = static_cast<uint16_t>(item); }
void TRadioButtons::SetData(const void* rec) {
  TCluster::SetData(rec);
  Sel = Value;
}

THistory::THistory(const TRect& bounds, TInputLine* link, uint16_t id)
    : TView(bounds), Link(link), HistoryId(id) {
  // Keys are offered to the history icon only after the focused view has had them.
  Options |= ofPostProcess;
  EventMask |= evBroadcast;
}
void THistory::Draw() {}
void THistory::HandleEvent(TEvent& event) { TView::HandleEvent(event); }
TPalette THistory::GetPalette() const { return TPalette("\x16\x17", 2); }
void HistoryAdd(uint16_t, const std::string&) {}
std::vector<std::string> HistoryList(uint16_t) { return {}; }
void HistoryClear() {}

}  // namespace tv
