// What the program's main plugs into the shell for the file manager.
#pragma once

// Command 59000 (open the File Manager), the tree-rebuild routine of
// broadcast 59021, the stream types of TAV.TRE and the directory tree
// control of dialogs (the user menus' entry dialog).
void RegisterFileManagerRoutines();
// For the program's end (Exit, Goto Dir): the open File Manager is stored
// in TAV.TRE, so the next start needs no scan.
void StoreOpenFileManager();
// For a log-off: the File Manager closes (and is stored).
void CloseFileManager();
