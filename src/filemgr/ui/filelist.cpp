/*
 * Shows a file collection as a list view and carries out the list commands: loading, tagging,
 * sorting, filtering and queries. Load fills Files from a directory, Take adopts a ready
 * collection, and FileWritten renews the entry of one file. Whatever adds or removes entries must
 * be followed by Changed, which sets the range from Files, before the cursor is placed. Commands
 * pass data through an untyped pointer whose type depends on the command, so sender and handler
 * must agree on it.
 */
#include "filemgr/ui/filelist.h"

#include <algorithm>

#include "filemgr/dirwalk.h"
#include "filemgr/ui/upcasekey.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// A directory as DOS normalizes it: a root as "C:\", others without a
// trailing backslash, upper case.
std::string Normal(const std::string& dir) {
  // A bare "C:" means the current directory of that drive in DOS, so the backslash is added before
  // expanding.
  return dos::FExpand(dir.size() == 2 && dir[1] == ':' ? dir + "\\" : dir);
}

}  // namespace

// Read anew for each line GetText builds, so a changed setting shows at the next redraw.
ListLook ConfiguredLook() {
  return ListLook{ConfigRecord.DateOrder() != 0, ConfigRecord.ClockMode() != 0};
}

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar, uint16_t flags)
    : TListViewer(bounds, 1, nullptr, vScrollBar), Flags(flags) {
  SetRange(0);
}

std::string TFileList::GetText(int item, int maxLen) {
  if (item < 0 || item >= Files.Count()) return {};
  std::string line = EntryLine(Files.At(item), (Flags & flCompact) != 0, ConfiguredLook());
  return maxLen >= 0 && static_cast<int>(line.size()) > maxLen
             ? line.substr(0, static_cast<std::size_t>(maxLen))
             : line;
}

void TFileList::Draw() {
  // Keeps the cursor on a visible cell: with TopItem 5, 10 rows and 2 columns, the last one is 5 +
  // 20 - 1 = 24.
  if (Range > 0 && Size.y > 0 && Focused >= TopItem + Size.y * NumCols) {
    Focused = TopItem + Size.y * NumCols - 1;
    if (VScrollBar) VScrollBar->SetValue(Focused);
  }
  TListViewer::Draw();
  // Written after the base class has drawn, which would otherwise paint over it, and only with a
  // second row to hold it, since the text goes on row 1.
  if (Files.Count() == 0 && Size.y > 1) {
    bool selected = GetState(sfSelected);
    if (Flags & flCompact)
      WriteStr(4, 1, " <no files> ", selected ? 3 : 1);
    else
      WriteStr(8, 1, " <no matching files found> ", selected ? 3 : 1);
  }
}

void TFileList::SetState(uint16_t state, bool enable) {
  TListViewer::SetState(state, enable);
  if ((state & sfSelected) && enable && OnSelected) OnSelected();
}

void TFileList::SelectItem(int) {
  // Space tags as Enter does.
  if (Flags & flFileManager) PutEvent(CommandEvent(cmFmSingleTag));
}

void TFileList::Changed() {
  SetRange(Files.Count());
  DrawView();
}

void TFileList::Load(const std::string& dir) {
  Dir = dir;
  // The collection has its own copy of the sort mode, which must be set before the load.
  Files.SortMode = SortMode;
  bool whole = LoadFileCollection(Files, dir, Filter, ConfigRecord.Option(optSystemFiles));
  Focused = TopItem = 0;
  Changed();
  if (Range > 0) FocusItem(0);
  if (!whole) MsgBox("Too many files, only a partial list will be shown", mfErrorOK);
}

// Dir, Filter and SortMode stay as they were, so FileWritten goes on comparing paths with the old
// Dir.
void TFileList::Take(TFileCollection files) {
  Files = std::move(files);
  Focused = TopItem = 0;
  Changed();
  if (Range > 0) FocusItem(0);
}

bool TFileList::FocusEntry(std::string_view name, uint32_t dir) {
  int at = Files.Find(name, dir);
  if (at < 0) return false;
  FocusItem(at);
  return true;
}

