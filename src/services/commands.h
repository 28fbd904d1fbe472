// Command numbers, each defined here once: 16-bit words in decimal, grouped
// by thousands per subsystem, with one block per module (a module to come
// adds its block in its place). The commands enabled and disabled as a set
// lie below 256. Broadcasts by which windows find each other are commands
// too; what travels in the info pointer is in brackets. The platform's own
// commands (cmQuit, cmClose, ...) are in platform/views/commands.h.
#pragma once

#include <cstdint>

#include "platform/views/commands.h"

// --- Shell: the main menu and the shell's own dispatch ----------------------
constexpr uint16_t cmAbout = 51000;
constexpr uint16_t cmAboutPrint = 51001;  // the About box's Print button
constexpr uint16_t cmClockSet = 54000;
constexpr uint16_t cmSystemInfo = 56000;
constexpr uint16_t cmTextEditor = 58000;  // [file path]
constexpr uint16_t cmHexEditor = 62000;   // [file path]
constexpr uint16_t cmDiskEditor = 63000;  // [file path]
constexpr uint16_t cmRebuildMenu = 65001;
constexpr uint16_t cmColorSelect = 65006;
constexpr uint16_t cmColorDefaults = 65040;  // Color Selection's Default button
constexpr uint16_t cmEnvironment = 65007;
constexpr uint16_t cmGotoDirExit = 65010;
constexpr uint16_t cmExitLogoff = 65020;
constexpr uint16_t cmRunAndExit = 65022;  // end the shell; the launcher runs TAVCPROG.BAT
constexpr uint16_t cmRunRestart = 65023;  // run TAVCPROG.BAT (swap mode) or leave to run it
constexpr uint16_t cmExportData = 65030;
constexpr uint16_t cmTrimTimelog = 65032;
constexpr uint16_t cmRepair = 65033;
constexpr uint16_t cmFormatDisks = 65034;  // [floppy list string]
constexpr uint16_t cmPasswordChange = 65035;
constexpr uint16_t cmAutoMenu = 65036;
constexpr uint16_t cmDatabaseUpgrade = 65037;
constexpr uint16_t cmMenuUpgrade = 65038;
// Window arrangement, enabled while a window is active.
constexpr uint16_t cmCascade = 251;
constexpr uint16_t cmTile = 252;
constexpr uint16_t cmEraseAll = 253;
constexpr uint16_t cmWindowList = 254;
// The inert Edit entry of the bar while no window has a submenu of its own.
constexpr uint16_t cmEditPlaceholder = 255;

// --- Desktop broadcasts that every window answers ---------------------------
constexpr uint16_t cmCloseRequest = tv::cmClose;  // close if Valid allows it
constexpr uint16_t cmFileInUseQuery = 65002;      // [std::string* full path] answer if open here
constexpr uint16_t cmFileWritten = 65008;         // [std::string* full path] refresh that entry
constexpr uint16_t cmMenuBarRebuilt = 65029;      // the active window installs its Edit menu again
constexpr uint16_t cmCensus = 65039;              // [TWindowCollection*] insert yourself

// --- Calculator --------------------------------------------------------------
constexpr uint16_t cmCalculator = 52000;         // open or select the window
constexpr uint16_t cmCalculatorPresent = 52001;  // presence broadcast
constexpr uint16_t cmCalcBackspace = 52002;
constexpr uint16_t cmCalcDigit0 = 52003;  // 52003..52018: digits 0..15
constexpr uint16_t cmCalcPoint = 52019;
constexpr uint16_t cmCalcEquals = 52020;
constexpr uint16_t cmCalcAdd = 52021;
constexpr uint16_t cmCalcMinus = 52022;
constexpr uint16_t cmCalcMultiply = 52023;
constexpr uint16_t cmCalcDivide = 52024;
constexpr uint16_t cmCalcClearAll = 52025;
constexpr uint16_t cmCalcClearEntry = 52026;
constexpr uint16_t cmCalcSave = 52027;
constexpr uint16_t cmCalcRecall = 52028;
constexpr uint16_t cmCalcMode = 52029;
constexpr uint16_t cmCalcExportButton = 52030;
constexpr uint16_t cmCalcExport = 52031;  // broadcast: into the front-most editor or field

