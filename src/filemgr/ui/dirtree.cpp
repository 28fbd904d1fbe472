/*
 * Shows a directory collection as a list view and carries out the tree commands on it. A row
 * number is also the node's index in Dirs, so Focused, Dirs.Origin and Dirs.Target share one
 * numbering, and after an edit of the collection Changed must run to bring the range and focus
 * back in step. Commands arrive in HandleEvent, which moves the marks, answers path queries
 * through the sender's pointer, or starts a build or a directory routine. With dtFileManager set,
 * the cursor and the origin are separate; without it, moving the cursor through FocusItem moves
 * the origin too.
 */
#include "filemgr/ui/dirtree.h"

#include <optional>

#include "filemgr/dirwalk.h"
#include "filemgr/ui/fmdialogs.h"
#include "filemgr/ui/upcasekey.h"
#include "platform/views/group.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/startdir.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {
constexpr uint16_t rightOrigin = 0x0080, rightTarget = 0x0800;  // Rights3

// The floppy drives of the configuration, the home path of the start
// directory.
TreeBuildOptions ConfiguredBuild() {
  TreeBuildOptions o;
  o.Floppies = ConfigRecord.FloppyList();
  o.HomePath = StartDir;
  return o;
}
}  // namespace

TDirTree::TDirTree(const TRect& bounds, TScrollBar* vScrollBar, uint16_t flags)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Flags(flags) {
  GrowMode = gfGrowHiY;
  SetRange(0);
}

std::string TDirTree::GetText(int item, int maxLen) {
  if (item < 0 || item >= Dirs.Count()) return {};
  std::string line = Dirs.Line(item, (Flags & dtFileManager) != 0);
  return maxLen >= 0 && static_cast<int>(line.size()) > maxLen
             ? line.substr(0, static_cast<std::size_t>(maxLen))
             : line;
}

void TDirTree::Draw() {
  // The cursor stays on a visible row while the tree is the selected pane,
  // and shows the origin while the user works elsewhere.
  if (Range > 0 && Size.y > 0) {
    int want = Focused;
    // A selected tree pulls the cursor up to the last visible row: with TopItem 10 and 5 rows,
    // Focused 20 becomes 14.
    if (GetState(sfSelected)) {
      if (want >= TopItem + Size.y) want = TopItem + Size.y - 1;
    } else if (Dirs.Origin >= 0 && Dirs.Origin < Range) {
      want = Dirs.Origin;
    }
    if (want != Focused) {
      // Focused is assigned directly, not through FocusItem, which in a picker would also move the
      // origin and broadcast. The view then scrolls just far enough: going to node 30 with 10 rows
      // from TopItem 0 gives TopItem 21.
      Focused = want;
      if (Focused < TopItem) TopItem = Focused;
      if (Focused >= TopItem + Size.y) TopItem = Focused - Size.y + 1;
      if (VScrollBar) VScrollBar->SetValue(Focused);
    }
  }
  TListViewer::Draw();
}

void TDirTree::FocusItem(int item) {
  TListViewer::FocusItem(item);
  // A picker's selection is where its cursor is.
  if (!(Flags & dtFileManager) && item >= 0 && item < Dirs.Count()) {
    Dirs.Origin = item;
    Message(Owner, evBroadcast, cmListItemSelected, this);
  }
}

// In the File Manager window a selection is dropped here; there the origin is set by command.
void TDirTree::SelectItem(int item) {
  if (!(Flags & dtFileManager)) TListViewer::SelectItem(item);
}

void TDirTree::SetState(uint16_t state, bool enable) {
  TListViewer::SetState(state, enable);
  if ((state & sfSelected) && enable && OnSelected) OnSelected();
}

// Must follow each change in the number of nodes. A focus past the new end goes to the origin, and
// FocusNode turns an unset origin into node 0.
void TDirTree::Changed() {
  SetRange(Dirs.Count());
  if (Dirs.Count() == 0) return;
  FocusNode(Focused < Dirs.Count() ? Focused : Dirs.Origin);
}

// Calls the base FocusItem by name, so in a picker this neither moves Dirs.Origin nor sends the
// broadcast that the override does.
void TDirTree::FocusNode(int node) {
  if (node < 0 || node >= Dirs.Count()) node = 0;
  TListViewer::FocusItem(node);
  DrawView();
}

std::string TDirTree::FocusedPath() const {
  return FocusedNode() >= 0 ? Dirs.Path(FocusedNode()) : std::string();
}

std::string TDirTree::DirPath(const std::string& nodePath) {
  return nodePath.size() == 2 ? nodePath + "\\" : nodePath;
}

