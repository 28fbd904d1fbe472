// TDirTree: the directory tree as a list view, with the commands 59100 to
// 59113 that the File Manager window and the directory picker send it.
#pragma once

#include <functional>
#include <string>

#include "filemgr/dircollection.h"
#include "filemgr/treebuilder.h"
#include "platform/views/controls.h"

constexpr uint16_t dtFileManager = 0x0001;  // TDirTree::Flags: marker columns, local menu

class TDirTree : public tv::TListViewer {
 public:
  // An empty tree: the caller fills Dirs (the tree builder, a stored tree)
  // and calls Changed.
  TDirTree(const tv::TRect& bounds, tv::TScrollBar* vScrollBar, uint16_t flags);

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;
  std::string GetText(int item, int maxLen) override;

  // After Dirs changed: the range follows, the focus stays in it.
  void Changed();
  void FocusNode(int node);
  int FocusedNode() const { return Dirs.Count() > 0 ? Focused : -1; }
  std::string FocusedPath() const;
  // A drive root as "C:\", other directories without trailing backslash.
  static std::string DirPath(const std::string& nodePath);
  // The tree builder with a progress box (Esc stops it); for drive 0 the
  // whole tree, else that drive.
  BuildResult Build(char drive);
  // A stored tree brought up to today's drive table (FollowDriveTable); the
  // progress box shows only once a drive mapped since is being read.
  void FollowDrives();

  TDirCollection Dirs;
  uint16_t Flags;
  // Called when the tree becomes the selected pane (the window installs its
  // local menu then).
  std::function<void()> OnSelected;

 private:
  void SelectPath(const std::string& path);
  void AddFloppy();
  // The directory routines (dirroutines.cpp): their dialogs and disk work.
  void DeleteDir();
  void HideDir();
  void MakeDir(const std::string& initialName);
  void RenameDir();
};
