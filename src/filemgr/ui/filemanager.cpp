/*
 * The window turns menu commands, keys and broadcasts into messages to the tree or a list,
 * followed by a Refresh of the parts concerned. Origin and target are node indexes in the tree's
 * collection; OriginDir and TargetDir turn them into paths and Refresh loads the lists from those,
 * so the tree has to change first and the refresh come after. HandleKey sees keys before the panes
 * do, while commands and broadcasts are handled after the base class. Layout and the window's
 * height together decide whether the target list shows. Image and Store write this state to the
 * tree file, from which OpenFileManager and the second constructor restore it.
 */
#include "filemgr/ui/filemanager.h"

#include <algorithm>

#include "filemgr/dirwalk.h"
#include "filemgr/fileops.h"
#include "filemgr/statuslines.h"
#include "filemgr/ui/routines.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/program.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/helpcontexts.h"
#include "services/startdir.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

using namespace tv;

// The three status lines, written in the view's first colour.
class TStatusView : public TView {
 public:
  // Moving the upper and the lower edge alike keeps the rows' height and lets them follow the
  // window's bottom.
  explicit TStatusView(const TRect& r) : TView(r) { GrowMode = gfGrowLoY | gfGrowHiY; }
  void Draw() override {
    for (int y = 0; y < Size.y; ++y) {
      TDrawBuffer b;
      b.MoveChar(0, ' ', GetColor(uint8_t{1}), Size.x);
      // A view taller than three rows gets blank lines instead of reading past Rows, and a text
      // wider than the view is cut.
      if (y < 3)
        b.MoveStr(0, Rows[y].substr(0, static_cast<std::size_t>(Size.x)), GetColor(uint8_t{1}));
      WriteLine(0, y, Size.x, 1, b);
    }
  }
  // Colour 1, the one Draw asks for, is entry 6 of the owner's palette.
  TPalette GetPalette() const override { return TPalette("\x06", 1); }
  std::string Rows[3];
};

namespace {

// Build lays the panes out for the full height: with 21 rows the lists' lower edge is 21 - 5 = 16,
// the number its rectangles use.
constexpr int WindowWidth = 78, WindowHeight = 21, MinHeight = 13;

// A line of ─ (the separator between the lists and the line above the
// status lines).
class TLine : public TView {
 public:
  explicit TLine(const TRect& r) : TView(r) {}
  void Draw() override { WriteChar(0, 0, 0xC4, 1, Size.x); }
  TPalette GetPalette() const override { return TPalette("\x01", 1); }
};

// Store writes and OpenFileManager reads through this one path, so both mean the same file.
std::string TreeFilePath() { return dos::JoinPath(HomeDir, TreeFileName); }

// Copies a list view's place and scroll position for the tree file. Sizes are raised to at least 1
// and TopItem and Focused to at least 0, so a list squeezed to no rows by a low window is stored
// with height 1.
ListViewImage ViewImage(const TListViewer& v) {
  ListViewImage i;
  i.X = static_cast<int16_t>(v.Origin.x);
  i.Y = static_cast<int16_t>(v.Origin.y);
  i.Width = static_cast<int16_t>(std::max(1, v.Size.x));
  i.Height = static_cast<int16_t>(std::max(1, v.Size.y));
  i.Visible = v.GetState(sfVisible);
  i.Columns = static_cast<uint16_t>(v.NumCols);
  i.TopItem = std::max(v.TopItem, 0);
  i.Focused = std::max(v.Focused, 0);
  return i;
}

}  // namespace

// The order counts: Build creates the panes, the tree needs its nodes before the cursor can go to
// the origin, and FullRefresh loads the lists from the origin and target found in the tree.
TFileManager::TFileManager()
    : TSystemWindow(TRect(0, 0, WindowWidth, WindowHeight), "File Manager", wnNoNumber,
                    cmFileManagerPresent) {
  Options |= ofCentered;
  Build();
  Tree->Build(0);
  Tree->FocusNode(Tree->Dirs.Origin);
  FullRefresh();
}

