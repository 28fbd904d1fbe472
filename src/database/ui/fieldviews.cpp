/*
 * Field views that tie a screen control to a value in the database record, as text, radio buttons,
 * check boxes or a memo. Each view offers an event to AnswerProtocol first, which serves the
 * form's commands through Validate, IsEmpty and SetEmpty, and passes the rest to its base control.
 * A text field holds its value twice, as record bytes in value_ and as typed text in Data; SetData
 * turns bytes into text, and GetData turns text back into bytes only after a change. Edits by the
 * user end in Changed, which tells the owner.
 */
#include "database/ui/fieldviews.h"

#include <algorithm>
#include <cstring>

#include "platform/base/littleendian.h"
#include "platform/bios/beep.h"
#include "platform/views/group.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/msgbox.h"
#include "services/ui/passwordline.h"

using namespace tv;

namespace {

// The text a masked field starts from: blanks in the digit places, "a" in
// the a/p place of a time.
std::string EmptyMaskText(const std::string& mask) {
  // Separators stay in place, so the result is as long as the mask and one position serves for
  // both strings.
  std::string s = mask;
  for (char& c : s) {
    if (c == '#')
      c = ' ';
    else if (c == 'x')
      c = 'a';
  }
  return s;
}

bool IsSlot(char m) { return m == '#' || m == 'x'; }

// The characters a type without mask is typed with (empty: any).
const char* TypedWith(int type) {
  // The comparison is case-sensitive: a small hex digit passes only if TypeKey has raised it
  // first.
  switch (type) {
    case ftSmallNumber:
    case ftInteger:
    case ftLongInteger:
    case ftWord: return "0123456789-+ ";
    case ftRealNumber: return "0123456789-+. ";
    case ftHexByte: return "0123456789ABCDEF";
    case ftTrueFalse: return "TF ";
    case ftYesNo: return "YN ";
    case ftOnOff: return "ONFonf ";
    default: return "";
  }
}

}  // namespace

// A cross-cast between two base classes; the result is null for a view that is no entry field.
EntryField* FieldOf(TView* view) { return dynamic_cast<EntryField*>(view); }

// True means the caller must stop handling the event, which is not the same as the event having
// been cleared.
bool EntryField::AnswerProtocol(TView& self, TEvent& event) {
  if (event.what != evCommand) return false;
  const uint16_t c = event.message.command;
  void* info = event.message.infoPtr;
  switch (c) {
    case cmFieldValidate:
      if (info) *static_cast<bool*>(info) = Validate();
      break;
    case cmFieldRequired: {
      bool ok = !(Descriptor.Flags & ffRequired) || !IsEmpty();
      // Named: the check runs when the record is saved, from any field.
      if (!ok && (Descriptor.Flags & ffLookup))
        MsgBox("Entry is required: %s\n\nF3 lists the choices.", {PlainLabel(Descriptor.Label)},
               mfErrorOK);
      else if (!ok)
        MsgBox("Entry is required: %s", {PlainLabel(Descriptor.Label)}, mfErrorOK);
      if (info) *static_cast<bool*>(info) = ok;
      break;
    }
    // A match, on the view itself or its label, is cleared below, and that tells the sender it was
    // found. Otherwise the event stays uncleared for the sender to see, but true still keeps it
    // from the base control.
    case cmFieldIsView:
      if (info != &self && (info == nullptr || info != Label)) return true;
      break;
    case cmFieldSelectable:
      // A read-only field does not get the bit back, so it stays out of the focus order when the
      // form is opened for entry.
      if (!(Descriptor.Flags & ffReadOnly)) self.Options |= ofSelectable;
      break;
    case cmFieldUnselectable: self.Options &= static_cast<uint16_t>(~ofSelectable); break;
    case cmFieldFlags:
      if (info) *static_cast<uint16_t*>(info) = Descriptor.Flags;
      break;
    case cmFieldDescriptor:
      if (info) *static_cast<const FieldDescriptor**>(info) = &Descriptor;
      break;
    // A null info asks for the plain empty value; a NowPair also allows presets.
    case cmFieldEmpty: SetEmpty(static_cast<const NowPair*>(info)); break;
    default: return false;
  }
  self.ClearEvent(event);
  return true;
}

// ---------------------------------------------------------------- text

