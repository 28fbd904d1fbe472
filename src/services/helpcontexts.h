// Help contexts: each selects a hint line (the table of services/hints.cpp,
// keyed by these numbers) and a topic of the help file. One block per module;
// a module to come adds its block in its place.
#pragma once

#include <cstdint>

// --- Shell: the main menu, About, the window list ----------------------------
constexpr uint16_t hcSystemMenu = 118;
// The menu item and the box it opens have a context each, so each can have its own hint and help
// topic.
constexpr uint16_t hcAbout = 119;
constexpr uint16_t hcAboutWindow = 120;  // the About box, its Print button
// The item only; the calculator's window is 122 in the block below. The calendar is split the same
// way, 129 for the item and 130 for the window.
constexpr uint16_t hcCalculatorItem = 121;
constexpr uint16_t hcCalendarItem = 129;
constexpr uint16_t hcDosShellItem = 133;
constexpr uint16_t hcSystemInfoItem = 135;
constexpr uint16_t hcSystemInfo = 136;  // the window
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
constexpr uint16_t hcClockItem = 147;
constexpr uint16_t hcClockDialog = 148;  // the set date/time dialog
constexpr uint16_t hcExitLogoff = 149;
constexpr uint16_t hcEditPlaceholder = 150;
constexpr uint16_t hcFileMenu = 151;
constexpr uint16_t hcLoginUser = 152;  // the log-in's lines
constexpr uint16_t hcLoginPassword = 153;
constexpr uint16_t hcLoginProject = 154;
constexpr uint16_t hcMessageBox = 155;  // every message box (no hint of its own)
// Only 201 and 203 get their hint from the user menu window; 200 lies just outside that case and
// is looked up in the fixed table.
constexpr uint16_t hcMenuManagerItem = 200;
// Serves the file manager's window as well as the menu item, so a change of its hint or topic
// shows in both places.
constexpr uint16_t hcFileManagerItem = 301;
constexpr uint16_t hcUtilitiesMenu = 700;
constexpr uint16_t hcAutoMenu = 701;
constexpr uint16_t hcColorSelect = 702;
constexpr uint16_t hcDatabaseUtils = 710;
constexpr uint16_t hcExportData = 711;
// No constant here has 712. Leave such gaps alone: closing one would move the later contexts onto
// other hints and topics.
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

// --- Calendar ----------------------------------------------------------------
constexpr uint16_t hcCalendar = 130;  // the window
// 131, the number between the calendar's window and this one, is hcAppointmentBook in the
// Databases block. Search the whole header before taking a number that looks free, since the
// compiler accepts two constants with the same value.
constexpr uint16_t hcTodoList = 132;

// --- Disk editor -------------------------------------------------------------
constexpr uint16_t hcDiskEditor = 650;  // the window
// 651 to 657 run parallel to the hex editor's 601 to 607, each 50 higher: hcDiskFind is 655 and
// hcHexFind 605. From 658 on the disk editor has contexts without such a partner.
constexpr uint16_t hcDiskEditMenu = 651;
constexpr uint16_t hcDiskReread = 652;
constexpr uint16_t hcDiskSave = 653;
constexpr uint16_t hcDiskSaveClose = 654;
constexpr uint16_t hcDiskFind = 655;
constexpr uint16_t hcDiskFindAgain = 656;
constexpr uint16_t hcDiskPrint = 657;
// The general entry; 659 to 663 give the single destinations a context each.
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
constexpr uint16_t hcDatabases = 1000;  // the Menu list's window
constexpr uint16_t hcEditData = 1001;
constexpr uint16_t hcDbSave = 1002;
constexpr uint16_t hcDbLookup = 1003;
constexpr uint16_t hcDbGoto = 1004;
constexpr uint16_t hcDbPrev = 1005;
constexpr uint16_t hcDbNext = 1006;
constexpr uint16_t hcDbFirst = 1007;
constexpr uint16_t hcDbLast = 1008;
constexpr uint16_t hcDbAdd = 1009;
constexpr uint16_t hcDbBrowse = 1010;
// The numbers jump from 1010 to 1016, so the database commands are not one unbroken range.
constexpr uint16_t hcDbDelete = 1016;
constexpr uint16_t hcDbEdit = 1017;
constexpr uint16_t hcDbFind = 1018;
constexpr uint16_t hcDbOrder = 1019;
constexpr uint16_t hcDbReports = 1020;
// The reports fill 1025 to 1032 without a gap, and 1033 is already hcGenericDbItem, so a further
// report cannot simply take the next number.
constexpr uint16_t hcReportAllEntries = 1025;
constexpr uint16_t hcReportCurrentEntry = 1026;
constexpr uint16_t hcReportKeywordMatch = 1027;
constexpr uint16_t hcReportSingleCategory = 1028;
constexpr uint16_t hcReportProjectSummary = 1029;
constexpr uint16_t hcReportUserSummary = 1030;
constexpr uint16_t hcReportActivitySummary = 1031;
constexpr uint16_t hcReportUserList = 1032;
constexpr uint16_t hcAppointmentBook = 131;  // the window of kind 5
// The File menu's items, also the contexts of their windows.
constexpr uint16_t hcGenericDbItem = 1033;
// These four go up in steps of two, 1033 to 1039. Item and window share the number, so they also
// share hint and topic.
constexpr uint16_t hcTimelogDbItem = 1035;
constexpr uint16_t hcUserDbItem = 1037;
constexpr uint16_t hcProjectsDbItem = 1039;

