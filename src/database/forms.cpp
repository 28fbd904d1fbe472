/*
 * Turns a form's field table into view sizes, a record layout and readable choice texts. LayoutOf
 * walks the fields once, giving each the offset reached so far and noting the keys in the same
 * order; the lookups of RecordLayout then read what it filled in. FormProblem builds a layout of
 * its own, so it judges the same record length and key list the database would use.
 */
#include "database/forms.h"

#include <algorithm>
#include <cstring>

#include "services/strings.h"

int FieldViewWidth(const FormField& f) {
  if (f.Type == ftRadioButtons || f.Type == ftCheckBoxes) {
    std::size_t widest = 0;
    for (const char* c : f.Choices) widest = std::max(widest, std::strlen(c));
    // Buttons stand side by side in columns of equal width, boxes below one another: three buttons
    // whose widest text has 5 characters take 3 x 11 = 33 columns.
    int columns = f.Type == ftRadioButtons ? static_cast<int>(f.Choices.size()) : 1;
    return columns * (static_cast<int>(widest) + 6);
  }
  if (f.Type == ftMemo)
    return f.Width + 2;  // a blank before it, as input lines have, and its scroll bar
  return f.Width + 2;
}

int FieldViewHeight(const FormField& f) {
  if (f.Type == ftCheckBoxes) return static_cast<int>(f.Choices.size());
  if (f.Type == ftMemo) return f.Rows;
  return 1;
}

int RecordLayout::IndexOf(int field) const {
  for (std::size_t k = 0; k < KeyFields.size(); ++k)
    if (KeyFields[k] == field) return static_cast<int>(k) + 1;
  return 0;
}

int RecordLayout::FieldOfIndex(int k) const {
  return k >= 1 && k <= static_cast<int>(KeyFields.size())
             ? KeyFields[static_cast<std::size_t>(k - 1)]
             : -1;
}

KeyTable RecordLayout::Keys() const {
  KeyTable t{};
  // Slot k describes index k + 1. Keys beyond the table's size are left out here, and FormProblem
  // reports a form with too many.
  for (std::size_t k = 0; k < KeyFields.size() && k < t.size(); ++k) {
    const FieldDescriptor& d = Fields[static_cast<std::size_t>(KeyFields[k])];
    t[k].KeyLen = static_cast<std::uint8_t>(d.Width);
    // Only the unique flag is tested, so a field carrying both key flags refuses duplicates.
    t[k].AllowDups = !(d.Flags & ffUniqueKey);
  }
  return t;
}

int RecordLayout::FieldLabelled(const std::string& text) const {
  // The first match in form order wins when two fields share a label.
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (LabelIs(Fields[i], text)) return static_cast<int>(i);
  return -1;
}

RecordLayout LayoutOf(const FormDesign& form) {
  RecordLayout l;
  l.Prefix = form.Prefix;
  std::size_t at = form.Prefix;
  for (const FormField& f : form.Fields) {
    FieldDescriptor d;
    d.Type = f.Type;
    d.Width = f.Width;
    d.Decimals = f.Decimals;
    // With a prefix of 4, a text field of Width 10 stands at 4 and takes 11 bytes, so the next
    // field starts at 15.
    d.Offset = static_cast<std::uint16_t>(at);
    d.Count = 1;
    if (f.Type == ftRadioButtons || f.Type == ftCheckBoxes) {
      d.ValueSize = 2;
      d.Extra = static_cast<std::uint16_t>(f.Choices.size());
    } else if (f.Type == ftMemo) {
      d.ValueSize = static_cast<std::uint16_t>(f.BufSize + 2);  // the memo's length word and text
      d.Extra = f.Rows;
    }
    d.Flags = static_cast<std::uint16_t>((f.Flags & ~ffTypeBits) | TypeFlagsOf(f.Type));
    d.Label = f.Label;
    // The list's size is the index this field is about to get, so this must run before the
    // push_back below.
    if (d.IsKey()) l.KeyFields.push_back(static_cast<int>(l.Fields.size()));
    // FieldBytes reads Type, Width, Count and ValueSize, which must all be set by now.
    at += FieldBytes(d);
    l.Fields.push_back(d);
  }
  l.RecLen = static_cast<std::uint16_t>(at);
  return l;
}

std::string ButtonText(const FormField& f, std::uint16_t word) {
  // A word without a matching choice is shown as its number rather than read past the list.
  return word < f.Choices.size() ? f.Choices[word] : std::to_string(word);
}

std::string CheckedBoxesText(const FormField& f, std::uint16_t word) {
  std::string s;
  // Bit 0 belongs to the first choice, so a word of 5 lists the first and the third.
  for (std::size_t i = 0; i < f.Choices.size(); ++i)
    if (word & (1u << i)) s += (s.empty() ? "" : ", ") + std::string(f.Choices[i]);
  return s;
}

namespace {
// Characters the widest value of a number type needs.
int NumberWidth(int type) {
  switch (type) {
    case ftSmallNumber: return 3;   // 255
    case ftInteger: return 6;       // -32768
    case ftLongInteger: return 11;  // -2147483647
    case ftWord: return 5;          // 65535
    // Zero means no minimum and switches the width check in FormProblem off for that type.
    default: return 0;
  }
}
}  // namespace

std::string FormProblem(const FormDesign& form, bool forDatabase) {
  // The layout is made before the fields are checked, so LayoutOf must cope with bad designs; an
  // unknown type simply adds no bytes.
  RecordLayout l = LayoutOf(form);
  if (forDatabase && l.RecLen < fb::MinRecLen) return "record length below 21";
  if (l.KeyFields.size() > static_cast<std::size_t>(fb::MaxKeys)) return "more than 100 keys";
  for (std::size_t i = 0; i < form.Fields.size(); ++i) {
    const FormField& f = form.Fields[i];
    const std::string name =
        PlainLabel(f.Label).empty() ? "field " + std::to_string(i + 1) : PlainLabel(f.Label);
    if (f.Type < 1 || f.Type > 20) return name + ": unknown type";
    if ((f.Flags & ffKey) && (f.Width < 1 || f.Width > fb::MaxKeyLen))
      return name + ": key width outside 1..30";
    if ((f.Flags & ffKey) && (f.Flags & ffMasked)) return name + ": a masked field cannot be a key";
    if (NumberWidth(f.Type) && f.Width < NumberWidth(f.Type))
      return name + ": too narrow for its numbers";
    if ((f.Type == ftRadioButtons || f.Type == ftCheckBoxes) &&
        (f.Choices.empty() || f.Choices.size() > 16))
      return name + ": 1 to 16 choices";
    if (f.Type == ftCounter && f.Width != 6) return name + ": a counter has six digits";
    if (f.Type == ftMemo && (f.BufSize == 0 || f.BufSize > 0xFFFD || (f.Flags & ffKey)))
      return name + ": a memo holds 1..65533 bytes and is no key";
  }
  return "";
}
