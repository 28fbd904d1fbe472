// TFileManager: the File Manager window, 78 x 21: the directory tree on the
// left, the origin list above the target list on the right, three status
// lines below. It turns the commands of its local menus into work on the
// tree, the lists and the disk, answers the other windows' questions, and
// is stored in TAV.TRE when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "filemgr/treefile.h"
#include "filemgr/ui/dirtree.h"
#include "filemgr/ui/filelist.h"
#include "platform/views/menu.h"
#include "services/ui/broadcasts.h"

class TFileManager : public TSystemWindow {
 public:
  // A new window: the tree is built (drive 0) and both lists are loaded.
  TFileManager();
  // A window read back from TAV.TRE: the tree as stored, without the drives
  // no longer mapped and with those mapped since read (FollowDriveTable),
  // the lists loaded afresh.
  explicit TFileManager(const FileManagerImage& image);
  ~TFileManager() override;

  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
  void ChangeBounds(const tv::TRect& bounds) override;
  // Stores the window in TAV.TRE, then closes it.
  void Close() override;

  FileManagerImage Image() const;
  // Writes TAV.TRE (HomeDir); a failure is reported and leaves the old file.
  bool Store();

  // Reload the origin list, the target list; status lines; free space.
  void Refresh(bool origin, bool target, bool status, bool freeSpace);
  void FullRefresh() { Refresh(true, true, true, true); }
  std::string OriginDir() const;  // the origin node's path ("C:" for a root)
  std::string TargetDir() const;
  bool OriginSelected() const { return Current == OriginList; }
  // The status lines' texts (rows 0 to 2).
  std::string StatusRow(int row) const;

  TDirTree* Tree = nullptr;
  TFileList* OriginList = nullptr;
  TFileList* TargetList = nullptr;
  int64_t FreeOnTarget = 0;
  // 0 origin above target, 1 origin alone, 2 origin alone in two columns.
  int Layout = 0;

 private:
  void Build();
  void ApplyLayout();
  void PaneSelected();
  void InstallMenu();
  bool HandleKey(tv::TEvent& event);
  bool HandleCommand(uint16_t command, void* info);
  bool HandleBroadcast(tv::TEvent& event);
  void TreeCommand(uint16_t treeCommand);
  void TreeChanged();

  // The commands of the lists' menu (fmcommands.cpp).
  void Filter();
  void GotoDir();
  void ExecuteFile();
  void ViewFile();
  void EditFile(uint16_t editorCommand);
  void Sort();
  void Split();
  void Gather();
  void LocateText();
  void Compress();
  void Decompress(bool selected);
  void Print(uint16_t command);
  void NotOnFolderDrives(const char* what, char drive);

  // The image-drive commands (fmdisk.cpp), on the focused tree node's
  // drive; Undelete is true when it gave a file back.
  void VerifyDisk();
  bool Undelete();

  // The operations (fmoperations.cpp): the focused file, alone (block
  // false) or in the block loop; 2 stops the loop.
  int Operation(uint16_t command, bool block);
  int CopyOrMove(bool move, bool newer, bool block);
  int Delete(bool zeroOut, bool block);
  int Rename(bool block);
  int Attributes(bool block);
  void BlockLoop(uint16_t command);
  // The operations' error box: in a block loop with a Cancel that ends it.
  int Failed(const std::string& what, const std::string& name, int error, bool block);

  class TStatusView* status_ = nullptr;
  tv::TView* separator_ = nullptr;
  tv::TScrollBar* targetBar_ = nullptr;
  tv::TScrollBar* originBar_ = nullptr;
  bool blockReadOnly_ = false;  // what the block Attributes dialog chose
  std::string commandPath_;     // the path a posted command carries
};

// The local menus, filtered by Rights2 (the lists) and Rights3 (the tree).
tv::TMenuItem* EditFileMenu();
tv::TMenuItem* EditTreeMenu();

// Opens the File Manager (command 59000): selects the open one, else reads
// TAV.TRE from HomeDir (a damaged one is reported and ignored), else builds
// a new window.
void OpenFileManager();
