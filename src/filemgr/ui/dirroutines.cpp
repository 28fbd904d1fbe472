// The tree's directory routines: Make Dir, Delete Dir, Rename Dir and Hide
// Dir, with their questions, the disk work on the DOS layer, and the tree
// kept sound (marks, order, last-child flags) by the collection's edits.
#include <cctype>

#include "filemgr/fileops.h"
#include "filemgr/ui/dirtree.h"
#include "filemgr/ui/fmdialogs.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/strings.h"
#include "services/ui/msgbox.h"

namespace {

// A directory name as DOS would create it: 8.3, upper case, no wildcards.
bool DirNameValid(const std::string& name) {
  return dos::FitsDosName(name) && name != "." && name != ".." &&
         name.find_first_of("*?") == std::string::npos;
}

bool AskName(const char* title, std::string& name) {
  if (!InputBox(title, "~N~ame", name, 12, 0)) return false;
  name = UpperStr(StripTrailing(StripLeading(name)));
  if (name.empty()) return false;
  if (!DirNameValid(name)) {
    MsgBox("Invalid directory name %s", {name}, mfErrorOK);
    return false;
  }
  return true;
}

}  // namespace

void TDirTree::MakeDir(const std::string& initialName) {
  int parent = FocusedNode();
  if (parent < 0) return;
  std::string name = initialName;
  if (!AskName("Make Dir", name)) return;
  std::string path = dos::JoinPath(DirPath(Dirs.Path(parent)), name);
  if (int e = dos::MkDir(path)) {
    MsgBox("Unable to create directory %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  TDirNode node;
  node.Parent = parent;
  node.Name.Set(name);
  int made = Dirs.Insert(node);
  Changed();
  if (made >= 0) FocusNode(made);
}

void TDirTree::DeleteDir() {
  int node = FocusedNode();
  if (node < 0) return;
  if (Dirs.At(node).Level == 0) {
    MsgBox("The root directory of a drive cannot be deleted", mfErrorOK);
    return;
  }
  std::string path = Dirs.Path(node);
  DirContents c;
  if (int e = ScanDirectoryTree(path, c)) {
    MsgBox("Unable to delete %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  int e = 0;
  if (c.Files == 0 && c.Dirs == 0) {
    if (MsgBox("OK to delete directory %s?", {path}, 0x0303) != tv::cmYes) return;
    e = dos::RmDir(path);
  } else if (c.ReadOnly) {
    MsgBox("%s holds read-only files: nothing was deleted", {path}, mfErrorOK);
    return;
  } else {
    if (MsgBox("%s holds %d files in %d directories. Delete them all?", {path, c.Files, c.Dirs + 1},
               0x0300) != tv::cmYes)
      return;
    e = RemoveDirectoryTree(path);
  }
  if (e) {
    MsgBox("Unable to delete %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    if (dos::IsDir(path)) return;  // partly deleted, still there: the tree keeps it
  }
  int parent = Dirs.At(node).Parent;
  Dirs.RemoveSubtree(node);
  Changed();
  FocusNode(parent);
}

void TDirTree::RenameDir() {
  int node = FocusedNode();
  if (node < 0) return;
  if (Dirs.At(node).Level == 0) {
    MsgBox("The root directory of a drive cannot be renamed", mfErrorOK);
    return;
  }
  std::string name = Dirs.At(node).Name.Str();
  if (!AskName("Rename Dir", name) || name == Dirs.At(node).Name.View()) return;
  std::string path = Dirs.Path(node);
  std::string to = dos::JoinPath(dos::DirOf(path), name);
  if (dos::IsFileOrDir(to)) {
    MsgBox("%s exists", {to}, mfErrorOK);
    return;
  }
  if (int e = dos::RenameFile(path, to)) {
    MsgBox("Unable to rename %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  int moved = Dirs.Rename(node, name);
  Changed();
  if (moved >= 0) FocusNode(moved);
}

void TDirTree::HideDir() {
  // Hidden in the tree: a host folder has no hidden attribute to set short
  // of renaming it to a dot name, which would change its path.
  int node = FocusedNode();
  if (node < 0 || Dirs.At(node).Level == 0) return;
  Dirs.At(node).Flags ^= dnHidden;
  DrawView();
}
