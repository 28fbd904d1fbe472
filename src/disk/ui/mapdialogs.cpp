// The two dialogs around a disk map: the file map (which clusters a file
// occupies, its first cluster, how many, in how many fragments) and the map
// of the whole disk that the editor moves over.
#include <algorithm>
#include <memory>

#include "disk/filemap.h"
#include "disk/ui/diskdialogs.h"
#include "disk/ui/diskviews.h"
#include "platform/views/controls.h"
#include "platform/views/format.h"
#include "platform/views/program.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// A number right-aligned in its columns, cut to them when wider.
std::string Figure(const char* label, long value, int columns) {
  // The format pads to 5 columns, or to 6 for any other value of columns. With its 7-character
  // label, a 6-column figure fills the 13 columns of the field exactly.
  return label + CutTo(FormatStr(columns == 5 ? "%5d" : "%6d", value), columns);
}

// The map's characters with what they stand for, in the map's colours.
class TMapLegend : public TView {
 public:
  explicit TMapLegend(const TRect& bounds) : TView(bounds) {}
  TPalette GetPalette() const override {
    // Draw picks a state's colour by State + 1, and entry 11 serves the texts and the blank
    // background. The length is given because the tenth byte is zero and would end a plain C
    // string early.
    return TPalette("\x01\x13\x13\x13\x1D\x1D\x13\x13\x13\x00\x06", 11);
  }
  void Draw() override {
    static const struct {
      uint8_t State;
      uint8_t Char;
      const char* Text;
    } items[] = {
        {msBoot, 'B', "Boot"},    {msFat, 'F', "FAT"},         {msRoot, 'D', "Directory"},
        {msUsed, 0x08, "In use"}, {msFree, 0xB0, "Free"},      {msBad, 'x', "Bad"},
        {msRead, 'r', "Read"},    {msWritten, 'w', "Written"}, {msCurrent, 0x0A, "Current"}};
    TDrawBuffer b;
    for (int y = 0; y < Size.y; ++y) {
      b.MoveChar(0, ' ', GetColor(uint8_t{11}), Size.x);
      // Rows past the nine items stay blank.
      if (y < static_cast<int>(std::size(items))) {
        b.MoveChar(0, items[y].Char, GetColor(static_cast<uint8_t>(items[y].State + 1)), 1);
        b.MoveStr(2, items[y].Text, GetColor(uint8_t{11}));
      }
      WriteLine(0, y, Size.x, 1, b);
    }
  }
};

class TDiskMapDialog : public TDialog {
 public:
  TDiskMapDialog(TDisk& disk, const std::vector<uint8_t>& marks, uint32_t sector)
      : TDialog(TRect(0, 0, 79, 20), std::string("Disk Map: ") + disk.Info.Letter() + ":") {
    HelpCtx = hcDiskMap;
    Map = new TDiskMap(2, 2, disk.Info, disk.Fat);
    Map->Options |= ofSelectable;
    // Marks are indexed by cluster number, and 0 means no mark. Data clusters are numbered from 2
    // in a FAT, so the first two elements are skipped.
    for (uint32_t c = 2; c < marks.size(); ++c)
      if (marks[c]) Map->MarkCluster(c, marks[c]);
    Map->Cursor = Map->CellOfSector(sector);
    InsertDiskMap(*this, Map);
    Insert(new TMapLegend(TRect(64, 2, 77, 11)));
    Cell = new TStaticText(TRect(64, 11, 78, 15), "");
    Insert(Cell);
    Insert(new TButton(TRect(64, 15, 76, 17), "~G~oto", cmOK, bfDefault));
    Insert(new TButton(TRect(64, 17, 76, 19), "Cancel", cmCancel, bfNormal));
    // The keys go to the map at first, not to a button inserted after it.
    Map->Select();
    // Describe writes into Cell and reads the map's cursor, so it can run only once both are set
    // up.
    Describe();
  }
  void HandleEvent(TEvent& event) override {
    TDialog::HandleEvent(event);
    if (event.what != evBroadcast) return;
    if (event.message.command == cmDiskMapCursorMoved) {
      Describe();
      // Both broadcasts are used up here. A cell chosen in the map ends the dialog with cmOK, the
      // command of the Goto button.
      ClearEvent(event);
    } else if (event.message.command == cmDiskMapChosen) {
      EndModal(cmOK);
      ClearEvent(event);
    }
  }
  void Describe() {
    // A negative cursor counts as cell 0, here and in BrowseDiskMap.
    const int cell = std::max(0, Map->Cursor);
    std::string text =
        "Cell " + std::to_string(cell) + "\rSector " + std::to_string(Map->CellSector(cell));
    uint32_t first = 0, last = 0;
    // A cell without clusters keeps just its cell and sector lines. Clusters 10 to 13 show as
    // "10-13" under "Clusters", a single one as "10" under "Cluster".
    if (Map->CellClusters(cell, first, last))
      text += std::string(last > first ? "\rClusters\r" : "\rCluster\r") + std::to_string(first) +
              (last > first ? "-" + std::to_string(last) : "");
    Cell->Text = text;
    Cell->DrawView();
  }
  TDiskMap* Map;
  TStaticText* Cell;
};

