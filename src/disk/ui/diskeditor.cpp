/*
 * Runs the sector editor's window: one sector is shown, edited, searched from and saved. Sector,
 * the scroll bar and the view's bytes move together through GotoSector, which settles unsaved
 * changes first, and ReadShown, which loads the bytes. SaveSector writes, brings its own marks and
 * FAT up to date through Written and broadcasts a DiskWriteNotice; other editors on the same drive
 * take it in Notice and read again what changed. HandleEvent turns keys, commands and broadcasts
 * into these calls.
 */
#include "disk/ui/diskeditor.h"

#include <algorithm>

#include "disk/owner.h"
#include "disk/search.h"
#include "platform/dos/disk.h"
#include "platform/dos/errors.h"
#include "platform/views/format.h"
#include "platform/views/program.h"
#include "services/permission.h"
#include "services/strings.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

TRect InitialBounds() {
  if (!DeskTop) return TRect(0, 0, 80, 23);
  TRect r = DeskTop->GetExtent();
  r.b.x = std::min(r.b.x, r.a.x + 80);
  return r;
}

std::string AreaName(const TDiskInfo& info, uint32_t sector) {
  int copy = 0;
  switch (SectorArea(info, sector, &copy)) {
    case DiskArea::Boot: return "Boot Record";
    case DiskArea::Reserved: return "Reserved";
    case DiskArea::Fat: return "FAT #" + std::to_string(copy);
    case DiskArea::Root: return "Root Directory";
    case DiskArea::Data: return "Cluster " + std::to_string(SectorToCluster(sector, info));
    case DiskArea::Beyond: return "Beyond the last cluster";
  }
  return "";
}

std::string Letter(const TDisk& disk) { return std::string(1, disk.Info.Letter()); }

}  // namespace

// The line above the sector: where it is, and the view's state.
class THeaderLine : public TView {
 public:
  THeaderLine(const TRect& bounds, TDiskEditor& editor) : TView(bounds), editor_(editor) {
    GrowMode = gfGrowHiX;
  }
  void Draw() override {
    TDrawBuffer b;
    const uint8_t color = GetColor(uint8_t{6});
    b.MoveChar(0, ' ', color, Size.x);
    b.MoveStr(0, CutTo(editor_.HeaderText(), Size.x), color);
    WriteLine(0, 0, Size.x, 1, b);
  }

 private:
  TDiskEditor& editor_;
};

// The title is built from *disk before the pointer moves into Disk, as the base class is
// initialised first. Marks and the bar's range must be set before ReadShown, which uses both. The
// header is inserted before View exists, so HeaderText allows for a null View.
TDiskEditor::TDiskEditor(std::unique_ptr<TDisk> disk)
    : TSystemWindow(InitialBounds(), "Disk Editor " + Letter(*disk) + ":", wnNoNumber, 0),
      Disk(std::move(disk)) {
  HelpCtx = hcDiskEditor;
  Disk->OnError = [](const std::string& message) { MsgBox("%s", {message}, mfErrorOK); };
  readOnly_ = dos::SectorWriteCheck(Disk->Info.Letter()) != dos::deOk;
  Bar = StandardScrollBar(sbVertical);
  header_ = new THeaderLine(TRect(1, 1, Size.x - 1, 2), *this);
  Insert(header_);
  View = new TSectorView(TRect(1, 2, Size.x - 1, Size.y - 1));
  View->ReadOnly = readOnly_;
  Insert(View);
  Marks.assign(Disk->Info.LastCluster() + 1u, 0);
  // The bar's value is a sector number; a page is one cluster and an arrow one sector.
  Bar->SetParams(0, 0, static_cast<int>(LastSector()), Disk->Info.SectorsPerCluster, 1);
  ReadShown();
  View->Select();
}

TDiskEditor::~TDiskEditor() = default;

void TDiskEditor::SizeLimits(TPoint& min, TPoint& max) {
  TSystemWindow::SizeLimits(min, max);
  min = {44, 8};
}

std::string TDiskEditor::HeaderText() const {
  std::string left =
      FormatStr("Sector %d of %d  %s", static_cast<long>(Sector),
                static_cast<long>(Disk->Info.BootTotalSectors), AreaName(Disk->Info, Sector));
  std::string right = FormatStr("Offset %03X  %s", static_cast<long>(View ? View->CursorByte : 0),
                                View && View->TextMode ? "Text" : "Hex");
  if (View && View->Modified()) right += "  Changed";
  if (readOnly_) right += "  Read only";
  const int width = Size.x - 2;
  // In an 80-column window the width is 78, so a right part of 15 characters pads the left one to
  // 63. Parts that do not fit with two blanks between them are just joined, and THeaderLine cuts
  // off the end.
  if (static_cast<int>(left.size() + right.size()) + 2 > width) return left + "  " + right;
  return PadRight(left, width - static_cast<int>(right.size())) + right;
}

