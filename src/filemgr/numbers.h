// The file manager's numbers: commands, broadcasts, stream types and help
// contexts.
#pragma once

#include <cstdint>

// ---- To move into the services' numbers headers once they exist. ----

// Stream types of TAV.TRE. 59005 and 59006 are the wide forms of the tree
// and its collection, written only for a tree of more than 65535 nodes.
constexpr uint16_t stFileManager = 59000;
constexpr uint16_t stDirTree = 59001;
constexpr uint16_t stDirCollection = 59002;
constexpr uint16_t stFileList = 59003;
constexpr uint16_t stFileCollection = 59004;
constexpr uint16_t stDirTreeWide = 59005;
constexpr uint16_t stDirCollectionWide = 59006;

// The application's commands: the one that opens the window, and those the
// window sends (info: a path, a batch file).
constexpr uint16_t cmAppFileManager = 59000;
constexpr uint16_t cmAppTextEditor = 58000;  // a file, or a directory ending in '\': a new text
constexpr uint16_t cmAppHexEditor = 62000;
constexpr uint16_t cmAppDiskEditor = 63000;
constexpr uint16_t cmAppGotoDirExit = 65010;
constexpr uint16_t cmAppRunBatch = 65023;

// Broadcasts the window answers (59001 presence, 59013 and 59021 are in
// common/broadcasts.h).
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
  cmFmBuildTree = 59021,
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

// The file lists' local menu.
enum : uint16_t {
  cmFmAttributes = 59050,
  cmFmCopyFile = 59051,
  cmFmDeleteFile = 59052,
  cmFmTextEditor = 59053,
  cmFmNewText = 59054,
  cmFmHexEditor = 59055,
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
  cmTreeSelectPath = 59100,   // [const std::string*] origin := that node (else home)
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
  cmListLoad = 59200,         // [const std::string*] directory path
  cmListSingleTag = 59201,
  cmListTagAll = 59203,
  cmListUntagAll = 59204,
  cmListPriorTags = 59205,
  cmListTagUp = 59206,
  cmListTagDown = 59207,
  cmListUntagUp = 59208,
  cmListUntagDown = 59209,
  cmListMarkDone = 59210,     // focused entry := state 2
  cmListTotalSize = 59211,    // [int64_t*]
  cmListTaggedCount = 59212,  // [int32_t*]
  cmListTaggedSize = 59213,   // [int64_t*]
  cmListGetSort = 59214,      // [uint16_t*]
  cmListSetSort = 59215,      // [const uint16_t*]
  cmListGetFilter = 59216,    // [std::string*]
  cmListSetFilter = 59217,    // [const std::string*]
  cmListFocusedEntry = 59218, // [const TFileEntry**]
  cmListFocusEntry = 59219,   // [const TFileEntry*] focus the entry of that name and directory
  cmListFirstTagged = 59220,  // [const TFileEntry**]
  cmListRemoveEntry = 59221,  // [const TFileEntry*]
  cmListInsertEntry = 59222,  // [const TFileEntry*] a copy is inserted
};

// Help contexts.
enum : uint16_t {
  hcFileManager = 301,
  hcEditTree = 305,
  hcEditFile = 324,
  hcFilterBox = 350,
};
