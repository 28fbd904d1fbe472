// Help contexts: each selects a hint line (the table of services/hints.cpp,
// keyed by these numbers) and a topic of the help file. One block per module;
// a module to come adds its block in its place.
#pragma once

#include <cstdint>

// --- Shell: the main menu, About, the window list ----------------------------
constexpr uint16_t hcSystemMenu = 118;
constexpr uint16_t hcAbout = 119;
constexpr uint16_t hcCalculatorItem = 121;
constexpr uint16_t hcCalendarItem = 129;
constexpr uint16_t hcDosShellItem = 133;
constexpr uint16_t hcSystemInfoItem = 135;
constexpr uint16_t hcWindowMenu = 137;
constexpr uint16_t hcClose = 138;
constexpr uint16_t hcSizeMove = 139;
constexpr uint16_t hcZoom = 140;
constexpr uint16_t hcNext = 141;
constexpr uint16_t hcCascade = 142;
constexpr uint16_t hcTile = 143;
constexpr uint16_t hcEraseAll = 144;
constexpr uint16_t hcWindowListItem = 145;
constexpr uint16_t hcWindowList = 146;  // the window list dialog
constexpr uint16_t hcExitLogoff = 149;
constexpr uint16_t hcEditPlaceholder = 150;
constexpr uint16_t hcFileMenu = 151;
constexpr uint16_t hcMenuManagerItem = 200;
constexpr uint16_t hcFileManagerItem = 301;
constexpr uint16_t hcUtilitiesMenu = 700;
constexpr uint16_t hcAutoMenu = 701;
constexpr uint16_t hcColorSelect = 702;
constexpr uint16_t hcDatabaseUtils = 710;
constexpr uint16_t hcExportData = 711;
constexpr uint16_t hcTrimTimelog = 713;
constexpr uint16_t hcRepair = 714;
constexpr uint16_t hcEnvironment = 715;
constexpr uint16_t hcFormatDisks = 736;
constexpr uint16_t hcPasswordChange = 746;
constexpr uint16_t hcUpgradeData = 747;
constexpr uint16_t hcDatabaseUpgrade = 748;
constexpr uint16_t hcMenuUpgrade = 749;

// --- Calculator --------------------------------------------------------------
constexpr uint16_t hcCalculator = 122;  // the window

// --- Disk editor -------------------------------------------------------------
constexpr uint16_t hcDiskEditor = 650;  // the window
constexpr uint16_t hcDiskEditMenu = 651;
constexpr uint16_t hcDiskReread = 652;
constexpr uint16_t hcDiskSave = 653;
constexpr uint16_t hcDiskSaveClose = 654;
constexpr uint16_t hcDiskFind = 655;
constexpr uint16_t hcDiskFindAgain = 656;
constexpr uint16_t hcDiskPrint = 657;
constexpr uint16_t hcDiskGoto = 658;
constexpr uint16_t hcDiskGotoBoot = 659;
constexpr uint16_t hcDiskGotoFat = 660;
constexpr uint16_t hcDiskGotoRoot = 661;
constexpr uint16_t hcDiskGotoData = 662;
constexpr uint16_t hcDiskGotoCluster = 663;
constexpr uint16_t hcDiskInfo = 664;
constexpr uint16_t hcDiskMap = 665;
constexpr uint16_t hcDiskOwner = 666;
constexpr uint16_t hcFileMap = 667;

// --- DOS window --------------------------------------------------------------
constexpr uint16_t hcDosWindow = 134;

// --- Databases ---------------------------------------------------------------
constexpr uint16_t hcGenericDbItem = 1033;
constexpr uint16_t hcTimelogDbItem = 1035;
constexpr uint16_t hcUserDbItem = 1037;
constexpr uint16_t hcProjectsDbItem = 1039;

// --- Text editor -------------------------------------------------------------
constexpr uint16_t hcEditorWindow = 500;
constexpr uint16_t hcEditorMenu = 501;
constexpr uint16_t hcEditorSave = 508;
constexpr uint16_t hcEditorSaveClose = 509;
constexpr uint16_t hcEditorSaveAs = 510;
constexpr uint16_t hcEditorCut = 511;
constexpr uint16_t hcEditorCopy = 512;
constexpr uint16_t hcEditorPaste = 513;
constexpr uint16_t hcEditorClear = 514;
constexpr uint16_t hcEditorPrint = 515;
constexpr uint16_t hcEditorRead = 516;
constexpr uint16_t hcEditorWrite = 517;
constexpr uint16_t hcEditorFind = 518;
constexpr uint16_t hcEditorReplace = 519;
constexpr uint16_t hcEditorSearchAgain = 520;

// --- Hex editor --------------------------------------------------------------
constexpr uint16_t hcHexWindow = 600;
constexpr uint16_t hcHexMenu = 601;
constexpr uint16_t hcHexReread = 602;
constexpr uint16_t hcHexSave = 603;
constexpr uint16_t hcHexSaveClose = 604;
constexpr uint16_t hcHexFind = 605;
constexpr uint16_t hcHexFindAgain = 606;
constexpr uint16_t hcHexPrint = 607;

// --- User menus --------------------------------------------------------------
// The hint for 201 and 203 comes from the user menu window when it is asked.
constexpr uint16_t hcUserMenuWindow = 201;
constexpr uint16_t hcUserMenuItem = 203;
constexpr uint16_t hcUserMenuEditMenu = 212;
constexpr uint16_t hcUserMenuOpen = 213;
constexpr uint16_t hcUserMenuSave = 214;
constexpr uint16_t hcUserMenuSaveAs = 215;
constexpr uint16_t hcUserMenuFirst = 216;
constexpr uint16_t hcUserMenuLast = 217;
constexpr uint16_t hcUserMenuCut = 218;
constexpr uint16_t hcUserMenuPaste = 219;
constexpr uint16_t hcUserMenuEdit = 220;
constexpr uint16_t hcUserMenuTitle = 237;
