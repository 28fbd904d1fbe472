// TAV.TRE: the File Manager window as it was closed, tree and lists, so
// that the next open needs no scan of the disks.
#pragma once

#include <cstdint>
#include <string>

#include "filemgr/dircollection.h"
#include "filemgr/filecollection.h"

constexpr const char* TreeFileName = "TAV.TRE";

// The platform part of a list view, as this system stores it.
struct ListViewImage {
  int16_t X = 0, Y = 0, Width = 0, Height = 0;  // bounds in the window
  bool Visible = true;
  uint16_t Columns = 1;
  int32_t TopItem = 0, Focused = 0;
};

struct TreeImage {
  ListViewImage View;
  uint16_t Flags = 1;
  TDirCollection Dirs;  // with the home, origin and target marks
};

struct FileListImage {
  ListViewImage View;
  uint16_t Flags = 1;
  uint16_t SortMode = 0;
  std::string Filter = "*.*";
  TFileCollection Entries;  // stored, but replaced by a fresh load on restore
};

struct FileManagerImage {
  int16_t X = 0, Y = 0, Width = 78, Height = 21;
  uint16_t Selected = 0;  // the selected pane: 0 tree, 1 origin list, 2 target list
  int64_t FreeOnTarget = 0;
  TreeImage Tree;
  FileListImage Origin, Target;
};

// Registers the stream types 59000-59006 (idempotent).
void RegisterFileManagerTypes();

// The bytes of TAV.TRE for the window. A tree of more than 65535 nodes is
// written in the wide forms 59005/59006; a list of more than 65535
// entries is written without its entries (they are reloaded anyway).
std::string EncodeTreeFile(const FileManagerImage& image);
// Reads TAV.TRE's bytes; false, with the reason, for anything but a sound
// window: every count, index, reference and field is checked.
bool DecodeTreeFile(const std::string& bytes, FileManagerImage& image, std::string& why);

// The file through the DOS layer: saved through a temporary file and a
// rename (0 or the DOS error code); read whole (false: missing, unreadable
// or unsound, with the reason).
int SaveTreeFile(const std::string& dosPath, const FileManagerImage& image);
bool LoadTreeFile(const std::string& dosPath, FileManagerImage& image, std::string& why);
