// Stream type numbers of the system's own objects in the platform's object
// streams (TAV.TRE, menu files, the stored desktop), each defined here once,
// one block per module. The numbers are part of the stored formats.
#pragma once

#include <cstdint>

// --- Calculator --------------------------------------------------------------
constexpr uint16_t CalcDialogType = 52000;

// --- Calendar ----------------------------------------------------------------
constexpr uint16_t CalendarDialogType = 53000;
constexpr uint16_t MonthGridType = 53001;

// --- DOS window --------------------------------------------------------------
constexpr uint16_t DosWindowType = 55000;

// --- Text editor -------------------------------------------------------------
constexpr uint16_t TextMemoType = 58002;
constexpr uint16_t TextEditorType = 58003;
constexpr uint16_t LineIndicatorType = 58004;

// --- File manager: TAV.TRE. 59005 and 59006 are the wide forms of the tree
// and its collection, written only for a tree of more than 65535 nodes. ----
constexpr uint16_t FileManagerType = 59000;
constexpr uint16_t DirTreeType = 59001;
constexpr uint16_t DirCollectionType = 59002;
constexpr uint16_t FileListType = 59003;
constexpr uint16_t FileCollectionType = 59004;
constexpr uint16_t DirTreeWideType = 59005;
constexpr uint16_t DirCollectionWideType = 59006;

// --- User menus --------------------------------------------------------------
constexpr uint16_t UserMenuWindowType = 61000;
constexpr uint16_t MenuItemListType = 61001;
constexpr uint16_t MenuItemCollectionType = 61002;