// The stored tree, sort modes, filters and layout are put in place before FullRefresh, because
// loading the lists depends on them. The entries held in the image are not used.
TFileManager::TFileManager(const FileManagerImage& image)
    : TSystemWindow(TRect(image.X, image.Y, image.X + WindowWidth, image.Y + WindowHeight),
                    "File Manager", wnNoNumber, cmFileManagerPresent) {
  Build();
  // The panes are built for the full height and then brought to the stored one, so they shrink by
  // their grow modes as they do when the user resizes the window.
  if (image.Height != WindowHeight)
    Locate(TRect(image.X, image.Y, image.X + WindowWidth, image.Y + image.Height));
  Tree->Dirs = image.Tree.Dirs;
  const int focus = image.Tree.View.Focused;
  // The cursor is remembered by its path, since FollowDrives can add or drop drives and so shift
  // the indexes. When the path is gone, the cursor goes to the origin node.
  const std::string focused = focus < Tree->Dirs.Count() ? Tree->Dirs.Path(focus) : std::string();
  Tree->FollowDrives();
  const int at = focused.empty() ? -1 : Tree->Dirs.IndexOf(focused);
  Tree->FocusNode(at >= 0 ? at : Tree->Dirs.Origin);
  for (auto [list, stored] :
       {std::pair{OriginList, &image.Origin}, std::pair{TargetList, &image.Target}}) {
    // flFileManager is set whatever the file holds, so the list has this window's local menu in
    // any case.
    list->Flags = stored->Flags | flFileManager;
    list->SortMode = stored->SortMode;
    list->Filter = stored->Filter;
  }
  // The layout is read off the stored views: a visible target gives 0, a hidden one gives 2 with
  // two origin columns and otherwise 1.
  Layout = !image.Target.View.Visible ? (image.Origin.View.Columns == 2 ? 2 : 1) : 0;
  ApplyLayout();
  FullRefresh();
  // This has to follow the loading, which sets the range. If the directory has fewer entries than
  // when it was stored, an index beyond them is passed over.
  if (image.Origin.View.Focused < OriginList->Range)
    OriginList->FocusItem(image.Origin.View.Focused);
  // The numbers are those Image writes. A 2 counts only in layout 0, as the other layouts hide the
  // target list.
  if (image.Selected == 1)
    OriginList->Select();
  else if (image.Selected == 2 && Layout == 0)
    TargetList->Select();
  else
    Tree->Select();
}

TFileManager::~TFileManager() {
  // The panes outlive this part of the window while the group frees them:
  // what they would call back is gone.
  Tree->OnSelected = OriginList->OnSelected = TargetList->OnSelected = nullptr;
  OriginList->DragTagging = nullptr;
  OriginList->OnTagsChanged = nullptr;
}

// Creates the panes for the full size; the group owns them once they are inserted, and the members
// only point to them. The callbacks are set after all panes exist, since PaneSelected uses the
// tree, and the final Select makes the tree the starting pane.
void TFileManager::Build() {
  HelpCtx = hcFileManagerItem;
  Flags = wfMove | wfGrow | wfClose;
  Palette = wpBlueWindow;
  auto* treeBar = new TScrollBar(TRect(31, 1, 32, 16));
  Insert(treeBar);
  Tree = new TDirTree(TRect(2, 1, 31, 16), treeBar, dtFileManager);
  Insert(Tree);
  originBar_ = new TScrollBar(TRect(75, 1, 76, 8));
  // While both lists show, the origin list and its bar keep their height and the target list takes
  // up a change of the window's. ApplyLayout alters this when the origin stands alone.
  originBar_->GrowMode = 0;
  Insert(originBar_);
  OriginList = new TFileList(TRect(32, 1, 75, 8), originBar_, flFileManager);
  Insert(OriginList);
  separator_ = new TLine(TRect(32, 8, 76, 9));
  Insert(separator_);
  targetBar_ = new TScrollBar(TRect(75, 9, 76, 16));
  Insert(targetBar_);
  TargetList = new TFileList(TRect(32, 9, 75, 16), targetBar_, flFileManager);
  TargetList->GrowMode = gfGrowHiY;
  Insert(TargetList);
  auto* lower = new TLine(TRect(2, 16, 76, 17));
  lower->GrowMode = gfGrowLoY | gfGrowHiY;
  Insert(lower);
  status_ = new TStatusView(TRect(2, 17, 76, 20));
  Insert(status_);
  OriginList->DragTagging = [this] {
    return GetState(sfActive) && OriginSelected() && OriginList->Files.Count() > 0;
  };
  // Tags change the status line's count and size and whether the block commands are enabled, but
  // no directory contents and no free space.
  OriginList->OnTagsChanged = [this] { Refresh(false, false, true, false); };
  Tree->OnSelected = [this] { PaneSelected(); };
  OriginList->OnSelected = [this] { PaneSelected(); };
  TargetList->OnSelected = [this] { PaneSelected(); };
  Tree->Select();
}

