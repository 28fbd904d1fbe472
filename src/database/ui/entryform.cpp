/*
 * Builds an entry form from a design table, then handles data, focus and scrolling for the views
 * it made. Fields, the design and Layout.Fields are matched by index alone, so the three must keep
 * the same order. Record data passes straight between the caller's buffer and each view at that
 * field's offset, while checks and other field commands go out through ToEveryField. Scrolling
 * slides the whole group up inside its owner, to a row of -Scroll.
 */
#include "database/ui/entryform.h"

#include <algorithm>
#include <cstring>

#include "database/kinds.h"
#include "platform/views/controls.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"

using namespace tv;

namespace {

// The name of the category a lookup field holds, beside the field.
class CategoryNameText : public TView {
 public:
  CategoryNameText(const TRect& r, TextField* field) : TView(r), field_(field) {
    // Broadcasts are not in a view's default mask; without this the name would not follow the
    // typing.
    EventMask |= evBroadcast;
  }
  void Draw() override {
    uint8_t color = GetColor(uint8_t{1});
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, Size.x);
    b.MoveStr(0, CutTo(CategoryName(field_->Shown()), Size.x), color);
    WriteLine(0, 0, Size.x, 1, b);
  }
  void HandleEvent(TEvent& event) override {
    TView::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFieldTextChanged &&
        event.message.infoPtr == field_)
      DrawView();
  }
  TPalette GetPalette() const override { return TPalette("\x06", 1); }

 private:
  TextField* field_;
};

// The form's own cells: what no field or label covers.
class FormBackground : public TView {
 public:
  explicit FormBackground(const TRect& r) : TView(r) {}
  void Draw() override {
    TDrawBuffer b;
    b.MoveChar(0, ' ', GetColor(uint8_t{1}), Size.x);
    WriteLine(0, 0, Size.x, Size.y, b);
  }
  TPalette GetPalette() const override { return TPalette("\x06", 1); }
};

// The lookup of a category code: one of the table's codes.
bool IsCategory(const std::string& text) { return !CategoryName(text).empty(); }

}  // namespace

// Picks a category from the table; the code goes into text. Defined with
// the lookup dialogs.
bool PickCategory(std::string& text);

EntryForm::EntryForm(const FormDesign& design, const RecordLayout& layout)
    : TGroup(TRect(0, 0, design.Columns, design.Rows)), Layout(layout) {
  EventMask |= evBroadcast;
  // Goes in first so that it lies behind the views inserted later.
  Insert(new FormBackground(GetExtent()));
  for (std::size_t i = 0; i < design.Fields.size(); ++i) {
    const FormField& f = design.Fields[i];
    // The layout needs at least as many fields as the design, and it is held by reference, so it
    // must outlive the form.
    const FieldDescriptor& d = layout.Fields[i];
    TRect r(f.X, f.Y, f.X + FieldViewWidth(f), f.Y + FieldViewHeight(f));
    TView* view = nullptr;
    std::vector<std::string> choices(f.Choices.begin(), f.Choices.end());
    if (f.Type == ftMemo) {
      // At X 10 and width 40 the text gets columns 11 to 48 and the bar column 49.
      auto* bar = new TScrollBar(TRect(r.b.x - 1, r.a.y, r.b.x, r.b.y));
      Insert(bar);
      view = new MemoField(TRect(r.a.x + 1, r.a.y, r.b.x - 1, r.b.y), bar, d);
    } else if (f.Type == ftRadioButtons) {
      view = new RadioField(r, d, choices);
    } else if (f.Type == ftCheckBoxes) {
      view = new CheckField(r, d, choices);
    } else {
      auto* text = new TextField(r, d);
      if (d.Flags & ffLookup) {
        text->LookupCheck = IsCategory;
        text->LookupPick = PickCategory;
        // One column is left blank, and the name is cut at the form's edge: with r.b.x 60 in a
        // 78-column form it gets columns 61 to 77.
        int x = r.b.x + 1;
        if (x < design.Columns)
          Insert(new CategoryNameText(TRect(x, f.Y, std::min<int>(x + 20, design.Columns), f.Y + 1),
                                      text));
      }
      view = text;
    }
    Insert(view);
    Fields.push_back(view);
    if (*f.Label) {
      const int len = static_cast<int>(std::strlen(f.Label));
      // A label beside its field stops at f.X, so it cannot cover the field however long its text
      // is.
      TRect lr = (f.Flags & ffLabelAbove)
                     ? TRect(f.X, f.Y - 1, f.X + len + 2, f.Y)
                     : TRect(f.LabelX, f.Y, std::min<int>(f.X, f.LabelX + len + 2), f.Y + 1);
      auto* label = new TLabel(lr, f.Label, view);
      Insert(label);
      FieldOf(view)->Label = label;
    }
  }
}

void EntryForm::GetData(void* rec) {
  auto* p = static_cast<std::uint8_t*>(rec);
  for (std::size_t i = 0; i < Fields.size(); ++i) Fields[i]->GetData(p + Layout.Fields[i].Offset);
}

