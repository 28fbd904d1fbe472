#pragma once
// Stored field values as the forms and reports show them, and the check of
// typed text against a field's type.
//
// Stored forms read here (little-endian; strings length-prefixed):
// | type              | bytes | meaning                                   |
// |-------------------|-------|-------------------------------------------|
// | 2, 3, 4, 8, 11, 20| 1     | unsigned byte / boolean / character        |
// | 5, 15, 19         | 2     | unsigned 16-bit                           |
// | 9                 | 2     | signed 16-bit                             |
// | 10                | 4     | signed 32-bit                             |
// | 6, 16, 18         | 6     | real (day number / number / seconds)      |
// | 1, 7, 13, 14, 17  | n + 1 | length byte, then the characters          |
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/dates.h"

// Field type codes of the record forms.
enum FieldTypeCode : int {
  ftText = 1,
  ftSmallNumber = 2,
  ftTrueFalse = 3,
  ftCharacter = 4,
  ftRadioButtons = 5,
  ftDate = 6,
  ftCounter = 7,
  ftHexByte = 8,
  ftInteger = 9,
  ftLongInteger = 10,
  ftOnOff = 11,
  ftMemo = 12,
  ftPersonName = 13,
  ftTelephone = 14,
  ftCheckBoxes = 15,
  ftRealNumber = 16,
  ftIdNumber = 17,
  ftTimeOfDay = 18,
  ftWord = 19,
  ftYesNo = 20,
};

// The text of the stored value at value[0..size) for a field of that type,
// width (0 or less: no fixed width) and decimals. A string is read within the
// field: a length byte beyond size - 1 counts as size - 1. A value shorter
// than its type needs shows as width blanks.
std::string FieldToText(const std::uint8_t* value, std::size_t size, int width, int decimals,
                        int type, const DateStyle& style);

// True when text is an acceptable value of the type: a whole number within
// the type's range (2: 0..255, 9: -32768..32767, 10: +-2147483647,
// 19: 0..65535), a date or time that comes back as the same text, a real that
// fits the width with its decimals; other types accept any text. Text that is
// no number is never a valid number.
bool FieldTextValid(const std::string& text, int width, int decimals, int type,
                    const DateStyle& style);

inline std::string FieldToText(const std::uint8_t* value, std::size_t size, int width, int decimals,
                               int type) {
  return FieldToText(value, size, width, decimals, type, ConfiguredDateStyle());
}
inline bool FieldTextValid(const std::string& text, int width, int decimals, int type) {
  return FieldTextValid(text, width, decimals, type, ConfiguredDateStyle());
}
