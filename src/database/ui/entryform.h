// The entry form: a group of labels and entry fields built from a form
// table, whose data record is the database record (each field's value at
// its offset). Enter acts as Tab; Up and Down move to the previous and next
// field where the field does not use them; PgUp and PgDn (57206, 57207)
// scroll the form by its visible height. A field is validated before the
// focus leaves it (the fields check themselves when asked to let go).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "database/forms.h"
#include "database/ui/fieldviews.h"
#include "platform/views/group.h"

class EntryForm : public tv::TGroup {
 public:
  EntryForm(const FormDesign& design, const RecordLayout& layout);

  const RecordLayout& Layout;
  std::vector<tv::TView*> Fields;  // form order

  size_t DataSize() override { return Layout.RecLen; }
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  void HandleEvent(tv::TEvent& event) override;

  // Sends a field-protocol command to every field; for 57200 and 57201 the
  // index of the first field that refused, else -1.
  int ToEveryField(std::uint16_t command, void* info = nullptr);
  // The index of the field that has the focus, or -1.
  int FocusedField() const;
  EntryField* Field(int index) const { return FieldOf(Fields[static_cast<std::size_t>(index)]); }
  // Focuses a field and scrolls it into view (no check of the field left).
  void FocusField(int index);
  void FocusFirst();
  // Shows the field (and its label) in the visible part.
  void ScrollTo(tv::TView* view);
  void PageBy(int direction);
  int Scroll = 0;

  // Called after the focus left a field with flag 0800h.
  std::function<void()> ElapsedFieldLeft;
  // The field whose label reads text, or -1.
  int FieldLabelled(const std::string& text) const { return Layout.FieldLabelled(text); }

 private:
  int VisibleRows() const;
  bool MoveFocus(bool backwards);
};