// Brings the list up to date after a file was written: finds which listed directory holds it,
// removes the old entry, looks the file up on the drive and inserts what it finds. A file outside
// the listed directories changes nothing.
void TFileList::FileWritten(const std::string& path) {
  if (Dir.empty()) return;
  std::string full = dos::FExpand(path);
  std::string d = dos::DirOf(full), name = dos::NameOf(full);
  if (name.empty()) return;
  // Reference 0 is the list's own Dir and n stands for Files.Dirs[n - 1], so a match at index 2
  // gives 3.
  uint32_t ref = 0;
  if (d != Normal(Dir)) {
    auto at = std::find_if(Files.Dirs.begin(), Files.Dirs.end(),
                           [&](const std::string& g) { return Normal(g) == d; });
    if (at == Files.Dirs.end()) return;
    ref = static_cast<uint32_t>(at - Files.Dirs.begin() + 1);
  }
  // The old entry goes before the lookup: a file that is gone or no longer fits the filter stays
  // out, and one that is found does not appear twice.
  if (int old = Files.Find(name, ref); old >= 0) Files.Items.erase(Files.Items.begin() + old);
  // The masks differ by 0x04, the DOS system attribute.
  const uint8_t mask = ConfigRecord.Option(optSystemFiles) ? 0x27 : 0x23;
  TFileEntry entry;
  bool found = false;
  // Through the drive's walk: an image drive has no host folder to search.
  std::unique_ptr<DirWalk> walk = full.size() >= 2 ? WalkFor(full[0]) : nullptr;
  if (walk && dos::MatchesPattern(name, Filter))
    walk->Files(full, mask, [&](const dos::SearchRec& rec) {
      if ((rec.Attr & (dos::faDirectory | dos::faVolumeID)) || rec.Name != name) return true;
      entry = MakeEntry(rec);
      found = true;
      return false;
    });
  int at = -1;
  if (found) {
    entry.Dir = ref;
    try {
      at = Files.Insert(entry);
    } catch (const std::bad_alloc&) {
      at = -1;  // no memory for the entry: the list stays as it is
    }
  }
  // Needed even when nothing was inserted, because the removal above may have shortened the list.
  Changed();
  if (at >= 0) FocusItem(at);
}

// Neither redraws nor calls OnTagsChanged; that is left to the caller.
void TFileList::Tag(int item, uint8_t state) {
  if (item < 0 || item >= Files.Count()) return;
  Files.At(item).Tag = state;
}

// Entries run down each column. With Size (40, 10), 2 columns and TopItem 5, a column is 21 wide
// and the point (25, 3) gives 3 + 10 * 1 + 5 = 18. The result can lie outside the range, so
// callers must check it.
int TFileList::ItemAt(TPoint global) const {
  TPoint p = MakeLocal(global);
  int colWidth = Size.x / NumCols + 1;
  return p.y + Size.y * (p.x / colWidth) + TopItem;
}

// Needs a list that is not empty, since the loop reads the entry at Focused; HandleEvent checks
// Range first.
void TFileList::DragTag(TEvent& event) {
  // The press puts the cursor on the row under the mouse; then each tick of
  // the held button moves it one entry towards the mouse and tags (left
  // button) or untags (right button) the entry under it.
  bool untag = (event.mouse.buttons & mbRightButton) != 0;
  int item = ItemAt(event.mouse.where);
  if (item >= 0 && item < Range) FocusItem(item);
  TEvent e = event;
  TPoint where = event.mouse.where;
  while (MouseEvent(e, evMouseMove | evMouseAuto)) {
    where = e.mouse.where;
    if (e.what != evMouseAuto) continue;
    TPoint p = MakeLocal(where);
    // A mouse above or below the view counts as one entry before or after the cursor, so holding
    // it there keeps the list moving until either end.
    int toward = p.y < 0 ? Focused - 1 : p.y >= Size.y ? Focused + 1 : ItemAt(where);
    if (toward > Focused && Focused < Range - 1)
      FocusItem(Focused + 1);
    else if (toward < Focused && Focused > 0)
      FocusItem(Focused - 1);
    uint8_t state = Files.At(Focused).Tag;
    // Acts only on entries not yet in the wanted state. Without this test, ticks on the same row
    // would keep applying AfterSingleTag to it.
    if (untag ? state == tsTagged : state != tsTagged) {
      Tag(Focused, AfterSingleTag(state));
      DrawView();
      if (OnTagsChanged) OnTagsChanged();
    }
  }
  ClearEvent(event);
}

