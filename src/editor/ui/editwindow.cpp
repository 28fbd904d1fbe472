/*
 * Opens a file or a new text in an editor window and builds that window with its scroll bars, line
 * indicator and menu. OpenTextEditor checks the permission and whether the file is already in use;
 * MakeEditWindow then reads the file, detects its line ends and places the converted text in the
 * editor's buffer. The window is inserted on the desktop after all of this has succeeded. A path
 * that ends in a backslash stands for a new, unnamed text in that directory.
 */
#include "editor/ui/editwindow.h"

#include "editor/indicator.h"
#include "editor/ui/editorfiles.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/menu.h"
#include "platform/views/program.h"
#include "services/permission.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

using namespace tv;

TEditWindow::TEditWindow(const TRect& bounds, uint32_t bufSize)
    : TMenuWindow(bounds, "Edit", wnNoNumber, 0) {
  HelpCtx = hcEditorWindow;
  Options |= ofTileable;
  TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
  // The indicator takes the left part of the bottom frame line.
  h->Locate(TRect(18, Size.y - 1, Size.x - 2, Size.y));
  TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  auto* indicator =
      new TLineIndicator(TRect(2, Size.y - 1, 16, Size.y), TLineIndicator::WindowStyle);
  Insert(indicator);
  // The editor is given the scroll bars and the indicator, so they are made first. Its bounds
  // leave out the frame, one cell on each side.
  Editor = new TFileEditor(TRect(1, 1, Size.x - 1, Size.y - 1), h, v, indicator, bufSize);
  Insert(Editor);
  Editor->Select();
}

std::string TEditWindow::GetTitle(int maxSize) {
  // A kind word before the path: FileInUse names the window by the part of
  // its title before the first colon.
  std::string title = "Edit: " + Editor->DisplayName();
  // A long title loses the front of its path and keeps the file name's end. "Edit: ..." takes 9
  // characters, so a maxSize of 20 keeps the last 11 of the title; at 9 or less the title is
  // simply cut.
  if (static_cast<int>(title.size()) > maxSize && maxSize > 9)
    title = "Edit: ..." + title.substr(title.size() - static_cast<std::size_t>(maxSize - 9));
  return title.substr(0, static_cast<std::size_t>(std::max(0, maxSize)));
}

bool TEditWindow::HasFileOpen(const std::string& fullPath) {
  // MakeEditWindow stores the name as FExpand gives it, so the argument is expanded before
  // comparing. A new text without a name matches no path.
  return !Editor->FileName.empty() && dos::FExpand(fullPath) == Editor->FileName;
}

void TEditWindow::SizeLimits(TPoint& min, TPoint& max) {
  TMenuWindow::SizeLimits(min, max);
  // Replaces the inherited minimum alone; the maximum stays as the base class set it.
  min = {24, 6};
}

TMenuItem* TEditWindow::EditMenu() { return EditorEditMenu(); }

