// The fields of the record forms: the descriptor every entry field carries,
// its flags, the 20 field types with their stored sizes, masks and empty
// values, and the conversions between a stored value and the text a field
// shows and takes.
//
// A record of a database is the data of its form: a 4-byte reserved prefix
// (0 in a live record, the freed-slot link in a deleted one), then every
// field's values in form order, each field taking Count x the size of one
// value of its type:
//
// | type | field                 | one value                      | empty value     |
// |------|-----------------------|--------------------------------|-----------------|
// | 1    | text                  | string[Width]                  | ""              |
// | 2    | small number          | unsigned byte                  | 0               |
// | 3    | true/false ("T")      | byte, 0 = false                | false           |
// | 4    | single character      | byte                           | blank           |
// | 5    | choice among buttons  | ValueSize (2): the button word | first choice    |
// | 6    | date                  | real: day number               | blank date      |
// | 7    | counter ("######")    | string[Width], digits          | "000000"        |
// | 8    | hexadecimal byte      | unsigned byte                  | 0               |
// | 9    | integer               | signed 16-bit                  | 0               |
// | 10   | long integer          | signed 32-bit                  | 0               |
// | 11   | byte ("On"/"Off")     | unsigned byte                  | 0 (Off)         |
// | 12   | memo                  | ValueSize: length word, text   | zero bytes      |
// | 13   | person name           | string[Width]                  | ""              |
// | 14   | telephone number      | string[Width], with the mask   | "(   )    -    " |
// | 15   | check boxes           | ValueSize (2): the box bits    | none checked    |
// | 16   | real number           | real, rounded to Decimals      | 0               |
// | 17   | identification number | string[Width], with the mask   | "   -  -    "   |
// | 18   | time of day           | real: seconds since midnight   | blank time      |
// | 19   | unsigned integer      | unsigned 16-bit                | 0               |
// | 20   | yes/no ("Y")          | byte, 0 = no                   | no              |
//
// Reals are the 6-byte reals of services/real6.h; the blank date and time is
// the real -1000000. Type 19 is unsigned (0..65535), as the field texts read
// and check it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/dates.h"
#include "services/fieldtext.h"

// FieldFlags.
enum : std::uint16_t {
  ffUniqueKey = 0x0001,   // indexed, values unique
  ffDupKey = 0x0002,      // indexed, equal values allowed
  ffReadOnly = 0x0004,    // never selectable
  ffTypeBits = 0x0118,    // 0008h, 0010h, 0100h: set by the field from its type
  ffRequired = 0x0020,    // "Entry is required"
  ffMasked = 0x0040,      // shown as one "*" per character
  ffLabelAbove = 0x0200,  // the label stands above the field
  ffElapsed = 0x0800,     // leaving it recalculates a Timelog record's hours
  ffLookup = 0x1000,      // a non-empty value must pass the lookup check
  ffPreset = 0x2000,      // new records: boxes checked, date and time now
  ffKey = ffUniqueKey | ffDupKey,
};

// What every entry field carries. The label view belongs to the field's view;
// the descriptor keeps the label's text, which the engine needs.
struct FieldDescriptor {
  std::uint8_t Type = 0;
  std::uint16_t Width = 0;      // characters shown and entered; also the key width
  std::uint16_t Decimals = 0;   // decimal places of number fields
  std::uint16_t Offset = 0;     // of the field's data in the record
  std::uint16_t Count = 1;      // values (1 for a plain field)
  std::uint16_t ValueSize = 0;  // size of one value where the type needs it (5, 12, 15)
  std::uint16_t Extra = 0;      // field-specific: the number of choices of 5 and 15
  std::uint16_t Flags = 0;
  std::string Label;  // "~P~rogram"; compared without tildes, case and blanks

  bool IsKey() const { return (Flags & ffKey) != 0; }
};

// The bits a field sets for itself according to its type (0108h for 3, 8
// and 20, 0110h for 18, 0100h for 2, 6, 7, 9, 10, 14, 16, 17, 19).
std::uint16_t TypeFlagsOf(int type);
// Size of one value, and of the whole field (Count values).
std::size_t ValueBytes(const FieldDescriptor& d);
std::size_t FieldBytes(const FieldDescriptor& d);
// The input mask ("##/##/####"): "#" a digit, "x" the a/p of a time, the
// other characters fixed. Empty for types without one.
std::string FieldMask(int type, const DateStyle& style);

// Writes the field's empty value at value[0..FieldBytes). With preset,
// check boxes are all checked and dates and times get `now`.
void SetEmptyValue(const FieldDescriptor& d, std::uint8_t* value, bool preset, const NowPair& now);

// The text the field shows for its stored value (Width wide; masked fields
// one "*" per character when masked is true).
std::string FieldDisplayText(const FieldDescriptor& d, const std::uint8_t* value,
                             const DateStyle& style, bool masked = false);
// A typed text in the form the field shows it: numbers right-aligned, a
// date's or time's parts put in their places (" 5/01/1992" from "5/1/1992"),
// hexadecimal digits and the T/Y letters in upper case. Texts that cannot
// be put in shape come back unchanged (and then fail FieldTextAcceptable).
std::string NormalizeFieldText(const FieldDescriptor& d, const std::string& text,
                               const DateStyle& style);
// The field's own check of a normalized text ("Invalid entry" when false):
// the field-text rules, and for the types whose text the rules accept
// whatever it is, the letters and digits the type is entered with.
bool FieldTextAcceptable(const FieldDescriptor& d, const std::string& text, const DateStyle& style);
// Stores a text the field accepted; false (value unchanged) otherwise.
bool StoreFieldText(const FieldDescriptor& d, const std::string& text, std::uint8_t* value,
                    const DateStyle& style);
// True when the value is the field's empty value (for the required check).
bool FieldIsEmpty(const FieldDescriptor& d, const std::uint8_t* value, const DateStyle& style);
// The text of a memo's value: its length word (cut to the room) and the text
// behind it, as the editor's memo field stores it.
std::string MemoText(const FieldDescriptor& d, const std::uint8_t* value);

// The label text without tildes and surrounding blanks.
std::string PlainLabel(const std::string& label);
// Label comparison as the system does it: without case and surrounding blanks.
bool LabelIs(const FieldDescriptor& d, const std::string& text);