void EntryForm::SetData(const void* rec) {
  const auto* p = static_cast<const std::uint8_t*>(rec);
  for (std::size_t i = 0; i < Fields.size(); ++i) Fields[i]->SetData(p + Layout.Fields[i].Offset);
  // A text field's SetData does not call Changed, so this redraw is what renews the category
  // names.
  DrawView();
}

// For the two checks each field answers into ok, the caller's info is ignored, and the loop stops
// at the first refusal, so later fields are not asked. A field that does not answer counts as
// passed.
int EntryForm::ToEveryField(std::uint16_t command, void* info) {
  for (std::size_t i = 0; i < Fields.size(); ++i) {
    bool ok = true;
    Message(Fields[i], evCommand, command,
            (command == cmFieldValidate || command == cmFieldRequired) ? &ok : info);
    if (!ok) return static_cast<int>(i);
  }
  return -1;
}

int EntryForm::FocusedField() const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i] == Current && (Current->State & sfSelected)) return static_cast<int>(i);
  return -1;
}

void EntryForm::FocusField(int index) {
  if (index < 0 || index >= static_cast<int>(Fields.size())) return;
  TView* v = Fields[static_cast<std::size_t>(index)];
  if (!(v->Options & ofSelectable)) return;
  SetCurrent(v, TSelectMode::Normal);
  ScrollTo(v);
}

void EntryForm::FocusFirst() {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (Fields[i]->Options & ofSelectable) {
      FocusField(static_cast<int>(i));
      return;
    }
}

// The form keeps its full height; the owner is the opening it is seen through.
int EntryForm::VisibleRows() const { return Owner ? Owner->Size.y : Size.y; }

// Scrolls no further than needed. With 10 visible rows, Scroll 0 and a field on rows 14 and 15,
// bottom is 16 and the scroll becomes 6. Origins are form coordinates, so scrolling does not
// change them.
void EntryForm::ScrollTo(TView* v) {
  if (!v) return;
  int top = v->Origin.y, bottom = v->Origin.y + v->Size.y;
  if (EntryField* f = FieldOf(v); f && f->Label && f->Label->Origin.y < top)
    top = f->Label->Origin.y;
  int scroll = Scroll;
  if (top < scroll) scroll = top;
  if (bottom > scroll + VisibleRows()) scroll = bottom - VisibleRows();
  scroll = std::clamp(scroll, 0, std::max(0, Size.y - VisibleRows()));
  if (scroll != Scroll) {
    Scroll = scroll;
    MoveTo(Origin.x, -Scroll);
  }
}

void EntryForm::PageBy(int direction) {
  int visible = VisibleRows();
  int scroll = std::clamp(Scroll + direction * visible, 0, std::max(0, Size.y - visible));
  // The first (PgUp) or last (PgDn) field in view after the move.
  TView* pick = nullptr;
  for (TView* f : Fields) {
    if (!(f->Options & ofSelectable) || f->Origin.y < scroll ||
        f->Origin.y + f->Size.y > scroll + visible)
      continue;
    // On a tie PgUp keeps the earlier field of the top row and PgDn takes the later one of the
    // bottom row.
    if (!pick || (direction < 0 ? f->Origin.y < pick->Origin.y : f->Origin.y >= pick->Origin.y))
      pick = f;
  }
  // Focus comes before the scroll, so a refusal leaves the form where it was.
  if (pick && pick != Current && !pick->Focus()) return;  // the field left refused
  if (scroll != Scroll) {
    Scroll = scroll;
    MoveTo(Origin.x, -Scroll);
  }
}

// Scrolls even after a refused move, which brings the field that kept the focus back into view.
bool EntryForm::MoveFocus(bool backwards) {
  bool moved = FocusNext(backwards);
  if (Current) ScrollTo(Current);
  return moved;
}

void EntryForm::HandleEvent(TEvent& event) {
  // The focused field gets the key first; only what it leaves uncleared moves the focus or pages.
  TGroup::HandleEvent(event);
  if (event.what == evKeyDown) {
    switch (event.keyDown.keyCode) {
      case kbTab:
      case kbEnter:
      case kbDown:
        if (FocusedField() < 0) return;
        MoveFocus(false);
        break;
      case kbShiftTab:
      case kbUp:
        if (FocusedField() < 0) return;
        MoveFocus(true);
        break;
      case kbPgUp: PageBy(-1); break;
      case kbPgDn: PageBy(+1); break;
      default: return;
    }
    ClearEvent(event);
  } else if (event.what == evCommand &&
             (event.message.command == cmFormPageUp || event.message.command == cmFormPageDown)) {
    PageBy(event.message.command == cmFormPageUp ? -1 : +1);
    ClearEvent(event);
  } else if (event.what == evBroadcast && event.message.command == cmReleasedFocus) {
    EntryField* f = FieldOf(static_cast<TView*>(event.message.infoPtr));
    if (f && (f->Descriptor.Flags & ffElapsed) && ElapsedFieldLeft) ElapsedFieldLeft();
  }
}