// Fits the panes to Layout and the present height, and has to run when Layout changes. At height
// 21 bottom is 16: the origin list takes rows 1 to 7 and the target list rows 9 to 15, or the
// origin alone rows 1 to 15.
void TFileManager::ApplyLayout() {
  const int bottom = Size.y - 5;  // the lists' lower edge
  const bool alone = Layout != 0;
  OriginList->GrowMode = alone ? gfGrowHiY : 0;
  originBar_->GrowMode = alone ? gfGrowHiY : 0;
  OriginList->Locate(TRect(32, 1, 75, alone ? bottom : 8));
  originBar_->Locate(TRect(75, 1, 76, alone ? bottom : 8));
  OriginList->NumCols = Layout == 2 ? 2 : 1;
  // The compact format goes with two columns, as these share the 43 characters between 32 and 75.
  // Both lists get the flag, so it is also cleared from both on leaving layout 2.
  for (TFileList* l : {OriginList, TargetList})
    l->Flags = static_cast<uint16_t>(Layout == 2 ? l->Flags | flCompact : l->Flags & ~flCompact);
  OriginList->Changed();
  // The target list begins at row 9, so it needs a window of at least 15 rows: 15 - 5 = 10 is
  // above 9, while 14 - 5 = 9 is not.
  bool targetShown = !alone && bottom > 9;
  // Its bounds from the window's height: a window made too low for it
  // leaves its size at 0, which growing back would not restore.
  if (targetShown) {
    TargetList->Locate(TRect(32, 9, 75, bottom));
    targetBar_->Locate(TRect(75, 9, 76, bottom));
  }
  for (TView* v : {static_cast<TView*>(TargetList), static_cast<TView*>(targetBar_), separator_}) {
    if (targetShown)
      v->Show();
    else
      v->Hide();
  }
  // The selection must not stay on a list that has just been hidden.
  if (!targetShown && Current == TargetList) OriginList->Select();
  DrawView();
}

// Equal minimum and maximum widths leave only the height to change, from 13 to 21 rows.
void TFileManager::SizeLimits(TPoint& min, TPoint& max) {
  min = {WindowWidth, MinHeight};
  max = {WindowWidth, WindowHeight};
}

// The base class resizes the panes by their grow modes. ApplyLayout is needed only when the height
// crosses the target list's limit: going from 15 rows to 14 hides the list, going back shows it.
void TFileManager::ChangeBounds(const TRect& bounds) {
  TSystemWindow::ChangeBounds(bounds);
  // Too low for the target list: it goes until the window is taller again.
  bool targetShown = Layout == 0 && Size.y - 5 > 9;
  if (targetShown != TargetList->GetState(sfVisible)) ApplyLayout();
}

// An index outside the collection, such as a negative one, gives an empty string instead of a
// path; TargetDir does the same.
std::string TFileManager::OriginDir() const {
  const TDirCollection& d = Tree->Dirs;
  return d.Origin >= 0 && d.Origin < d.Count() ? d.Path(d.Origin) : std::string();
}

std::string TFileManager::TargetDir() const {
  const TDirCollection& d = Tree->Dirs;
  return d.Target >= 0 && d.Target < d.Count() ? d.Path(d.Target) : std::string();
}