// --- Calendar ----------------------------------------------------------------
constexpr uint16_t cmCalendar = 53000;         // open or select the window
constexpr uint16_t cmCalendarPresent = 53001;  // presence broadcast
constexpr uint16_t cmApptBookDay = 53002;      // from the grid: Enter, a double click
constexpr uint16_t cmApptBook = 53003;         // the Appt Book button
constexpr uint16_t cmTodoList = 53004;         // the Todo List button
constexpr uint16_t cmTodoListPresent = 53005;  // presence broadcast of the todo list
constexpr uint16_t cmTodoSave = 53006;         // the todo list's Save (F2)

// --- Clock of the menu bar (to the menu bar) ---------------------------------
constexpr uint16_t cmClockUpdate = 54001;
constexpr uint16_t cmClockReset = 54002;

// --- DOS window --------------------------------------------------------------
constexpr uint16_t cmDosShell = 55000;          // open or select the window
constexpr uint16_t cmDosWindowPresent = 55001;  // presence broadcast
constexpr uint16_t cmDosShellRun = 55002;       // the Shell (F2) button

// --- Databases ---------------------------------------------------------------
// Opening a database window (the File menu).
constexpr uint16_t cmGenericDb = 57100;
constexpr uint16_t cmProjectsDb = 57101;
constexpr uint16_t cmTimelogDb = 57102;
constexpr uint16_t cmUserDb = 57103;
constexpr uint16_t cmMenuListDb = 57104;  // no menu item: a status-line key
// The database window's commands, enabled and disabled as one set.
constexpr uint16_t cmDbAdd = 224;
constexpr uint16_t cmDbBrowse = 225;
constexpr uint16_t cmDbDelete = 226;
constexpr uint16_t cmDbEdit = 227;
constexpr uint16_t cmDbFind = 228;
constexpr uint16_t cmDbLookup = 229;
constexpr uint16_t cmDbOrder = 230;
constexpr uint16_t cmDbFirst = 231;
constexpr uint16_t cmDbLast = 232;
constexpr uint16_t cmDbPrev = 233;
constexpr uint16_t cmDbNext = 234;
constexpr uint16_t cmDbReport = 235;
constexpr uint16_t cmDbSave = 236;
// The field protocol: private commands of the window and the form to the
// entry fields (database/ui/fieldviews.h says what travels with each).
constexpr uint16_t cmFieldValidate = 57200;
constexpr uint16_t cmFieldRequired = 57201;
constexpr uint16_t cmFieldIsView = 57202;
constexpr uint16_t cmFieldSelectable = 57203;
constexpr uint16_t cmFieldUnselectable = 57204;
constexpr uint16_t cmFieldTextChanged = 57205;  // broadcast to the form [the field]
constexpr uint16_t cmFormPageUp = 57206;
constexpr uint16_t cmFormPageDown = 57207;
constexpr uint16_t cmReportCurrentKey = 57208;  // F9 in a modal window: the current entry
constexpr uint16_t cmFieldFlags = 57209;
constexpr uint16_t cmFieldDescriptor = 57210;
constexpr uint16_t cmFieldEmpty = 57211;
// The Reports submenu.
constexpr uint16_t cmReportAllEntries = 57300;
constexpr uint16_t cmReportCurrentEntry = 57301;
constexpr uint16_t cmReportKeywordMatch = 57302;
constexpr uint16_t cmReportSingleCategory = 57303;
constexpr uint16_t cmReportProjectSummary = 57304;
constexpr uint16_t cmReportUserSummary = 57305;
constexpr uint16_t cmReportActivitySummary = 57306;
constexpr uint16_t cmReportUserList = 57307;