void TDiskEditor::Changed() {
  if (header_) header_->DrawView();
}

// Shows the sector that Sector names, so callers set it first. The bytes go into a local block,
// and a failed read leaves the view as it was.
bool TDiskEditor::ReadShown() {
  SectorBlock bytes(Disk->Info.BytesPerSector);
  if (!::ReadSectors(Disk->Info.Letter(), Sector, 1, bytes.data())) {
    MsgBox("Error reading sector %d", {static_cast<long>(Sector)}, mfErrorOK);
    return false;
  }
  View->Load(bytes);
  // A written mark outranks a read one: showing the sector again does not take it away.
  if (SectorArea(Disk->Info, Sector) == DiskArea::Data) {
    uint32_t c = SectorToCluster(Sector, Disk->Info);
    if (c < Marks.size() && Marks[c] != msWritten) Marks[c] = msRead;
  }
  if (Bar->Value != static_cast<int>(Sector)) Bar->SetValue(static_cast<int>(Sector));
  Changed();
  return true;
}

// Yes goes on only after a good save, No drops the edits once the new sector is loaded, and Cancel
// stays and turns the bar back. A number past the end is held to the last sector.
bool TDiskEditor::GotoSector(uint32_t sector) {
  sector = std::min(sector, LastSector());
  if (View->Modified()) {
    switch (MsgBox("Save changes to sector %d?", {static_cast<long>(Sector)},
                   mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
      case cmYes:
        if (!SaveSector()) return false;
        break;
      case cmNo: break;
      default: Bar->SetValue(static_cast<int>(Sector)); return false;
    }
  }
  // ReadShown works on Sector, so the new number must be in place before the read. After a failure
  // the number and the bar go back to match the bytes still shown.
  const uint32_t old = Sector;
  Sector = sector;
  if (!ReadShown()) {
    Sector = old;
    Bar->SetValue(static_cast<int>(Sector));
    return false;
  }
  return true;
}

bool TDiskEditor::Reread() {
  if (View->Modified() && MsgBox("Discard changes to sector %d?", {static_cast<long>(Sector)},
                                 mfConfirm | mfYesButton | mfNoButton) != cmYes)
    return false;
  if (!Disk->ReloadFat()) MsgBox("Error reading the FAT", mfErrorOK);
  return ReadShown();
}

// True with nothing changed, so that GotoSector and Save and Close can simply go on. False covers
// a drive that refuses writes, a No to the question and a failed write.
bool TDiskEditor::SaveSector() {
  if (!View->Modified()) return true;
  const TDiskInfo& info = Disk->Info;
  const std::string letter = Letter(*Disk);
  // The drive is asked again at each save; readOnly_ holds the answer from when the window was
  // opened.
  switch (dos::SectorWriteCheck(info.Letter())) {
    case dos::deOk: break;
    case dos::deWriteProtect:
      MsgBox("Drive %s: is read-only: the sector cannot be written", {letter}, mfErrorOK);
      return false;
    case dos::deAccessDenied:
      MsgBox("Drive %s: is a mounted device: its sectors cannot be written", {letter}, mfErrorOK);
      return false;
    default:
      MsgBox("Error writing sector %d", {static_cast<long>(Sector)}, mfErrorOK);
      return false;
  }
  if (MsgBox("Write sector %d to drive %s:?", {static_cast<long>(Sector), letter},
             mfConfirm | mfYesButton | mfNoButton) != cmYes)
    return false;
  int copy = 0;
  const DiskArea area = SectorArea(info, Sector, &copy);
  bool ok = true;
  DiskWriteNotice notice{info.Letter(), Sector, 1, area == DiskArea::Boot, this};
  if (area == DiskArea::Fat) {
    // A FAT sector goes to the same place in every copy.
    const uint32_t within = (Sector - info.ReservedSectors) % info.SectorsPerFat;
    // With 1 reserved sector and 9 sectors a FAT, sector 12 lies 2 into the second copy, so
    // sectors 3 and 12 are written. A failed copy does not stop the loop but makes the result
    // false, which keeps Save and Close from closing.
    for (int n = 1; n <= info.NumberOfFats; ++n) {
      uint32_t at =
          info.ReservedSectors + static_cast<uint32_t>(n - 1) * info.SectorsPerFat + within;
      if (!::WriteSectors(info.Letter(), at, 1, View->Bytes.data())) {
        MsgBox("Error writing FAT copy %d", {static_cast<long>(n)}, mfErrorOK);
        ok = false;
      }
    }
    // The notice spans all copies, so it reaches an editor that shows the same place in another
    // copy.
    notice.First = info.ReservedSectors;
    notice.Count = static_cast<uint32_t>(info.NumberOfFats) * info.SectorsPerFat;
  } else if (!::WriteSectors(info.Letter(), Sector, 1, View->Bytes.data())) {
    MsgBox("Error writing sector %d", {static_cast<long>(Sector)}, mfErrorOK);
    return false;
  }
  View->Accept();
  Written(notice.First, notice.Count);
  AskDesktop(cmDiskSectorsWritten, &notice);
  return ok;
}

// After a write: the map's marks, and the FAT (or, after the boot sector,
// the whole description) read again, as what was written may be part of it.
void TDiskEditor::Written(uint32_t first, uint32_t count) {
  for (uint32_t s = first; s < first + count; ++s)
    if (SectorArea(Disk->Info, s) == DiskArea::Data) {
      uint32_t c = SectorToCluster(s, Disk->Info);
      if (c < Marks.size()) Marks[c] = msWritten;
    }
  // Reopen loads the FAT as well, so ReloadFat is left for the other areas. Testing the first
  // sector is enough, as a boot sector is written with a count of 1.
  if (SectorArea(Disk->Info, first) == DiskArea::Boot) {
    if (!Reopened()) return;
  } else if (!Disk->ReloadFat()) {
    MsgBox("Error reading the FAT", mfErrorOK);
  }
  Changed();
}

// The boot sector was written: the drive's description again, or the window
// goes when it no longer describes a drive.
bool TDiskEditor::Reopened() {
  if (!Disk->Reopen()) {
    MsgBox("%s", {Disk->OpenError()}, mfErrorOK);
    Close();
    return false;
  }
  // The old marks go because a new description may number the clusters differently and change
  // LastCluster, which sizes the vector.
  Marks.assign(Disk->Info.LastCluster() + 1u, 0);
  Bar->SetParams(static_cast<int>(std::min(Sector, LastSector())), 0,
                 static_cast<int>(LastSector()), Disk->Info.SectorsPerCluster, 1);
  return true;
}

void TDiskEditor::Notice(const DiskWriteNotice& notice) {
  if (notice.From == this || notice.Letter != Disk->Info.Letter()) return;
  if (notice.BootSector) {
    if (!Reopened()) return;
  } else {
    Disk->ReloadFat();
  }
  // A view with unsaved edits is not read again, so the edits stay. First 1 and Count 18 cover
  // sectors 1 to 18.
  if (!View->Modified() && Sector >= notice.First && Sector < notice.First + notice.Count)
    ReadShown();
  Changed();
}

void TDiskEditor::Find(bool again) {
  if ((!again || LastFind.Bytes.empty()) && !AskFind(LastFind)) return;
  uint32_t sector = 0, offset = 0;
  bool readError = false;
  // Find Again starts one byte past the cursor, or it would find the match the cursor stands on:
  // after a match at 20 it searches from 21.
  const uint32_t from = static_cast<uint32_t>(View->CursorByte) + (again ? 1 : 0);
  if (!SearchSectors(Disk->Info, Sector, from, LastFind.Bytes, LastFind.IgnoreCase, sector, offset,
                     &readError)) {
    if (readError)
      MsgBox("Error reading the disk", mfErrorOK);
    else
      MsgBox("Search string not found", mfInformation | mfOKButton);
    return;
  }
  if (sector != Sector && !GotoSector(sector)) return;
  View->SetCursorByte(static_cast<int>(offset), static_cast<int>(LastFind.Bytes.size()));
}

void TDiskEditor::ShowOwner() {
  std::string owner = SectorOwner(Sector, *Disk);
  // A colon in second place marks a path such as A:\DOS\X, which gets the heading; other answers
  // are shown as they come.
  if (owner.size() > 2 && owner[1] == ':') owner = std::string(OwnerAllocatedTo) + "\r\r" + owner;
  MsgBox("%s", {owner}, mfInformation | mfOKButton);
}

// Takes the bytes from the view, unsaved edits included. A sector of 512 bytes gives 34 lines: the
// heading, a blank one and 32 rows of 16 bytes.
std::vector<std::string> TDiskEditor::SectorLines() const {
  std::vector<std::string> lines;
  lines.push_back(FormatStr("Drive %s:  Sector %d  %s", Letter(*Disk), static_cast<long>(Sector),
                            AreaName(Disk->Info, Sector)));
  lines.emplace_back();
  const SectorBlock& bytes = View->Bytes;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    std::string hex = FormatStr("%03X  ", static_cast<long>(at)), text;
    for (std::size_t k = at; k < at + 16 && k < bytes.size(); ++k) {
      // A dash follows the eighth byte of a row. In the text column, bytes outside 20h to 7Eh
      // become dots.
      hex += HexByte(bytes[k]) + (k == at + 7 ? "-" : " ");
      text += bytes[k] >= 0x20 && bytes[k] < 0x7F ? static_cast<char>(bytes[k]) : '.';
    }
    lines.push_back(hex + " " + text);
  }
  return lines;
}

