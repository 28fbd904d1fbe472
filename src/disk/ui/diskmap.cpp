// The disk map. The system area takes cells in proportion to its size in
// sectors, with the step the data area would have at one cluster a cell;
// the data area shares the remaining cells out, several clusters a cell on a
// large disk. A cell shows bad if any of its clusters is bad, else in use if
// any is in use, else free.
#include <algorithm>

#include "disk/ui/diskviews.h"

using namespace tv;

namespace {

// Indexed by cell state, so the order has to follow the ms values in diskviews.h; a new state
// needs an entry here and one in GetPalette.
constexpr uint8_t StateChars[10] = {' ', 'B', 'F', 'D', 0x08, 0xB0, 'r', 'w', 0x0A, 'x'};
// The system area never takes more than half the map.
constexpr uint32_t MaxSystemCells = TDiskMap::Cells / 2 - 1;

}  // namespace

// Lays the map out in one pass: the system cells first, since their number fixes FirstDataCell,
// then the data cells. With 2847 clusters and data from sector 33, the step is 2847 / 959 + 1 = 3,
// the system area takes cells 0 to 11, and the data cells hold 2847 / 947 + 1 = 4 clusters each,
// ending at cell 723.
TDiskMap::TDiskMap(int column, int row, const TDiskInfo& disk, std::span<const uint8_t> fat)
    : TView(TRect(column, row, column + Columns, row + Rows)), Disk(disk), Fat(fat) {
  const uint32_t tc = disk.TotalClusters;
  const uint32_t fds = disk.FirstDataSector;
  CellState[0] = msBoot;
  uint32_t step = tc / (Cells - 1) + 1;
  // Rounded up, the new step keeps the system area within its limit: 1000 sectors at step 1 become
  // step 3 and 334 cells.
  if ((fds - 1 + step - 1) / step > MaxSystemCells)
    step = (fds - 1 + MaxSystemCells - 1) / MaxSystemCells;
  SystemStep = step;
  uint32_t cell = 1;
  for (uint32_t s = 1; s < fds; s += step, ++cell) {
    // A cell that spans two areas shows the one its first sector lies in.
    CellState[cell] = s < disk.ReservedSectors ? msBoot : s < disk.RootSector() ? msFat : msRoot;
  }
  FirstDataCell = static_cast<uint16_t>(cell);
  // The added 1 rounds the share up, so the last cluster cannot land beyond the end of CellState.
  ClustersPerCell = static_cast<uint16_t>(tc / (Cells - 1 - FirstDataCell) + 1);
  for (uint32_t c = 2; c <= disk.LastCluster(); ++c) {
    uint8_t& state = CellState[FirstDataCell + (c - 2) / ClustersPerCell];
    uint16_t v = GetFatEntry(fat, disk.Kind, c);
    if (v == FatFree) {
      // Free replaces only a blank cell, so a free cluster does not hide a used or bad one already
      // counted in the same cell.
      if (state == msUnused) state = msFree;
    } else if (v == FatBad) {
      state = msBad;
    } else if (state != msBad) {
      state = msUsed;
    }
  }
  LastCell = static_cast<uint16_t>(FirstDataCell + (tc - 1) / ClustersPerCell);
}

TPalette TDiskMap::GetPalette() const {
  return TPalette("\x01\x13\x13\x13\x1D\x1D\x13\x13\x13\x00", 10);
}

void TDiskMap::Draw() {
  TDrawBuffer b;
  for (int y = 0; y < Size.y; ++y) {
    b.MoveChar(0, ' ', GetColor(uint8_t{1}), Size.x);
    for (int x = 0; x < Size.x; ++x) {
      int cell = x * Rows + y;
      // Without the row test a taller view would show cell 16 at the foot of column 0 as well as
      // at the top of column 1.
      if (cell > LastCell || y >= Rows) continue;
      uint8_t state = CellState[cell];
      uint8_t attr = GetColor(static_cast<uint8_t>(state + 1));
      // The cursor cell in reverse, so it shows on any terminal.
      if (cell == Cursor) attr = static_cast<uint8_t>((attr << 4 & 0x70) | (attr >> 4 & 0x0F));
      b.MoveChar(x, StateChars[state], attr, 1);
    }
    WriteLine(0, y, Size.x, 1, b);
  }
}

// The new state replaces whatever the cell showed, for all the clusters that share it. Only that
// one cell is written to the screen.
void TDiskMap::MarkCluster(uint32_t cluster, uint8_t state) {
  if (!Disk.IsCluster(cluster)) return;
  const uint32_t cell = FirstDataCell + (cluster - 2) / ClustersPerCell;
  if (cell < FirstDataCell || cell > LastCell) return;
  CellState[cell] = state;
  const int x = static_cast<int>(cell) / Rows, y = static_cast<int>(cell) % Rows;
  // Same colours as in Draw, so marking the cell under the cursor keeps it reversed. The swap
  // drops the intensity bit: 1Eh becomes 61h.
  uint8_t attr = GetColor(static_cast<uint8_t>(state + 1));
  if (static_cast<int>(cell) == Cursor)
    attr = static_cast<uint8_t>((attr << 4 & 0x70) | (attr >> 4 & 0x0F));
  TDrawBuffer b;
  b.MoveChar(0, StateChars[state], attr, 1);
  WriteLine(x, y, 1, 1, b);
}