void TFileList::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown && event.mouse.doubleClick && (Flags & flFileManager)) {
    TListViewer::HandleEvent(event);  // the entry under the mouse gets the cursor
    PutEvent(CommandEvent(cmFmSingleTag));
    ClearEvent(event);
    return;
  }
  if (event.what == evMouseDown && Range > 0 && DragTagging && MouseInView(event.mouse.where)) {
    // The plain view handler is called, not the list's, so that the list does not track the mouse
    // itself before DragTagging is asked. If that says no, the same press goes on to the normal
    // handling.
    TView::HandleEvent(event);  // a press on the list selects it first
    if (event.what == evNothing) return;
    if (DragTagging()) {
      DragTag(event);
      return;
    }
  }
  if (PutBackUpperCase(*this, event)) return;
  if (event.what != evCommand) {
    TListViewer::HandleEvent(event);
    return;
  }
  void* info = event.message.infoPtr;
  const bool any = HasFocusedEntry();
  // At either end the cursor stays where it is; it does not wrap round.
  auto move = [&](int by) {
    int to = Focused + by;
    if (to >= 0 && to < Range) FocusItem(to);
  };
  switch (event.message.command) {
    case cmListLoad:
      if (info) Load(*static_cast<const std::string*>(info));
      break;
    case cmListSingleTag:
      if (any) Tag(Focused, AfterSingleTag(FocusedEntry().Tag));
      break;
    case cmListTagAll: Files.TagAll(); break;
    case cmListUntagAll: Files.UntagAll(); break;
    case cmListPriorTags: Files.PriorTags(); break;
    case cmListTagUp:
    case cmListTagDown:
      if (any) {
        // The tag must be set before the move, which changes Focused.
        Tag(Focused, tsTagged);
        move(event.message.command == cmListTagUp ? -1 : 1);
      }
      break;
    case cmListUntagUp:
    case cmListUntagDown:
      if (any) {
        Tag(Focused, AfterUntag(FocusedEntry().Tag));
        move(event.message.command == cmListUntagUp ? -1 : 1);
      }
      break;
    case cmListMarkDone:
      if (any) Tag(Focused, tsPrior);
      break;
    case cmListTotalSize:
      if (info) *static_cast<int64_t*>(info) = Files.TotalSize();
      break;
    case cmListTaggedCount:
      if (info) *static_cast<int32_t*>(info) = Files.TaggedCount();
      break;
    case cmListTaggedSize:
      if (info) *static_cast<int64_t*>(info) = Files.TaggedSize();
      break;
    case cmListGetSort:
      if (info) *static_cast<uint16_t*>(info) = SortMode;
      break;
    case cmListSetSort:
      // An unknown mode is ignored. The entries are not reordered here; the next Load uses the
      // mode.
      if (info && *static_cast<const uint16_t*>(info) < SortModeCount)
        SortMode = Files.SortMode = *static_cast<const uint16_t*>(info);
      break;
    case cmListGetFilter:
      if (info) *static_cast<std::string*>(info) = Filter;
      break;
    case cmListSetFilter:
      // Twelve characters hold a full 8.3 pattern, 8 + 1 + 3. The entries shown stay until the
      // next load.
      if (info) Filter = static_cast<const std::string*>(info)->substr(0, 12);
      break;
    case cmListFocusedEntry:
      if (info) *static_cast<const TFileEntry**>(info) = any ? &FocusedEntry() : nullptr;
      break;
    case cmListFocusEntry:
      if (info) {
        auto* e = static_cast<const TFileEntry*>(info);
        FocusEntry(e->Name.View(), e->Dir);
      }
      break;
    case cmListFirstTagged:
      if (info) {
        // The sender receives a pointer into the collection, not a copy, so it must not be kept
        // across a load, insertion or removal.
        int at = Files.FirstTagged();
        *static_cast<const TFileEntry**>(info) = at >= 0 ? &Files.At(at) : nullptr;
      }
      break;
    case cmListRemoveEntry:
      if (info) {
        auto* e = static_cast<const TFileEntry*>(info);
        // Looked up by name and directory reference, since one name can occur in several
        // directories. If the sender's pointer leads into this list, it no longer denotes the same
        // entry after the removal.
        int at = Files.Find(e->Name.View(), e->Dir);
        if (at >= 0) Files.Items.erase(Files.Items.begin() + at);
        Changed();
      }
      break;
    case cmListInsertEntry:
      if (info) {
        int at = -1;
        // Without memory for the entry, at stays -1 and the cursor is not moved.
        try {
          at = Files.Insert(*static_cast<const TFileEntry*>(info));
        } catch (const std::bad_alloc&) {}
        Changed();
        if (at >= 0) FocusItem(at);
      }
      break;
    default: TListViewer::HandleEvent(event); return;
  }
  // Every command handled above ends here, even one that found no entry or got a null pointer.
  // OnTagsChanged is not called for tags set by command, only while dragging.
  ClearEvent(event);
  DrawView();
}