// Holds up closing and quitting while the sector has unsaved changes. Yes lets the window go only
// when the save succeeds, No lets it go without them, and any other answer keeps it open.
bool TDiskEditor::Valid(uint16_t command) {
  if ((command == cmClose || command == cmQuit) && View && View->Modified()) {
    switch (MsgBox("Save changes to sector %d?", {static_cast<long>(Sector)},
                   mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
      case cmYes: return SaveSector();
      case cmNo: return true;
      default: return false;
    }
  }
  return TSystemWindow::Valid(command);
}

// The Edit menu belongs to the active editor: it is put in the menu bar on activation and taken
// out when the window loses it.
void TDiskEditor::SetState(uint16_t state, bool enable) {
  TSystemWindow::SetState(state, enable);
  if ((state & sfActive) && MenuBarPresent()) SetEditMenu(enable ? DiskEditMenu() : nullptr);
}

// The base class goes first, so the views in the window get their events; one they clear arrives
// here as evNothing and falls to the default.
void TDiskEditor::HandleEvent(TEvent& event) {
  TSystemWindow::HandleEvent(event);
  const TDiskInfo& info = Disk->Info;
  switch (event.what) {
    case evKeyDown: {
      uint32_t to = Sector;
      switch (event.keyDown.keyCode) {
        case kbPgDn: to = Sector < LastSector() ? Sector + 1 : Sector; break;
        case kbPgUp: to = Sector > 0 ? Sector - 1 : 0; break;
        case kbCtrlPgUp: to = 0; break;
        case kbCtrlPgDn: to = LastSector(); break;
        default: return;
      }
      ClearEvent(event);
      if (to != Sector) GotoSector(to);
      return;
    }
    case evCommand: {
      switch (event.message.command) {
        case cmDiskReread: Reread(); break;
        case cmDiskSave: SaveSector(); break;
        case cmDiskSaveClose:
          if (SaveSector()) Close();
          break;
        case cmDiskFind: Find(false); break;
        case cmDiskFindAgain: Find(true); break;
        case cmDiskPrint: PrintDiskLines(Title, SectorLines()); break;
        case cmDiskTextMode:
          View->SetTextMode(!View->TextMode);
          Changed();
          break;
        case cmDiskGotoBoot: GotoSector(0); break;
        case cmDiskGotoFat: GotoSector(info.ReservedSectors); break;
        case cmDiskGotoRoot: GotoSector(info.RootSector()); break;
        case cmDiskGotoData: GotoSector(info.FirstDataSector); break;
        case cmDiskGotoCluster: {
          // Suggests the cluster shown or, outside the data area, 2, the lowest cluster number.
          uint32_t c =
              SectorArea(info, Sector) == DiskArea::Data ? SectorToCluster(Sector, info) : 2;
          if (AskNumber("Goto Cluster", "~C~luster", c, 2, info.LastCluster(), hcDiskGotoCluster))
            GotoSector(ClusterToSector(info, c));
          break;
        }
        case cmDiskGotoSector: {
          uint32_t s = Sector;
          if (AskNumber("Goto Sector", "~S~ector", s, 0, LastSector(), hcDiskGoto)) GotoSector(s);
          break;
        }
        case cmDiskInfo: ShowDiskInfo(info); break;
        case cmDiskMap: {
          // Works on a copy, so msCurrent does not stay in Marks after the map is closed.
          std::vector<uint8_t> marks = Marks;
          if (SectorArea(info, Sector) == DiskArea::Data)
            marks[SectorToCluster(Sector, info)] = msCurrent;
          int64_t chosen = BrowseDiskMap(*Disk, marks, Sector);
          if (chosen >= 0) GotoSector(static_cast<uint32_t>(chosen));
          break;
        }
        case cmDiskOwner: ShowOwner(); break;
        case cmDiskFileMap: ShowFileMap(*Disk); break;
        case cmDiskFileMapPath: {
          std::string path = Letter(*Disk) + ":\\";
          if (InputTextDialog("Map a File", "~P~ath of the file", path, 79, hcFileMap) == cmOK)
            ShowFileMapOf(*Disk, path);
          break;
        }
        default: return;
      }
      ClearEvent(event);
      return;
    }
    case evBroadcast: {
      const uint16_t command = event.message.command;
      // Bars of other windows broadcast this too, hence the test of infoPtr. A value equal to
      // Sector is the echo of the editor's own SetValue and needs no move.
      if (command == cmScrollBarChanged && event.message.infoPtr == Bar) {
        if (Bar->Value != static_cast<int>(Sector)) GotoSector(static_cast<uint32_t>(Bar->Value));
      } else if (command == cmSectorEdited || command == cmSectorCursorMoved) {
        Changed();
      } else if (command == cmMenuBarRebuilt) {
        // A rebuilt menu bar needs the Edit menu put in again, and just the active editor does so.
        if (GetState(sfActive) && MenuBarPresent()) SetEditMenu(DiskEditMenu());
      } else if (command == cmDiskInUse) {
        auto* letter = static_cast<const char*>(event.message.infoPtr);
        // Clearing the event is the answer that the drive is in use; for another drive it is left
        // to travel on.
        if (letter && UpCaseChar(*letter) == info.Letter()) ClearEvent(event);
      } else if (command == cmDiskSectorsWritten) {
        if (auto* notice = static_cast<const DiskWriteNotice*>(event.message.infoPtr))
          Notice(*notice);
      }
      return;
    }
    default: return;
  }
}

// The lists are built from the back, as each NewItem takes the item after it as its last argument.
// That is why the view commands are made first and then hung behind the Goto submenu, which itself
// ends the Edit menu.
TMenuItem* DiskEditMenu() {
  auto allowed = [](uint16_t command) { return CommandAllowed(command); };
  TMenuItem* views = NewItem(
      "~T~ext/Hex View", "F4", kbF4, allowed(cmDiskTextMode), hcDiskEditMenu,
      NewLine(NewItem(
          "Disk ~I~nformation", "", 0, allowed(cmDiskInfo), hcDiskInfo,
          NewItem("Disk ~M~ap", "F3", kbF3, allowed(cmDiskMap), hcDiskMap,
                  NewItem("Sector ~O~wner", "F5", kbF5, allowed(cmDiskOwner), hcDiskOwner,
                          NewItem("File Ma~p~", "F6", kbF6, allowed(cmDiskFileMap), hcFileMap,
                                  NewItem("Map ~N~amed File...", "", 0, allowed(cmDiskFileMapPath),
                                          hcFileMap)))))));
  // Ctrl+PgUp is given with key code 0, so here it is just text; the key itself is handled in
  // HandleEvent.
  TMenuItem* gotoMenu = PruneMenu(NewSubMenu(
      "~G~oto", hcDiskGoto,
      NewMenu(NewItem(
          "~B~oot Record", "Ctrl+PgUp", 0, allowed(cmDiskGotoBoot), hcDiskGotoBoot,
          NewItem("~F~AT Area", "", 0, allowed(cmDiskGotoFat), hcDiskGotoFat,
                  NewItem("~R~oot Directory", "", 0, allowed(cmDiskGotoRoot), hcDiskGotoRoot,
                          NewItem("~D~ata Area", "", 0, allowed(cmDiskGotoData), hcDiskGotoData,
                                  NewItem("~C~luster...", "F9", kbF9, allowed(cmDiskGotoCluster),
                                          hcDiskGotoCluster,
                                          NewItem("~S~ector...", "F8", kbF8,
                                                  allowed(cmDiskGotoSector), hcDiskGoto))))))),
      views));
  return PruneMenu(NewSubMenu(
      "~E~dit", hcDiskEditMenu,
      NewMenu(NewItem(
          "~R~eread Sector", "", 0, allowed(cmDiskReread), hcDiskReread,
          NewItem(
              "~S~ave Sector", "F2", kbF2, allowed(cmDiskSave), hcDiskSave,
              NewItem("Save and ~C~lose", "", 0, allowed(cmDiskSaveClose), hcDiskSaveClose,
                      NewLine(NewItem("~F~ind...", "F7", kbF7, allowed(cmDiskFind), hcDiskFind,
                                      NewItem("Find ~A~gain", "Ctrl+L", kbCtrlL,
                                              allowed(cmDiskFindAgain), hcDiskFindAgain,
                                              NewItem("~P~rint Sector", "", 0, allowed(cmDiskPrint),
                                                      hcDiskPrint, NewLine(gotoMenu)))))))))));
}
