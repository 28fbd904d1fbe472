// Stream type numbers of the system's own objects in the platform's object
// streams (TAV.TRE, menu files, the stored desktop), each defined here once,
// one block per module. The numbers are part of the stored formats.
#pragma once

#include <cstdint>

// --- Calculator --------------------------------------------------------------
constexpr uint16_t CalcDialogType = 52000;

// --- Calendar (53000 the dialog, 53001 its month grid) ------------------------

// --- DOS window --------------------------------------------------------------
constexpr uint16_t DosWindowType = 55000;

// --- Text editor -------------------------------------------------------------
constexpr uint16_t TextMemoType = 58002;
constexpr uint16_t TextEditorType = 58003;
constexpr uint16_t LineIndicatorType = 58004;

// --- File manager (59000 window, 59001 tree, 59002 its collection, 59003 file
// list, 59004 its collection) -------------------------------------------------

// --- User menus --------------------------------------------------------------
constexpr uint16_t UserMenuWindowType = 61000;
constexpr uint16_t MenuItemListType = 61001;
constexpr uint16_t MenuItemCollectionType = 61002;
