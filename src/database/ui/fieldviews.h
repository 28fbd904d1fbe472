// The entry fields of the forms: an input line for every type typed as
// text (with the type's mask, letters and digits), radio buttons (type 5)
// and check boxes (type 15). Each carries its FieldDescriptor and answers
// the field protocol (57200-57211) for itself:
//
//   57200 validate (info bool*: false when refused, after "Invalid entry")
//   57201 required check (info bool*, "Entry is required: <label>")
//   57202 answered when info is the field or its label
//   57203 / 57204 selectable unless read-only / unselectable
//   57209 the flag word (info uint16_t*)      57210 the descriptor (info const FieldDescriptor**)
//   57211 the empty value (info const NowPair*: the new-record presets, or nullptr)
//
// A field's data record is its stored value (FieldBytes of its descriptor).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/fields.h"
#include "editor/memo.h"
#include "platform/views/controls.h"

// What every entry field has besides its view.
class EntryField {
 public:
  explicit EntryField(FieldDescriptor d) : Descriptor(std::move(d)) {}
  virtual ~EntryField() = default;
  FieldDescriptor Descriptor;
  tv::TLabel* Label = nullptr;
  // The field's value as its text shows it now.
  virtual std::string Shown() const = 0;
  // Puts text from outside (the calculator's result) into the field when
  // its type takes text; false otherwise.
  virtual bool TakeText(const std::string&) { return false; }
  // Handles the protocol; true when the command was one of it.
  bool AnswerProtocol(tv::TView& self, tv::TEvent& event);

 protected:
  virtual bool Validate() { return true; }
  virtual void SetEmpty(const NowPair* preset) = 0;
  virtual bool IsEmpty() const = 0;
};

// The field protocol from outside: the field view of a view, or nullptr.
EntryField* FieldOf(tv::TView* view);

class TextField : public tv::TInputLine, public EntryField {
 public:
  TextField(const tv::TRect& bounds, FieldDescriptor d);
  void HandleEvent(tv::TEvent& event) override;
  bool Valid(uint16_t command) override;
  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  std::string Shown() const override { return Data; }
  bool TakeText(const std::string& text) override;

  // What the field does with Lookup Data (229) and its lookup check (flag
  // 1000h): given the text, true to accept; the pick list sets the text.
  std::function<bool(const std::string&)> LookupCheck;
  std::function<bool(std::string&)> LookupPick;

 protected:
  bool Validate() override;
  void SetEmpty(const NowPair* preset) override;
  bool IsEmpty() const override;

 private:
  bool TypeKey(tv::TEvent& event);
  bool MaskKey(tv::TEvent& event);
  void Changed();
  std::string mask_;
  std::vector<std::uint8_t> value_;  // as last set or taken
  std::string shownText_;            // the text value_ shows
};

class RadioField : public tv::TRadioButtons, public EntryField {
 public:
  RadioField(const tv::TRect& bounds, FieldDescriptor d, std::vector<std::string> choices);
  void HandleEvent(tv::TEvent& event) override;
  std::string Shown() const override;

 protected:
  void SetEmpty(const NowPair* preset) override;
  bool IsEmpty() const override { return false; }
};

class CheckField : public tv::TCheckBoxes, public EntryField {
 public:
  CheckField(const tv::TRect& bounds, FieldDescriptor d, std::vector<std::string> choices);
  void HandleEvent(tv::TEvent& event) override;
  std::string Shown() const override;

 protected:
  void SetEmpty(const NowPair* preset) override;
  bool IsEmpty() const override { return false; }
};

// A memo (type 12): the text editor's memo field, its record the length
// word and the text.
class MemoField : public TTextMemo, public EntryField {
 public:
  MemoField(const tv::TRect& bounds, tv::TScrollBar* vScrollBar, FieldDescriptor d);
  void HandleEvent(tv::TEvent& event) override;
  std::string Shown() const override;

 protected:
  void SetEmpty(const NowPair* preset) override;
  bool IsEmpty() const override { return BufLen == 0; }
};