// Rows 0 and 1 describe one list each; any other row gives sort mode, free space and tags, with
// the tags taken from the origin list. FreeOnTarget is used as last set, so Refresh brings it up
// to date first.
std::string TFileManager::StatusRow(int row) const {
  const TFileList* l = row == 1 ? TargetList : OriginList;
  if (row < 2)
    return ListStatusRow(row == 0 ? "Origin: " : "Target: ", row == 0 ? OriginDir() : TargetDir(),
                         l->Filter, l->Files.TotalSize(), l->Files.Count());
  return SortStatusRow(OriginList->SortMode, FreeOnTarget, OriginList->Files.TaggedCount(),
                       OriginList->Files.TaggedSize());
}

// The lists are loaded first because the status rows are worked out from their entries. With
// status false the method ends after loading, and freeSpace then has no effect.
void TFileManager::Refresh(bool origin, bool target, bool status, bool freeSpace) {
  if (origin) OriginList->Load(OriginDir());
  if (target) TargetList->Load(TargetDir());
  if (!status) return;
  if (freeSpace) {
    std::string t = TargetDir();
    // The path's first character is the drive letter. No target directory gives -1, and any
    // negative result is kept as 0.
    int64_t free = t.empty() ? -1 : dos::DiskFree(t[0]);
    FreeOnTarget = std::max<int64_t>(free, 0);
  }
  for (int row = 0; row < 3; ++row) status_->Rows[row] = StatusRow(row);
  status_->DrawView();
  // The block commands need tagged files in the origin list. As they are switched here, code that
  // changes tags has to end in a Refresh with status set.
  if (OriginList->Files.TaggedCount() > 0)
    TProgram::EnableCommands({cmFmBlockAttributes, cmFmBlockCopy, cmFmBlockDelete, cmFmBlockMove,
                              cmFmBlockNewer, cmFmBlockRename, cmFmBlockZeroOut});
  else
    TProgram::DisableCommands({cmFmBlockAttributes, cmFmBlockCopy, cmFmBlockDelete, cmFmBlockMove,
                               cmFmBlockNewer, cmFmBlockRename, cmFmBlockZeroOut});
}

// Only the active window may set the menu bar's edit menu: the tree's menu while the tree is
// current, the files' menu for either list. It is called again on a change of pane, on activation
// and after the bar was rebuilt.
void TFileManager::InstallMenu() {
  if (!GetState(sfActive) || !MenuBarPresent()) return;
  SetEditMenu(Current == Tree ? EditTreeMenu() : EditFileMenu());
}

void TFileManager::PaneSelected() {
  InstallMenu();
  Tree->DrawView();  // the tree's cursor shows the origin while a list is selected
}

// The base class goes first, because InstallMenu asks for the sfActive bit that it sets. On
// deactivation the menu is taken out of the bar again.
void TFileManager::SetState(uint16_t state, bool enable) {
  TSystemWindow::SetState(state, enable);
  if (state & sfActive) {
    if (enable)
      InstallMenu();
    else if (MenuBarPresent())
      SetEditMenu(nullptr);
  }
}