// A masked field (a password) takes more than its width, so that a longer
// password is refused when the field is left, never cut unseen.
TextField::TextField(const TRect& bounds, FieldDescriptor d)
    : TInputLine(bounds, (d.Flags & ffMasked) ? std::max<int>(d.Width, PasswordLineRoom) : d.Width),
      EntryField(std::move(d)) {
  mask_ = FieldMask(Descriptor.Type, ConfiguredDateStyle());
  if (Descriptor.Flags & ffMasked) Mask = '*';
  // Makes a focus change ask Valid(cmReleasedFocus) first; without it a bad entry could be left.
  Options |= ofValidate;
  // Must come before SetEmpty, which takes the length of the value from here.
  value_.assign(FieldBytes(Descriptor), 0);
  SetEmpty(nullptr);
}

size_t TextField::DataSize() { return FieldBytes(Descriptor); }

void TextField::SetData(const void* rec) {
  std::memcpy(value_.data(), rec, value_.size());
  std::string text = FieldDisplayText(Descriptor, value_.data(), ConfiguredDateStyle());
  // Masked text keeps its blanks, because MaskKey needs it at the full length of the mask.
  if (mask_.empty()) text = StripTrailing(text);
  SetText(text);
  // Marks the text as agreeing with value_, so GetData returns the bytes unconverted until the
  // text differs.
  shownText_ = Data;
}

// Untouched text sends the original bytes back, so showing a record cannot alter it. The
// conversion works in a separate buffer: text that cannot be stored leaves value_ as it was, and
// the last good value is returned. shownText_ then stays old too, so the next call tries again.
void TextField::GetData(void* rec) {
  if (Data != shownText_) {
    std::vector<std::uint8_t> v(value_.size(), 0);
    const DateStyle style = ConfiguredDateStyle();
    if (StoreFieldText(Descriptor, NormalizeFieldText(Descriptor, Data, style), v.data(), style)) {
      value_ = v;
      shownText_ = Data;
    }
  }
  std::memcpy(rec, value_.data(), value_.size());
}

void TextField::SetEmpty(const NowPair* preset) {
  // Going through SetData keeps bytes, text and shownText_ in step.
  std::vector<std::uint8_t> v(value_.size(), 0);
  SetEmptyValue(Descriptor, v.data(), preset != nullptr, preset ? *preset : NowPair{});
  SetData(v.data());
}

// Judges the stored bytes, not the text on screen. The cast is needed because GetData may bring
// value_ up to date.
bool TextField::IsEmpty() const {
  std::vector<std::uint8_t> v(value_.size(), 0);
  const_cast<TextField*>(this)->GetData(v.data());
  return FieldIsEmpty(Descriptor, v.data(), ConfiguredDateStyle());
}

bool TextField::Validate() {
  if ((Descriptor.Flags & ffMasked) && !PasswordFits(Data, Descriptor.Width)) return false;
  const DateStyle style = ConfiguredDateStyle();
  std::string shaped = NormalizeFieldText(Descriptor, Data, style);
  bool ok = FieldTextAcceptable(Descriptor, shaped, style);
  // A blank lookup field passes here; whether it may stay blank is for cmFieldRequired to decide.
  if (ok && (Descriptor.Flags & ffLookup) && LookupCheck &&
      !StripLeading(StripTrailing(shaped)).empty())
    ok = LookupCheck(shaped);
  if (!ok) {
    MsgBox("Invalid entry", mfErrorOK);
    return false;
  }
  if (mask_.empty()) shaped = StripTrailing(shaped);
  // The normalized form replaces what was typed, and is announced only if it differs.
  if (shaped != Data) {
    SetText(shaped);
    Changed();
  }
  return true;
}

bool TextField::Valid(uint16_t command) {
  if (command == cmReleasedFocus) return Validate();
  return TInputLine::Valid(command);
}

void TextField::Changed() {
  if (Owner) Message(Owner, evBroadcast, cmFieldTextChanged, this);
}

// Only a field without a mask accepts foreign text, and text that is too long is cut, not refused.
bool TextField::TakeText(const std::string& text) {
  if (!mask_.empty()) return false;
  SetText(CutTo(StripLeading(text), Descriptor.Width));
  Changed();
  return true;
}