BuildResult TDirTree::Build(char drive) {
  TProgressBox box("Build Tree");
  TreeBuildOptions o = ConfiguredBuild();
  o.Progress = [&](int n) { return box.GoOn(std::to_string(n) + " directories read"); };
  BuildResult r = BuildTree(Dirs, drive, o);
  // Runs whatever the result, so the range fits Dirs even after a build that failed or was
  // stopped.
  Changed();
  return r;
}

void TDirTree::FollowDrives() {
  std::optional<TProgressBox> box;
  TreeBuildOptions o = ConfiguredBuild();
  o.Progress = [&](int n) {
    if (!box) box.emplace("Build Tree");
    return box->GoOn(std::to_string(n) + " directories read");
  };
  FollowDriveTable(Dirs, o);
  Changed();
}

// A path that is not in the tree selects the home directory. Origin is set here because FocusNode
// leaves it alone.
void TDirTree::SelectPath(const std::string& path) {
  int node = Dirs.IndexOf(path);
  Dirs.Origin = node >= 0 ? node : Dirs.Home;
  FocusNode(Dirs.Origin);
}

void TDirTree::AddFloppy() {
  int node = FocusedNode();
  if (node < 0) return;
  char letter = Dirs.Path(node)[0];
  // For A and B the cursor first climbs to the drive's root, the nearest earlier node of level 0,
  // so that it does not rest on a directory the new read may drop.
  if (letter == 'A' || letter == 'B') {
    while (node > 0 && Dirs.At(node).Level > 0) --node;
    FocusNode(node);
  }
  // Only an image drive gets this message. Its root is asked for again just to obtain the reason;
  // without a walk for the drive the default text stands.
  if (Build(letter) == BuildResult::NotAvailable && IsImageDrive(letter)) {
    std::unique_ptr<DirWalk> walk = WalkFor(letter);
    std::string where, why = "the program reads no disk images";
    if (walk && !walk->Root(letter, where)) why = walk->Failure();
    MsgBox("The tree of drive %s: cannot be read: %s", {std::string(1, letter), why}, mfErrorOK);
  }
  DrawView();
}

void TDirTree::HandleEvent(TEvent& event) {
  const bool inWindow = (Flags & dtFileManager) != 0;
  if (event.what == evMouseDown && event.mouse.doubleClick && inWindow) {
    bool right = (event.mouse.buttons & mbRightButton) != 0;
    TListViewer::HandleEvent(event);  // focuses the node under the mouse
    // The event is cleared even without the right, so a double click then only focuses. Enter
    // without the right goes on to the handling below instead.
    if (ConfigRecord.Rights(3) & (right ? rightTarget : rightOrigin))
      PutEvent(CommandEvent(right ? cmFmTarget : cmFmOrigin));
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown && event.keyDown.keyCode == kbEnter && inWindow &&
      (ConfigRecord.Rights(3) & rightOrigin)) {
    PutEvent(CommandEvent(cmFmOrigin));
    ClearEvent(event);
    return;
  }
  if (PutBackUpperCase(*this, event)) return;
  if (event.what == evCommand) {
    // The pointer carries no type: the path commands need a std::string from the sender. A query
    // without an answer leaves that string as it was.
    void* info = event.message.infoPtr;
    auto text = static_cast<std::string*>(info);
    switch (event.message.command) {
      case cmTreeSelectPath:
        if (info) SelectPath(*static_cast<const std::string*>(info));
        break;
      case cmTreeFocusHome: FocusNode(Dirs.Home); break;
      case cmTreeFocusedPath:
        if (text && FocusedNode() >= 0) *text = FocusedPath();
        break;
      case cmTreeOriginPath:
        if (text && Dirs.Origin >= 0) *text = Dirs.Path(Dirs.Origin);
        break;
      case cmTreeTargetPath:
        if (text && Dirs.Target >= 0) *text = Dirs.Path(Dirs.Target);
        break;
      case cmTreeAddFloppy: AddFloppy(); break;
      case cmTreeBuild: Build(0); break;
      case cmTreeDeleteDir: DeleteDir(); break;
      case cmTreeHideDir: HideDir(); break;
      case cmTreeMakeDir: MakeDir(""); break;
      case cmTreeSetOrigin:
        if (FocusedNode() >= 0) Dirs.Origin = FocusedNode();
        DrawView();
        break;
      case cmTreeRenameDir: RenameDir(); break;
      case cmTreeSwap:
        // If no target was set, the origin becomes unset and the cursor goes to node 0.
        std::swap(Dirs.Origin, Dirs.Target);
        FocusNode(Dirs.Origin);
        break;
      case cmTreeSetTarget:
        if (FocusedNode() >= 0) Dirs.Target = FocusedNode();
        DrawView();
        break;
      // Returns before the event is cleared, so a command unknown here stays available to the base
      // class.
      default: TListViewer::HandleEvent(event); return;
    }
    ClearEvent(event);
    return;
  }
  TListViewer::HandleEvent(event);
}