// --- Text editor -------------------------------------------------------------
// What an editor serves; its key maps turn keys into them.
constexpr uint16_t cmCharLeft = 58002;
constexpr uint16_t cmCharRight = 58003;
constexpr uint16_t cmWordLeft = 58004;
constexpr uint16_t cmWordRight = 58005;
constexpr uint16_t cmLineStart = 58006;
constexpr uint16_t cmLineEnd = 58007;
constexpr uint16_t cmLineUp = 58008;
constexpr uint16_t cmLineDown = 58009;
constexpr uint16_t cmPageUp = 58010;
constexpr uint16_t cmPageDown = 58011;
constexpr uint16_t cmTextStart = 58012;
constexpr uint16_t cmTextEnd = 58013;
constexpr uint16_t cmNewLine = 58014;
constexpr uint16_t cmBackSpace = 58015;
constexpr uint16_t cmDelChar = 58016;
constexpr uint16_t cmDelWord = 58017;
constexpr uint16_t cmDelLine = 58018;
constexpr uint16_t cmInsMode = 58019;
constexpr uint16_t cmIndentMode = 58020;
constexpr uint16_t cmStartSelect = 58021;
constexpr uint16_t cmFind = 58026;
constexpr uint16_t cmReplace = 58027;
constexpr uint16_t cmSearchAgain = 58028;
// The text editor window's own.
constexpr uint16_t cmEditorSave = 58030;
constexpr uint16_t cmEditorSaveClose = 58031;
constexpr uint16_t cmEditorSaveAs = 58032;
// The block commands, below 256 so that they can be disabled.
constexpr uint16_t cmCut = 244;
constexpr uint16_t cmCopy = 245;
constexpr uint16_t cmPaste = 246;
constexpr uint16_t cmClear = 247;
constexpr uint16_t cmWriteBlock = 248;  // Ctrl+K W, served by the file editor
constexpr uint16_t cmReadBlock = 249;   // Ctrl+K R, served by the file editor
constexpr uint16_t cmPrintBlock = 250;  // Ctrl+K P, served by the file editor

// --- File manager ------------------------------------------------------------
constexpr uint16_t cmFileManager = 59000;
constexpr uint16_t cmFileManagerPresent = 59001;  // presence broadcast
constexpr uint16_t cmOriginDir = 59013;           // broadcast [std::string*] the origin directory
constexpr uint16_t cmBuildTree = 59021;           // also broadcast: rebuild the directory tree
constexpr uint16_t cmFileTextEditor = 59053;      // the file list's Text Editor (its Rights2 bit
constexpr uint16_t cmFileHexEditor = 59055;       // 0008h governs both editors) and Hex Editor
// Broadcasts the window answers besides its presence, 59013 and 59021.
constexpr uint16_t cmFmCollection = 59002;   // [TDirCollection**] the tree's nodes
constexpr uint16_t cmFmRefresh = 59011;      // both lists reloaded, status recomputed
constexpr uint16_t cmFmFocusedFile = 59012;  // [std::string*] the focused file's full path

// Tagging commands of the local menu (origin list selected).
enum : uint16_t {
  cmFmSingleTag = 59003,
  cmFmTagAll = 59004,
  cmFmUntagAll = 59005,
  cmFmPriorTags = 59006,
  cmFmTagUp = 59007,
  cmFmTagDown = 59008,
  cmFmUntagUp = 59009,
  cmFmUntagDown = 59010,
};

// The tree's local menu.
enum : uint16_t {
  cmFmAddFloppy = 59020,
  cmFmDeleteDir = 59022,
  cmFmEditDisk = 59023,
  cmFmFileList = 59024,
  cmFmGotoDir = 59025,
  cmFmHideDir = 59026,
  cmFmMakeDir = 59027,
  cmFmOrigin = 59028,
  cmFmPrintTreeOnly = 59029,
  cmFmPrintTreeExpanded = 59030,
  cmFmPrintTreeNames = 59031,
  cmFmRenameDir = 59032,
  cmFmSwapOT = 59033,
  cmFmTarget = 59034,
  cmFmUndelete = 59035,
  cmFmVerifyDisk = 59036,
};