// Overtypes in place, so Data keeps the length of the mask. With the mask ##:##, a 5 typed at
// position 1 lands there and the cursor goes to 3, past the colon. True means the key was used up;
// false hands it to the input line.
bool TextField::MaskKey(TEvent& event) {
  const uint16_t key = event.keyDown.keyCode;
  const int n = static_cast<int>(mask_.size());
  if (static_cast<int>(Data.size()) != n) Data = EmptyMaskText(mask_);
  // Gives n when no slot follows, which is the position after the last character.
  auto slotAtOrAfter = [&](int p) {
    while (p < n && !IsSlot(mask_[static_cast<size_t>(p)])) ++p;
    return p;
  };
  // Gives -1 when no slot lies before p; callers must test or clamp it.
  auto slotBefore = [&](int p) {
    --p;
    while (p >= 0 && !IsSlot(mask_[static_cast<size_t>(p)])) --p;
    return p;
  };
  auto done = [&](int pos) {
    CurPos = std::clamp(pos, 0, n);
    SelStart = SelEnd = 0;
    FirstPos = 0;
    DrawView();
    ClearEvent(event);
    return true;
  };
  // The whole text is selected, so the next accepted key replaces it instead of changing one slot.
  const bool all = SelStart == 0 && SelEnd >= n;
  switch (key) {
    case kbLeft: return done(std::max(0, slotBefore(CurPos)));
    case kbRight: return done(slotAtOrAfter(slotAtOrAfter(CurPos) + 1));
    case kbHome: return done(slotAtOrAfter(0));
    case kbEnd: return done(n);
    case kbCtrlY:
      Data = EmptyMaskText(mask_);
      Changed();
      return done(slotAtOrAfter(0));
    case kbBack: {
      // With ##:## and the cursor at 3, this steps over the colon to 1, blanks that digit and
      // leaves the cursor there.
      int p = all ? -1 : slotBefore(CurPos);
      if (all)
        Data = EmptyMaskText(mask_);
      else if (p >= 0)
        Data[static_cast<size_t>(p)] = mask_[static_cast<size_t>(p)] == 'x' ? 'a' : ' ';
      Changed();
      return done(all ? slotAtOrAfter(0) : std::max(p, 0));
    }
    case kbDel: {
      if (all) {
        Data = EmptyMaskText(mask_);
      } else {
        // Blanks one slot without pulling the rest left, since the digits belong to fixed places.
        int p = slotAtOrAfter(CurPos);
        if (p < n) Data[static_cast<size_t>(p)] = mask_[static_cast<size_t>(p)] == 'x' ? 'a' : ' ';
      }
      Changed();
      return done(all ? slotAtOrAfter(0) : CurPos);
    }
    default: break;
  }
  const char ch = static_cast<char>(event.keyDown.CharCode());
  // Ctrl-Backspace needs its own test because its character code, 7Fh, is above the blank.
  if (static_cast<unsigned char>(ch) < ' ' || key == kbCtrlBack) return false;
  const char lower = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  const std::size_t x = mask_.find('x');
  const bool digit = ch >= '0' && ch <= '9',
             meridiem = (lower == 'a' || lower == 'p') && x != std::string::npos;
  if (!digit && !meridiem && ch != ' ') {
    bios::Beep();  // refused: a whole value typed over stays
    return done(CurPos);
  }
  // Comes after the refusal above, so a wrong key cannot wipe a selected value.
  if (all) Data = EmptyMaskText(mask_);
  const int from = all ? 0 : CurPos;
  if (digit) {
    // Looks for digit places only, so a digit typed on the x place is refused when no # follows.
    int p = from;
    while (p < n && mask_[static_cast<size_t>(p)] != '#') ++p;
    if (p >= n) {
      bios::Beep();
      return done(CurPos);
    }
    Data[static_cast<size_t>(p)] = ch;
    Changed();
    return done(slotAtOrAfter(p + 1));
  }
  // The letter goes to the x place wherever the cursor stands.
  if (meridiem) {
    Data[x] = lower;
    Changed();
    return done(static_cast<int>(x) + 1);
  }
  if (all) Changed();
  return done(slotAtOrAfter(slotAtOrAfter(from) + 1));  // a blank steps on
}

