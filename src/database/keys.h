// Key values of fields, the same for inserting, removing and searching keys,
// and the counter of counter fields.
#pragma once
#include <cstdint>
#include <string>

#include "database/fields.h"

// The key of a field's stored value (value[0..FieldBytes)): Width characters.
//   types 5, 12, 15 and the unknown ones: blanks;
//   date and time: value + 1000000 without decimals, right-aligned;
//   integer, long integer, real: the shown text, and when it holds a minus,
//     the minus a blank, the first character code 31 and every later one
//     turned round (digit d to 9 - d, blank to ":", minus to code 31), so
//     that negative values sort before the others and by their value;
//   person name: "LAST FIRST, SUFFIX" ("Mary Ann Jones, Jr." gives
//     "JONES MARY ANN, JR."), upper case, padded;
//   the rest: the shown text in upper case (letters a..z only).
std::string KeyValue(const FieldDescriptor& d, const std::uint8_t* value, const DateStyle& style);
// The person-name rule alone (on the shown text).
std::string PersonNameKey(const std::string& shown, int width);

// The next counter text: leading zeros removed (nothing left counts as
// zero), 999999 becomes 0, plus one, six digits: 000041 -> 000042,
// 999999 -> 000001.
std::string IncrementCounter(const std::string& counter);