// True means the key was used up; false lets the base class pass it on to the panes. Tag keys are
// posted as commands rather than carried out here, so they take the same way through HandleCommand
// as the menu's.
bool TFileManager::HandleKey(TEvent& event) {
  uint16_t key = event.keyDown.keyCode;
  uint8_t shift = event.keyDown.shift;
  uint8_t ch = event.keyDown.CharCode();
  auto command = [&](uint16_t c) {
    ClearEvent(event);
    PutEvent(CommandEvent(c));
    return true;
  };
  if (key == kbLeft) {
    Tree->Select();
    ClearEvent(event);
    return true;
  }
  if (key == kbRight && OriginList->GetState(sfVisible)) {
    OriginList->Select();
    ClearEvent(event);
    return true;
  }
  // Keys with Alt are left to the base class and the menus.
  if (shift & bios::kbAltShift) return false;
  // A letter that opens a submenu of the local menu: Alt+E, then the letter.
  if ((OriginSelected() && (ch == 'E' || ch == 'P' || ch == 'K' || ch == 'B')) ||
      (Current == Tree && ch == 'P')) {
    bios::KeyRingPut(kbAltE);
    bios::KeyRingPut(key);
    ClearEvent(event);
    return true;
  }
  if (!OriginSelected()) return false;
  if (shift & bios::kbShift) {
    // The pad's keys with Shift lose their digit: Shift with 8 and 2 tag too.
    uint8_t scan = static_cast<uint8_t>(event.keyDown.keyCode >> 8);
    // Clearing the character byte turns a digit of the pad into its cursor key: Shift with 8
    // arrives as 0x4838 and becomes 0x4800, which is kbUp.
    if (scan >= 0x47 && scan <= 0x51) key = static_cast<uint16_t>(scan << 8);
    // A terminal reports every Shift as the left one: Shift tags; untagging
    // with the cursor is the menu's (or the right mouse button's).
    bool left = (shift & bios::kbLeftShift) != 0;
    if (key == kbUp) return command(left ? cmFmTagUp : cmFmUntagUp);
    if (key == kbDown) return command(left ? cmFmTagDown : cmFmUntagDown);
  }
  // The grey + and - of the menu, from the main keyboard too.
  if (ch == '+') return command(cmFmTagAll);
  if (ch == '-') return command(cmFmUntagAll);
  return false;
}

// Message returns after the tree has dealt with the command, so callers can read the new origin
// and target right away. The result is dropped; callers compare paths or reload instead.
void TFileManager::TreeCommand(uint16_t treeCommand) {
  Message(Tree, evCommand, treeCommand, nullptr);
}

void TFileManager::TreeChanged() {
  // The stored tree follows, so that the next start and the directory
  // pickers see the change.
  Store();
}

// A command that a pane has handled and cleared is no longer evCommand after the base class
// returns, so it is not carried out twice.
void TFileManager::HandleEvent(TEvent& event) {
  if (event.what == evKeyDown && HandleKey(event)) return;
  TSystemWindow::HandleEvent(event);
  if (event.what == evCommand) {
    if (HandleCommand(event.message.command, event.message.infoPtr)) ClearEvent(event);
  } else if (event.what == evBroadcast) {
    // The event is left as it is for other windows, unless HandleBroadcast clears it.
    HandleBroadcast(event);
  }
}