// The file lists' local menu (59053 and 59055 are cmFileTextEditor and
// cmFileHexEditor above).
enum : uint16_t {
  cmFmAttributes = 59050,
  cmFmCopyFile = 59051,
  cmFmDeleteFile = 59052,
  cmFmNewText = 59054,
  cmFmFilter = 59056,
  cmFmGather = 59057,
  cmFmCompress = 59062,
  cmFmDecompress = 59063,
  cmFmSelectedDecompress = 59064,
  cmFmLocate = 59066,
  cmFmMoveFile = 59067,
  cmFmNewerCopy = 59068,
  cmFmPrintListExpanded = 59069,
  cmFmPrintListNames = 59070,
  cmFmPrintHex = 59071,
  cmFmPrintTwoColumn = 59072,
  cmFmPrintPlain = 59073,
  cmFmRenameFile = 59074,
  cmFmSortFiles = 59075,
  cmFmTreeList = 59076,
  cmFmViewFile = 59077,
  cmFmWindowSplit = 59078,
  cmFmExecute = 59079,
  cmFmZeroOut = 59080,
};

// The block commands, below 256 so that they are enabled and disabled as a
// set: enabled exactly while the origin list has a tagged file.
enum : uint16_t {
  cmFmBlockAttributes = 237,
  cmFmBlockCopy = 238,
  cmFmBlockDelete = 239,
  cmFmBlockMove = 240,
  cmFmBlockNewer = 241,
  cmFmBlockRename = 242,
  cmFmBlockZeroOut = 243,
};

// The tree view's commands (the info field carries the argument).
enum : uint16_t {
  cmTreeSelectPath = 59100,  // [const std::string*] origin := that node (else home)
  cmTreeFocusHome = 59101,
  cmTreeFocusedPath = 59102,  // [std::string*] the focused node's path
  cmTreeOriginPath = 59103,   // [std::string*]
  cmTreeTargetPath = 59104,   // [std::string*]
  cmTreeAddFloppy = 59105,
  cmTreeBuild = 59106,
  cmTreeDeleteDir = 59107,
  cmTreeHideDir = 59108,
  cmTreeMakeDir = 59109,
  cmTreeSetOrigin = 59110,
  cmTreeRenameDir = 59111,
  cmTreeSwap = 59112,
  cmTreeSetTarget = 59113,
};

// The file list's commands.
enum : uint16_t {
  cmListLoad = 59200,  // [const std::string*] directory path
  cmListSingleTag = 59201,
  cmListTagAll = 59203,
  cmListUntagAll = 59204,
  cmListPriorTags = 59205,
  cmListTagUp = 59206,
  cmListTagDown = 59207,
  cmListUntagUp = 59208,
  cmListUntagDown = 59209,
  cmListMarkDone = 59210,      // focused entry := state 2
  cmListTotalSize = 59211,     // [int64_t*]
  cmListTaggedCount = 59212,   // [int32_t*]
  cmListTaggedSize = 59213,    // [int64_t*]
  cmListGetSort = 59214,       // [uint16_t*]
  cmListSetSort = 59215,       // [const uint16_t*]
  cmListGetFilter = 59216,     // [std::string*]
  cmListSetFilter = 59217,     // [const std::string*]
  cmListFocusedEntry = 59218,  // [const TFileEntry**]
  cmListFocusEntry = 59219,    // [const TFileEntry*] focus the entry of that name and directory
  cmListFirstTagged = 59220,   // [const TFileEntry**]
  cmListRemoveEntry = 59221,   // [const TFileEntry*]
  cmListInsertEntry = 59222,   // [const TFileEntry*] a copy is inserted
};

