// Entry forms as data: the fields of a form in form order with their
// places, and the record layout a form makes (offsets, RecLen, the key
// table). The views of a form are built from the same table (database/ui),
// so the layout the engine computes is the one the window stores.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "database/fields.h"
#include "fileblock/fileblock.h"

struct FormField {
  const char* Label;  // "" for a field without label
  std::uint8_t Type;
  std::uint16_t Width;
  std::uint16_t Decimals;
  std::uint16_t Flags;
  std::int8_t LabelX;                // column of the label (ignored when above)
  std::int8_t X, Y;                  // the field's place in the form
  std::vector<const char*> Choices;  // the buttons of types 5 and 15
  std::uint16_t Rows = 1;            // a memo's lines on the form
  std::uint16_t BufSize = 0;         // a memo's text room
};

struct FormDesign {
  std::uint16_t Prefix = 4;             // reserved bytes before the first field
  std::int8_t Columns = 76, Rows = 20;  // the form's size
  std::vector<FormField> Fields;
};

// The columns a field's view takes: an input line shows Width characters
// between two blanks; buttons and boxes take their widest text plus 6 per
// column.
int FieldViewWidth(const FormField& f);
int FieldViewHeight(const FormField& f);

struct RecordLayout {
  std::vector<FieldDescriptor> Fields;  // form order
  std::uint16_t Prefix = 4;
  std::uint16_t RecLen = 0;    // the size of the whole form data
  std::vector<int> KeyFields;  // field indexes of the key fields, in index order

  // Index number (1, 2, ...) of a field, 0 when it is no key field.
  int IndexOf(int field) const;
  // The field of index k (1-based), or -1.
  int FieldOfIndex(int k) const;
  // The key table given to FbCreate: KeyLen = Width, duplicates unless unique.
  KeyTable Keys() const;
  // The field whose label reads text (no case, no surrounding blanks), or -1.
  int FieldLabelled(const std::string& text) const;
  const std::uint8_t* ValueIn(const std::vector<std::uint8_t>& record, int field) const {
    return record.data() + Fields[static_cast<std::size_t>(field)].Offset;
  }
  std::uint8_t* ValueIn(std::vector<std::uint8_t>& record, int field) const {
    return record.data() + Fields[static_cast<std::size_t>(field)].Offset;
  }
};

RecordLayout LayoutOf(const FormDesign& form);

// The text of a button field's value (its choice), and of a check-box
// field's (the checked choices, ", " between; "" when none is checked).
std::string ButtonText(const FormField& f, std::uint16_t word);
std::string CheckedBoxesText(const FormField& f, std::uint16_t word);
// What keeps a form within the record manager's limits: RecLen of at least
// 21, key widths of 1..30, number widths that hold their type's range.
// Empty when the form is sound, else the first problem.
std::string FormProblem(const FormDesign& form, bool forDatabase);