// True means the command belongs to this window, even if it did nothing because the origin list is
// not selected; the event is then cleared and goes no further.
bool TFileManager::HandleCommand(uint16_t command, void* info) {
  (void)info;
  const bool origin = OriginSelected();
  switch (command) {
    case cmFmBlockAttributes:
    case cmFmBlockCopy:
    case cmFmBlockDelete:
    case cmFmBlockMove:
    case cmFmBlockNewer:
    case cmFmBlockRename:
    case cmFmBlockZeroOut: BlockLoop(command); return true;
    case cmFmSingleTag:
    case cmFmTagAll:
    case cmFmUntagAll:
    case cmFmPriorTags:
    case cmFmTagUp:
    case cmFmTagDown:
    case cmFmUntagUp:
    case cmFmUntagDown: {
      // Indexed by the distance from cmFmSingleTag, so the eight commands must be numbered
      // consecutively in this order: cmFmTagUp has to be cmFmSingleTag + 4 to reach cmListTagUp. A
      // new one needs its place in both.
      static constexpr uint16_t listCommand[] = {cmListSingleTag, cmListTagAll,   cmListUntagAll,
                                                 cmListPriorTags, cmListTagUp,    cmListTagDown,
                                                 cmListUntagUp,   cmListUntagDown};
      if (origin) {
        Message(OriginList, evCommand, listCommand[command - cmFmSingleTag], nullptr);
        Refresh(false, false, true, false);
      }
      return true;
    }
    case cmFmAddFloppy:
      TreeCommand(cmTreeAddFloppy);
      FullRefresh();
      return true;
    case cmBuildTree:
      TreeCommand(cmTreeBuild);
      FullRefresh();
      TreeChanged();
      return true;
    case cmFmDeleteDir:
    case cmFmRenameDir: {
      // Both paths are noted beforehand, since deleting or renaming a directory can change either.
      // Only a list whose path differs afterwards is reloaded; if nothing changed, both keep their
      // entries and tags.
      std::string o = OriginDir(), t = TargetDir();
      TreeCommand(command == cmFmDeleteDir ? cmTreeDeleteDir : cmTreeRenameDir);
      Refresh(OriginDir() != o, TargetDir() != t, true, true);
      TreeChanged();
      return true;
    }
    case cmFmEditDisk:
      commandPath_ = Tree->FocusedPath();
      Message(Application, evCommand, cmDiskEditor, &commandPath_);
      return true;
    case cmFmFileList: OriginList->Select(); return true;
    case cmFmGotoDir: GotoDir(); return true;
    case cmFmHideDir:
      TreeCommand(cmTreeHideDir);
      Refresh(false, false, true, false);
      return true;
    case cmFmMakeDir:
      TreeCommand(cmTreeMakeDir);
      Refresh(false, false, true, true);
      TreeChanged();
      return true;
    // The free space shown is the target drive's, so a new origin does not ask for it, while a new
    // target does.
    case cmFmOrigin:
      TreeCommand(cmTreeSetOrigin);
      Refresh(true, false, true, false);
      return true;
    case cmFmPrintTreeOnly:
    case cmFmPrintTreeExpanded:
    case cmFmPrintTreeNames: Print(command); return true;
    case cmFmSwapOT:
      TreeCommand(cmTreeSwap);
      FullRefresh();
      return true;
    case cmFmTarget:
      TreeCommand(cmTreeSetTarget);
      Refresh(false, true, true, true);
      return true;
    case cmFmUndelete:
      if (Undelete()) TreeChanged();
      return true;
    case cmFmVerifyDisk: VerifyDisk(); return true;
    case cmFmTreeList: Tree->Select(); return true;
    case cmFmFilter: Filter(); return true;
    case cmFmSortFiles: Sort(); return true;
    case cmFmWindowSplit: Split(); return true;
    case cmFmCompress: Compress(); return true;
    case cmFmDecompress: Decompress(false); return true;
    case cmFmSelectedDecompress: Decompress(true); return true;
    case cmFmPrintListExpanded:
    case cmFmPrintListNames: Print(command); return true;
    default: break;
  }
  // The rest act only while the origin list is the selected pane.
  switch (command) {
    case cmFmAttributes:
    case cmFmCopyFile:
    case cmFmDeleteFile:
    case cmFmMoveFile:
    case cmFmNewerCopy:
    case cmFmRenameFile:
    case cmFmZeroOut:
      if (origin) {
        Operation(command, false);
        Refresh(false, false, true, true);
      }
      return true;
    case cmFileTextEditor:
      if (origin) EditFile(cmTextEditor);
      return true;
    case cmFileHexEditor:
      if (origin) EditFile(cmHexEditor);
      return true;
    case cmFmNewText:
      if (origin) {
        commandPath_ = dos::DirPrefix(OriginDir());
        Message(Application, evCommand, cmTextEditor, &commandPath_);
      }
      return true;
    case cmFmGather:
      if (origin) Gather();
      return true;
    case cmFmLocate:
      if (origin) LocateText();
      return true;
    case cmFmPrintHex:
    case cmFmPrintTwoColumn:
    case cmFmPrintPlain:
      if (origin) Print(command);
      return true;
    case cmFmViewFile:
      if (origin) ViewFile();
      return true;
    case cmFmExecute:
      if (origin) ExecuteFile();
      return true;
    default: return false;
  }
}