// --- File manager: the window (hcFileManagerItem above), its two local menus
// and their items ---------------------------------------------------------------
constexpr uint16_t hcEditTree = 305;  // the tree's local menu
constexpr uint16_t hcAddFloppy = 306;
constexpr uint16_t hcBuildTree = 307;
constexpr uint16_t hcDeleteDir = 308;
// The command in the tree's menu; the disk editor's own window and commands start at 650.
constexpr uint16_t hcEditDisk = 309;
constexpr uint16_t hcFileList = 310;
constexpr uint16_t hcGotoDir = 311;
constexpr uint16_t hcHideDir = 312;
constexpr uint16_t hcMakeDir = 313;
constexpr uint16_t hcOrigin = 314;
// The tree has its own print contexts, 315 to 318, apart from the file list's 364 to 369, so a
// similar choice can carry a different hint in each menu.
constexpr uint16_t hcTreePrint = 315;
constexpr uint16_t hcPrintTreeOnly = 316;
constexpr uint16_t hcPrintTreeExpanded = 317;
constexpr uint16_t hcPrintTreeNames = 318;
constexpr uint16_t hcRenameDir = 319;
constexpr uint16_t hcSwapOT = 320;
constexpr uint16_t hcTarget = 321;
constexpr uint16_t hcUndelete = 322;
constexpr uint16_t hcVerifyDisk = 323;
constexpr uint16_t hcEditFile = 324;  // the file lists' local menu
constexpr uint16_t hcAttributes = 325;
constexpr uint16_t hcBlock = 326;
// Block commands have contexts apart from the single-file ones. The distance between them varies
// (copy 328 and 343, delete 329 and 345), so one cannot be computed from the other.
constexpr uint16_t hcBlockAttributes = 327;
constexpr uint16_t hcBlockCopy = 328;
constexpr uint16_t hcBlockDelete = 329;
constexpr uint16_t hcBlockMove = 330;
constexpr uint16_t hcBlockNewer = 331;
constexpr uint16_t hcBlockRename = 332;
constexpr uint16_t hcBlockZeroOut = 333;
// The eight tag commands follow directly, 335 to 342.
constexpr uint16_t hcBlockTags = 334;
constexpr uint16_t hcTagUp = 335;
constexpr uint16_t hcTagDown = 336;
constexpr uint16_t hcUntagUp = 337;
constexpr uint16_t hcUntagDown = 338;
constexpr uint16_t hcPriorTags = 339;
constexpr uint16_t hcSingleTag = 340;
constexpr uint16_t hcTagAll = 341;
constexpr uint16_t hcUntagAll = 342;
constexpr uint16_t hcCopyFile = 343;
// 344 is skipped, as are 353, 358 to 361, 374 and 375 further down.
constexpr uint16_t hcDeleteFile = 345;
constexpr uint16_t hcEditFileMenu = 346;
constexpr uint16_t hcTextEditorItem = 347;
constexpr uint16_t hcNewText = 348;
constexpr uint16_t hcHexEditorItem = 349;
constexpr uint16_t hcFilter = 350;
constexpr uint16_t hcGather = 351;
constexpr uint16_t hcKrunch = 352;
constexpr uint16_t hcCompress = 354;
constexpr uint16_t hcDecompress = 355;
constexpr uint16_t hcSelectedDecompress = 356;
constexpr uint16_t hcLocate = 357;
constexpr uint16_t hcMoveFile = 362;
constexpr uint16_t hcNewerCopy = 363;
constexpr uint16_t hcListPrint = 364;
constexpr uint16_t hcPrintListExpanded = 365;
constexpr uint16_t hcPrintListNames = 366;
constexpr uint16_t hcPrintHex = 367;
constexpr uint16_t hcPrintTwoColumn = 368;
constexpr uint16_t hcPrintPlain = 369;
constexpr uint16_t hcRenameFile = 370;
constexpr uint16_t hcSortFiles = 371;
constexpr uint16_t hcTreeList = 372;
constexpr uint16_t hcViewFile = 373;
constexpr uint16_t hcWindowSplit = 376;
constexpr uint16_t hcExecute = 377;
constexpr uint16_t hcZeroOut = 378;
// --- Text editor -------------------------------------------------------------
constexpr uint16_t hcEditorWindow = 500;
constexpr uint16_t hcEditorMenu = 501;
// The commands start at 508, not right after the menu's 501 as they do in the hex and disk
// editors.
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
// Numbered on from the editor's commands, but one context covers the whole viewer window.
constexpr uint16_t hcFileViewer = 521;  // the viewer window: its keys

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
// Test for 201 and 203 one by one, not as a range up to 220: the editing commands from 212 on have
// ordinary hints from the fixed table.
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
// Numbered after the entry dialog's fields though it is listed before them; 221, the number
// following hcUserMenuEdit, is already the first of those fields.
constexpr uint16_t hcUserMenuTitle = 237;
// The fields of the entry dialog.
constexpr uint16_t hcEntryTitle = 221;
constexpr uint16_t hcEntryPassword = 222;
constexpr uint16_t hcEntryCommand = 223;
// The fields jump from 223 to 232, so the next field's context cannot be found by adding one.
constexpr uint16_t hcEntryHint = 232;
constexpr uint16_t hcEntryDirectory = 233;
constexpr uint16_t hcEntryTree = 234;
constexpr uint16_t hcEntryPrograms = 235;
