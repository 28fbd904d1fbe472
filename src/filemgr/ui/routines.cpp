#include "filemgr/ui/routines.h"

#include "filemgr/treefile.h"
#include "filemgr/ui/filemanager.h"
#include "platform/dos/paths.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dispatch.h"

namespace {

std::string StoredTree() { return dos::JoinPath(HomeDir, TreeFileName); }

// The tree a dialog's directory picker shows: the open File Manager's, else
// the stored one (brought up to the drive table), else one read now.
tv::TView* NewPicker(const tv::TRect& bounds, tv::TScrollBar* bar) {
  auto* tree = new TDirTree(bounds, bar, 0);
  TDirCollection* open = nullptr;
  AskDesktop(cmFmCollection, &open);
  FileManagerImage image;
  std::string why;
  if (open) {
    tree->Dirs = *open;
  } else if (LoadTreeFile(StoredTree(), image, why)) {
    tree->Dirs = std::move(image.Tree.Dirs);
    tree->FollowDrives();
  } else {
    tree->Build(0);
  }
  tree->Dirs.Origin = tree->Dirs.Home;
  tree->Changed();
  return tree;
}

// Broadcast 59021 with no File Manager open: the stored tree is read anew
// (an open window rebuilds its own tree when the broadcast reaches it).
void RebuildStoredTree(uint16_t, void*) {
  if (PresentWindow(cmFileManagerPresent)) return;
  FileManagerImage image;
  std::string why;
  if (!LoadTreeFile(StoredTree(), image, why)) return;
  TreeBuildOptions o;
  o.Floppies = ConfigRecord.FloppyList();
  o.HomePath = StartDir;
  BuildTree(image.Tree.Dirs, 0, o);
  SaveTreeFile(StoredTree(), image);
}

}  // namespace

void RegisterFileManagerRoutines() {
  RegisterFileManagerTypes();
  SetCommandRoutine(cmFileManager, [](uint16_t, void*) { OpenFileManager(); });
  SetCommandRoutine(cmBuildTree, RebuildStoredTree);
  SetDirectoryTreeFactory(NewPicker);
}

void CloseFileManager() {
  if (auto* w = dynamic_cast<TFileManager*>(PresentWindow(cmFileManagerPresent))) w->Close();
}