TEditWindow* MakeEditWindow(const TRect& bounds, const std::string& path) {
  const bool newText = !path.empty() && path.back() == '\\';
  std::string bytes;
  TLineEnds ends = TLineEnds::CrLf;
  std::string fileName, directory;
  if (newText) {
    directory = dos::FExpand(path);
    if (!dos::IsDir(directory)) {
      MsgBox("Path not found", mfErrorOK);
      return nullptr;
    }
  } else {
    fileName = dos::FExpand(path);
    directory = dos::DirOf(fileName);
    if (dos::IsDir(fileName)) {
      MsgBox("%s is a directory", {fileName}, mfErrorOK);
      return nullptr;
    }
    if (!dos::IsDir(directory)) {
      MsgBox("Path not found", mfErrorOK);
      return nullptr;
    }
    // A file that does not exist yet is no error: the editor starts empty with CR LF ends and
    // keeps the name.
    if (dos::IsFile(fileName)) {
      if (!ReadFileOrTell(fileName, MaxEditFile, bytes,
                          "%s is larger than 16 MB and cannot be edited"))
        return nullptr;
      ends = DetectLineEnds(bytes);
    }
  }
  // At most twice the file (every LF gains its CR): 32-bit all the same.
  const auto textLength = static_cast<uint32_t>(EditorTextLength(bytes, ends));
  // The extra room becomes the gap that the first insertions use.
  auto* w = new TEditWindow(bounds, textLength + EditRoomFor(textLength));
  TFileEditor* e = w->Editor;
  if (!e->IsValid) {  // the engine has said so
    // The window is not inserted anywhere yet, so it must be deleted here.
    delete w;
    return nullptr;
  }
  // The text must end flush with the buffer's end, where SetText looks for it. SetText then sets
  // the gap in front and counts the lines, so the bytes have to be in place before the call.
  ToEditorText(bytes, ends, reinterpret_cast<char*>(e->Buffer) + e->BufSize - textLength);
  e->SetText(textLength);
  e->FileName = fileName;
  e->Directory = directory;
  // Kept with the editor, as the converted text no longer shows which ends the file had.
  e->LineEnds = ends;
  return w;
}

void OpenTextEditor(const std::string& path) {
  if (!CommandAllowed(cmFileTextEditor)) {  // the Text Editor / Hex Editor permission
    MsgBox("Text editor not allowed", mfErrorOK);
    return;
  }
  const bool newText = !path.empty() && path.back() == '\\';
  // Checks the same expanded name that MakeEditWindow will store; a new text has no file to check.
  if (!newText && FileInUse(dos::FExpand(path))) return;
  if (!DeskTop || !Application) return;
  // A null window needs no message here, since MakeEditWindow's own checks tell the user the
  // reason.
  if (TEditWindow* w = MakeEditWindow(DeskTop->GetExtent(), path)) Application->InsertWindow(w);
}

// The menu as its items, one a line.
// clang-format off
TMenuItem* EditorEditMenu() {
  // The permissions are asked each time the menu is built. Each item takes the rest of the list as
  // its last argument, so adding one needs another closing parenthesis at the end.
  auto allowed = [](uint16_t command) { return CommandAllowed(command); };
  return PruneMenu(NewSubMenu("~E~dit", hcEditorMenu, NewMenu(
      NewItem("~S~ave", "F2", kbF2, allowed(cmEditorSave), hcEditorSave,
      NewItem("Save and C~l~ose", "", 0, allowed(cmEditorSaveClose), hcEditorSaveClose,
      NewItem("Save ~A~s", "", 0, allowed(cmEditorSaveAs), hcEditorSaveAs,
      NewLine(
      NewItem("Cu~t~", "Shift+Del", kbShiftDel, allowed(cmCut), hcEditorCut,
      NewItem("~C~opy", "Ctrl+Ins", kbCtrlIns, allowed(cmCopy), hcEditorCopy,
      NewItem("~P~aste", "Shift+Ins", kbShiftIns, allowed(cmPaste), hcEditorPaste,
      NewItem("~D~elete Block", "Ctrl+Del", kbCtrlDel, allowed(cmClear), hcEditorClear,
      NewLine(
      NewItem("Pri~n~t Block", "Ctrl+K P", 0, allowed(cmPrintBlock), hcEditorPrint,
      NewItem("~I~mport File", "Ctrl+K R", 0, allowed(cmReadBlock), hcEditorRead,
      NewItem("~E~xport Block", "Ctrl+K W", 0, allowed(cmWriteBlock), hcEditorWrite,
      NewLine(
      NewItem("~F~ind", "Ctrl+Q F", 0, allowed(cmFind), hcEditorFind,
      NewItem("~R~eplace", "Ctrl+Q A", 0, allowed(cmReplace), hcEditorReplace,
      NewItem("Search A~g~ain", "Ctrl+L", kbCtrlL, allowed(cmSearchAgain), hcEditorSearchAgain)))))))))))))))))));
}
// clang-format on