// Questions are answered through infoPtr: the sender passes the address of a variable and reads it
// after the broadcast. The cast is unchecked, so sender and case must agree on the type; a null
// pointer gets no answer.
bool TFileManager::HandleBroadcast(TEvent& event) {
  void* info = event.message.infoPtr;
  switch (event.message.command) {
    case cmFmCollection:
      // The sender gets a pointer to the tree's own collection, not a copy, so it must not be kept
      // beyond the window's life.
      if (info) *static_cast<TDirCollection**>(info) = &Tree->Dirs;
      ClearEvent(event);
      return true;
    case cmFmRefresh: FullRefresh(); return true;
    case cmFmFocusedFile:
      if (info && OriginList->HasFocusedEntry())
        *static_cast<std::string*>(info) = OriginList->PathOf(OriginList->FocusedEntry());
      return true;
    case cmOriginDir:
      if (info) *static_cast<std::string*>(info) = TDirTree::DirPath(OriginDir());
      return true;
    case cmBuildTree:
      TreeCommand(cmTreeBuild);
      FullRefresh();
      TreeChanged();
      return true;
    case cmFileWritten:
      if (info) {
        const std::string& path = *static_cast<const std::string*>(info);
        // Both lists are told, since origin and target can be the same directory.
        OriginList->FileWritten(path);
        TargetList->FileWritten(path);
        Refresh(false, false, true, true);
      }
      return true;
    case cmMenuBarRebuilt: InstallMenu(); return true;
    default: return false;
  }
}

// More is stored than the constructor takes back: entries, width and free space go in too, but on
// opening the lists are loaded anew and the width is fixed.
FileManagerImage TFileManager::Image() const {
  FileManagerImage w;
  w.X = static_cast<int16_t>(Origin.x);
  w.Y = static_cast<int16_t>(Origin.y);
  w.Width = static_cast<int16_t>(Size.x);
  w.Height = static_cast<int16_t>(Size.y);
  w.Selected = static_cast<uint16_t>(Current == OriginList ? 1 : Current == TargetList ? 2 : 0);
  w.FreeOnTarget = FreeOnTarget;
  w.Tree.View = ViewImage(*Tree);
  w.Tree.Flags = Tree->Flags;
  w.Tree.Dirs = Tree->Dirs;
  for (auto [stored, list] : {std::pair{&w.Origin, OriginList}, std::pair{&w.Target, TargetList}}) {
    stored->View = ViewImage(*list);
    stored->Flags = list->Flags;
    stored->SortMode = list->SortMode;
    stored->Filter = list->Filter;
    stored->Entries.SortMode = list->Files.SortMode;
    stored->Entries.Items = list->Files.Items;
  }
  // The target list of a window shown alone is stored hidden.
  w.Target.View.Visible = Layout == 0;
  return w;
}

bool TFileManager::Store() {
  std::string path = TreeFilePath();
  if (int e = SaveTreeFile(path, Image())) {
    MsgBox("Unable to write %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return false;
  }
  return true;
}

// Valid comes first, so a refused close writes nothing. A failed Store has shown its message by
// then and does not keep the window open.
void TFileManager::Close() {
  if (!Valid(cmClose)) return;
  Store();
  TSystemWindow::Close();
}

void OpenFileManager() {
  if (SelectPresentWindow(cmFileManagerPresent) || !Application) return;
  FileManagerImage image;
  std::string why, path = TreeFilePath();
  TFileManager* window = nullptr;
  if (LoadTreeFile(path, image, why)) {
    window = new TFileManager(image);
    // A window stored on a larger screen still has to be reachable.
    if (DeskTop) {
      TPoint o = window->Origin;
      // The inner max keeps the upper limit from falling below 0 when the window is larger than
      // the desktop, as clamp needs ordered limits. On a desktop 80 wide x stays within 0 to 2.
      o.x = std::clamp(o.x, 0, std::max(0, DeskTop->Size.x - window->Size.x));
      o.y = std::clamp(o.y, 0, std::max(0, DeskTop->Size.y - window->Size.y));
      window->MoveTo(o.x, o.y);
    }
  } else {
    // A missing file is the normal case of a first start and gets no message.
    if (why != "missing")
      MsgBox("%s is %s and has been ignored: the tree is read anew", {path, why}, mfErrorOK);
    window = new TFileManager();
  }
  Application->InsertWindow(window);
}

void StoreOpenFileManager() {
  // With no File Manager open the cast gives null and nothing is written.
  if (auto* w = dynamic_cast<TFileManager*>(PresentWindow(cmFileManagerPresent))) w->Store();
}