// Reports a directory that could not be read while the file was looked
// for; "Path not found" of a missing directory is no extra message here.
bool FindQuietly(TDisk& disk, const std::string& path, DirEntry& entry) {
  // The disk's error handler is swapped for one that shows nothing and remembers whether any
  // message was the directory read error; a later, different message does not reset that.
  bool readError = false;
  auto saved = std::move(disk.OnError);
  disk.OnError = [&](const std::string& m) {
    readError = readError || m == MsgErrorReadingDirectory;
  };
  bool found = FindFileEntry(disk, path, entry);
  // The temporary handler refers to the local readError, so it must be gone from the disk before
  // this function returns.
  disk.OnError = std::move(saved);
  if (readError) MsgBox("Error reading directory", mfErrorOK);
  return found;
}

}  // namespace

int64_t BrowseDiskMap(TDisk& disk, const std::vector<uint8_t>& clusterMarks, uint32_t sector) {
  auto* d = new TDiskMapDialog(disk, clusterMarks, sector);
  // The callback reads the cell from the dialog's map; if it never runs, -1 is returned. The
  // 64-bit result keeps -1 apart from every 32-bit sector number.
  int64_t chosen = -1;
  RunDialogOK(d, [&] { chosen = d->Map->CellSector(std::max(0, d->Map->Cursor)); });
  return chosen;
}

void ShowFileMapOf(TDisk& disk, const std::string& path) {
  // The test for an empty path comes first because path[0] is read next. A lower-case drive letter
  // is accepted.
  if (path.empty() || UpCaseChar(path[0]) != disk.Info.Letter()) {
    MsgBox("Selected file is not on disk editor drive", mfErrorOK);
    return;
  }
  DirEntry entry;
  if (!FindQuietly(disk, UpperStr(path), entry)) {
    MsgBox("File not found", mfErrorOK);
    return;
  }
  const FileMap map = MapFile(disk, entry);
  auto* d = new TDialog(TRect(0, 0, 79, 20), "File Map: " + entry.Name());
  d->HelpCtx = hcFileMap;
  auto* diskMap = new TDiskMap(2, 2, disk.Info, disk.Fat);
  // The map is built with the disk's FAT, so it is cleared before the file's own clusters are
  // marked; clearing later would lose the marks.
  diskMap->ClearMap();
  for (uint16_t c : map.Marked) diskMap->MarkCluster(c, msUsed);
  InsertDiskMap(*d, diskMap);
  d->Insert(new TStaticText(TRect(64, 3, 77, 4), "CLUSTER DATA"));
  d->Insert(new TStaticText(TRect(64, 4, 77, 5), std::string(12, '\xC4')));
  d->Insert(new TStaticText(TRect(64, 5, 77, 6), Figure("First: ", map.First, 5)));
  d->Insert(
      new TStaticText(TRect(64, 6, 77, 7), Figure("Total: ", static_cast<long>(map.Count), 5)));
  d->Insert(new TStaticText(TRect(64, 9, 78, 10), "FRAGMENTATION"));
  d->Insert(new TStaticText(TRect(64, 10, 78, 11), std::string(13, '\xC4')));
  d->Insert(new TStaticText(TRect(64, 11, 77, 12),
                            Figure("Total: ", static_cast<long>(map.Fragments), 6)));
  if (map.Damaged) d->Insert(new TStaticText(TRect(64, 13, 78, 16), "Damaged chain: " + map.Fault));
  d->Insert(new TButton(TRect(65, 17, 75, 19), "OK", cmOK, bfDefault));
  d->SelectNext(false);
  RunDialog(d);
}

void ShowFileMap(TDisk& disk) {
  std::string path;
  // The path comes back through the pointer. When nothing fills it in, it stays empty, and that is
  // taken as no current file.
  AskDesktop(cmFmFocusedFile, &path);
  if (path.empty()) {
    MsgBox("No current file in file manager", mfErrorOK);
    return;
  }
  ShowFileMapOf(disk, path);
}
