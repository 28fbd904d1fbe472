// Texts and classes of the record manager's error numbers.
#pragma once
#include <cstdint>
#include <string>

// The text of an error number; "" for 0, "Record manager error N" for a
// number outside the table (an empty box would hide the failure).
std::string FbErrorText(std::uint16_t code);
// Class of the current FbErrorCode: 0 none, 1 expected, 2 retry, 3 rolled
// back, 4 fatal, 99 unknown.
int FbErrorClass();
int FbErrorClassOf(std::uint16_t code);