// The system cells are cleared too; cells past LastCell stay blank.
void TDiskMap::ClearMap() { std::fill(CellState, CellState + LastCell + 1, msFree); }

// No cursor (-1) counts as the boot sector, and a cell past the last gives the first sector of the
// last cluster.
uint32_t TDiskMap::CellSector(int cell) const {
  if (cell <= 0) return 0;
  if (cell < FirstDataCell) return 1 + static_cast<uint32_t>(cell - 1) * SystemStep;
  uint32_t first = 0, last = 0;
  if (!CellClusters(cell, first, last)) return ClusterToSector(Disk, Disk.LastCluster());
  return ClusterToSector(Disk, first);
}

bool TDiskMap::CellClusters(int cell, uint32_t& first, uint32_t& last) const {
  if (cell < FirstDataCell || cell > LastCell) return false;
  first = 2 + static_cast<uint32_t>(cell - FirstDataCell) * ClustersPerCell;
  // The last cell may be only partly filled, so its range is cut at the last cluster.
  last = std::min<uint32_t>(first + ClustersPerCell - 1, Disk.LastCluster());
  return true;
}

// The reverse of CellSector: with a step of 3, sectors 4 to 6 give cell 2, whose first sector is
// 4.
int TDiskMap::CellOfSector(uint32_t sector) const {
  if (sector == 0) return 0;
  if (sector < Disk.FirstDataSector)
    return std::min<int>(static_cast<int>(1 + (sector - 1) / SystemStep), FirstDataCell - 1);
  if (sector >= Disk.TotalSectors) return LastCell;
  return FirstDataCell + static_cast<int>((SectorToCluster(sector, Disk) - 2) / ClustersPerCell);
}

// Redraws the whole view, as the old cursor cell must lose its reverse too, then tells the owner,
// even when the cell did not change.
void TDiskMap::SetCursor(int cell) {
  Cursor = std::clamp(cell, -1, static_cast<int>(LastCell));
  DrawView();
  if (Owner) Message(Owner, evBroadcast, cmDiskMapCursorMoved, this);
}

void TDiskMap::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  // A map that is not selectable is display only and leaves keys and clicks alone.
  if (!(Options & ofSelectable)) return;
  if (event.what == evMouseDown) {
    TPoint p = MakeLocal(event.mouse.where);
    int cell = p.x * Rows + p.y;
    if (cell <= LastCell) {
      SetCursor(cell);
      // The cursor has moved by now, so the owner finds the chosen cell in Cursor.
      if (event.mouse.doubleClick && Owner) Message(Owner, evBroadcast, cmDiskMapChosen, this);
    }
    ClearEvent(event);
  } else if (event.what == evKeyDown) {
    // With no cursor yet, movement counts from cell 0.
    int to = Cursor < 0 ? 0 : Cursor;
    switch (event.keyDown.keyCode) {
      case kbUp: to -= 1; break;
      case kbDown: to += 1; break;
      // One column is 16 cells. From cell 5 this gives -11, which the clamp below turns into cell
      // 0.
      case kbLeft: to -= Rows; break;
      case kbRight: to += Rows; break;
      case kbHome: to = 0; break;
      case kbEnd: to = LastCell; break;
      case kbPgUp: to -= 4 * Rows; break;
      case kbPgDn: to += 4 * Rows; break;
      default: return;
    }
    // Clamped to 0 here because SetCursor would take -1 as no cursor.
    SetCursor(std::clamp(to, 0, static_cast<int>(LastCell)));
    ClearEvent(event);
  }
}

TMapFrame::TMapFrame(const TRect& bounds) : TView(bounds) {}

void TMapFrame::Draw() {
  const uint8_t attr = GetColor(uint8_t{6});  // the owner's text colour
  TDrawBuffer b;
  for (int y = 0; y < Size.y; ++y) {
    const bool edge = y == 0 || y == Size.y - 1;
    b.MoveChar(0, edge ? 0xC4 : ' ', attr, Size.x);
    b.PutChar(0, y == 0 ? 0xDA : y == Size.y - 1 ? 0xC0 : 0xB3);
    b.PutChar(Size.x - 1, y == 0 ? 0xBF : y == Size.y - 1 ? 0xD9 : 0xB3);
    WriteLine(0, y, Size.x, 1, b);
  }
}

// The frame's Draw fills its inside with blanks, so the map goes in after it to lie on top. The
// map's position must leave one free cell on each side.
void InsertDiskMap(TGroup& group, TDiskMap* map) {
  TRect r = map->GetBounds();
  group.Insert(new TMapFrame(TRect(r.a.x - 1, r.a.y - 1, r.b.x + 1, r.b.y + 1)));
  group.Insert(map);
}
