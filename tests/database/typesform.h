// A form with a field of every type, for the tests of the field types and
// of what reads whole records (Export Data).
#pragma once

#include "database/kinds.h"

// One field of each type on a row of its own; nothing is a key but the
// text, so that the window can find records.
inline const FormDesign TypesForm{
    4,
    76,
    20,
    {
        {"Text", ftText, 10, 0, ffUniqueKey, 0, 16, 0, {}},
        {"Small", ftSmallNumber, 3, 0, 0, 0, 16, 1, {}},
        {"TrueFalse", ftTrueFalse, 1, 0, 0, 0, 16, 2, {}},
        {"Character", ftCharacter, 1, 0, 0, 0, 16, 3, {}},
        {"Buttons", ftRadioButtons, 0, 0, 0, 0, 16, 4, {"One", "Two", "Three"}},
        {"Date", ftDate, 10, 0, 0, 0, 16, 5, {}},
        {"Counter", ftCounter, 6, 0, 0, 0, 16, 6, {}},
        {"Hex", ftHexByte, 2, 0, 0, 0, 16, 7, {}},
        {"Integer", ftInteger, 6, 0, 0, 0, 16, 8, {}},
        {"Long", ftLongInteger, 11, 0, 0, 0, 16, 9, {}},
        {"OnOff", ftOnOff, 3, 0, 0, 0, 16, 10, {}},
        {"Person", ftPersonName, 20, 0, 0, 0, 16, 11, {}},
        {"Phone", ftTelephone, 14, 0, 0, 0, 16, 12, {}},
        {"Boxes", ftCheckBoxes, 0, 0, 0, 40, 54, 0, {"A", "B", "C"}},
        {"Real", ftRealNumber, 10, 2, 0, 0, 16, 13, {}},
        {"Id", ftIdNumber, 11, 0, 0, 0, 16, 14, {}},
        {"Time", ftTimeOfDay, 10, 0, 0, 0, 16, 15, {}},
        {"Word", ftWord, 5, 0, 0, 0, 16, 16, {}},
        {"YesNo", ftYesNo, 1, 0, 0, 0, 16, 17, {}},
        {"Memo", ftMemo, 40, 0, 0, 0, 16, 18, {}, 2, 100},
    }};
inline const DatabaseKind TypesKind{dkGeneric, "Types", "TYPES", "Types",   "Types Detail",
                                    0,         0,       {},      &TypesForm};