// --- Disk editor (63000 and 65034 are the shell's) -----------------------------
constexpr uint16_t cmDiskInUse = 63001;  // broadcast [char* letter] an editor on it answers
constexpr uint16_t cmDiskSectorsWritten =
    63002;  // broadcast [DiskWriteNotice*] every editor sees it
// The window's Edit menu.
constexpr uint16_t cmDiskReread = 63010;
constexpr uint16_t cmDiskSave = 63011;
constexpr uint16_t cmDiskSaveClose = 63012;
constexpr uint16_t cmDiskFind = 63013;
constexpr uint16_t cmDiskFindAgain = 63014;
constexpr uint16_t cmDiskPrint = 63015;
constexpr uint16_t cmDiskTextMode = 63016;
constexpr uint16_t cmDiskGotoBoot = 63020;
constexpr uint16_t cmDiskGotoFat = 63021;
constexpr uint16_t cmDiskGotoRoot = 63022;
constexpr uint16_t cmDiskGotoData = 63023;
constexpr uint16_t cmDiskGotoCluster = 63024;
constexpr uint16_t cmDiskGotoSector = 63025;
constexpr uint16_t cmDiskInfo = 63030;
constexpr uint16_t cmDiskMap = 63031;
constexpr uint16_t cmDiskOwner = 63032;
constexpr uint16_t cmDiskFileMap = 63033;
constexpr uint16_t cmDiskFileMapPath = 63034;
// From the editor's views to their owner.
constexpr uint16_t cmDiskMapCursorMoved = 63050;  // [TDiskMap*]
constexpr uint16_t cmDiskMapChosen = 63051;       // [TDiskMap*] Enter or a double click
constexpr uint16_t cmSectorEdited = 63052;        // [TSectorView*] a byte changed
constexpr uint16_t cmSectorCursorMoved = 63053;   // [TSectorView*]

// --- User menus --------------------------------------------------------------
constexpr uint16_t cmMenuManager = 61000;      // select or open the user menu window
constexpr uint16_t cmUserMenuPresent = 61001;  // presence broadcast
constexpr uint16_t cmUserMenuOpen = 61002;
constexpr uint16_t cmUserMenuSave = 61003;
constexpr uint16_t cmUserMenuSaveAs = 61004;
constexpr uint16_t cmUserMenuFirst = 61005;
constexpr uint16_t cmUserMenuLast = 61006;
constexpr uint16_t cmUserMenuCut = 61007;
constexpr uint16_t cmUserMenuPaste = 61008;
constexpr uint16_t cmUserMenuEdit = 61009;
constexpr uint16_t cmUserMenuRun = 61010;
constexpr uint16_t cmUserMenuTitle = 61011;
constexpr uint16_t cmUserMenuShortcut = 61014;   // to the list [the character]
constexpr uint16_t cmUserMenuRedraw = 61015;     // broadcast
constexpr uint16_t cmUserMenuDiscarded = 61016;  // to the application [the MenuName]
constexpr uint16_t cmUserMenuHint = 61017;     // broadcast [std::string*] the focused entry's hint
constexpr uint16_t cmUserMenuReplace = 65018;  // broadcast: a user menu window clears it to refuse

// --- Hex editor --------------------------------------------------------------
constexpr uint16_t cmHexReread = 62002;
constexpr uint16_t cmHexSave = 62003;
constexpr uint16_t cmHexSaveClose = 62004;
constexpr uint16_t cmHexFind = 62005;
constexpr uint16_t cmHexFindAgain = 62006;
constexpr uint16_t cmHexPrint = 62007;

// --- The installer (a program of its own: its numbers are its own) ----------
constexpr uint16_t cmRunInstallation = 65000;  // posted to itself at start
constexpr uint16_t cmInstallTitle = 65001;     // the title bar entry; nothing handles it