// True only for a refused key. An accepted one returns false so that the input line inserts it,
// after any change to a capital.
bool TextField::TypeKey(TEvent& event) {
  const uint8_t ch = event.keyDown.CharCode();
  if (ch < ' ' || ch == 0x7F || (event.keyDown.shift & bios::kbAltShift)) return false;
  char c = static_cast<char>(ch);
  if ((TypeFlagsOf(Descriptor.Type) & 0x0008) && c >= 'a' && c <= 'z') {
    c = static_cast<char>(c - 32);
    // The low byte of the key code is the character: 1E61h (a) becomes 1E41h (A), with the scan
    // code kept.
    event.keyDown.keyCode =
        static_cast<uint16_t>((event.keyDown.keyCode & 0xFF00) | static_cast<uint8_t>(c));
  }
  const char* allowed = TypedWith(Descriptor.Type);
  if (*allowed && !std::strchr(allowed, c)) {
    bios::Beep();
    ClearEvent(event);
    return true;
  }
  return false;
}

void TextField::HandleEvent(TEvent& event) {
  if (AnswerProtocol(*this, event)) return;
  if (event.what == evCommand && event.message.command == cmDbLookup && (State & sfFocused) &&
      (Descriptor.Flags & ffLookup) && LookupPick) {
    ClearEvent(event);
    // The pick works on a copy, so a false result leaves the field as it was.
    std::string text = Data;
    if (LookupPick(text)) {
      SetText(text);
      Changed();
    }
    return;
  }
  if (event.what == evCommand && event.message.command == cmCalcExport) {
    if (const auto* text = static_cast<const std::string*>(event.message.infoPtr)) TakeText(*text);
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && (State & sfSelected)) {
    if (!mask_.empty()) {
      if (MaskKey(event)) return;
    } else if (TypeKey(event)) {
      return;
    }
  }
  // Comparing before and after catches any edit the input line makes, whichever key or command
  // caused it.
  const std::string before = Data;
  TInputLine::HandleEvent(event);
  if (Data != before) Changed();
}

// ------------------------------------------------------------- clusters

RadioField::RadioField(const TRect& bounds, FieldDescriptor d, std::vector<std::string> choices)
    : TRadioButtons(bounds, std::move(choices)), EntryField(std::move(d)) {}

void RadioField::HandleEvent(TEvent& event) {
  if (AnswerProtocol(*this, event)) return;
  TRadioButtons::HandleEvent(event);
}

std::string RadioField::Shown() const {
  // A stored value beyond the choices shows as its number: 7 with three choices reads "7".
  return Value < Items.size() ? Items[Value] : std::to_string(Value);
}

void RadioField::SetEmpty(const NowPair*) {
  Value = 0;
  Sel = 0;
  DrawView();
}

CheckField::CheckField(const TRect& bounds, FieldDescriptor d, std::vector<std::string> choices)
    : TCheckBoxes(bounds, std::move(choices)), EntryField(std::move(d)) {}

void CheckField::HandleEvent(TEvent& event) {
  if (AnswerProtocol(*this, event)) return;
  TCheckBoxes::HandleEvent(event);
}

std::string CheckField::Shown() const {
  std::string s;
  // Bit i stands for choice i, so a Value of 5 lists the first and third choices. The limit of 16
  // matches the mask set in SetEmpty.
  for (std::size_t i = 0; i < Items.size() && i < 16; ++i)
    if (Value & (1u << i)) s += (s.empty() ? "" : ", ") + Items[i];
  return s;
}

void CheckField::SetEmpty(const NowPair* preset) {
  // A preset ticks all 16 bits, including those without a box.
  Value = preset && (Descriptor.Flags & ffPreset) ? 0xFFFF : 0;
  DrawView();
}

// ---------------------------------------------------------------- memo

MemoField::MemoField(const TRect& bounds, TScrollBar* vScrollBar, FieldDescriptor d)
    : TTextMemo(bounds, nullptr, vScrollBar, nullptr, d.ValueSize >= 2 ? d.ValueSize - 2u : 0u),
      EntryField(std::move(d)) {}

void MemoField::HandleEvent(TEvent& event) {
  if (AnswerProtocol(*this, event)) return;
  TTextMemo::HandleEvent(event);
}

std::string MemoField::Shown() const {
  // The buffer has the field's full record size because GetData writes in record form, which
  // MemoText then reads.
  std::vector<std::uint8_t> record(FieldBytes(Descriptor), 0);
  const_cast<MemoField*>(this)->GetData(record.data());
  return MemoText(Descriptor, record.data());
}

void MemoField::SetEmpty(const NowPair*) {
  // An all-zero record has a length word of zero, which is an empty text.
  std::vector<std::uint8_t> record(FieldBytes(Descriptor), 0);
  SetData(record.data());
}
