// The display pieces of the disk editor and the file map: the map of a whole
// disk (TDiskMap), a block of bytes as characters (TByteGrid), and the hex
// and character view of one sector that the editor edits (TSectorView).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "disk/disk.h"
#include "platform/views/group.h"
#include "platform/views/view.h"
#include "services/commands.h"
#include "services/helpcontexts.h"

// Cell states and what they show (code page 437).
enum : uint8_t {
  msUnused = 0,   // blank
  msBoot = 1,     // "B": the boot record and the reserved sectors
  msFat = 2,      // "F"
  msRoot = 3,     // "D"
  msUsed = 4,     // 08h: a cluster in use (in the file map: of the file)
  msFree = 5,     // B0h
  msRead = 6,     // "r": the disk editor showed a sector of it
  msWritten = 7,  // "w": the disk editor wrote a sector of it
  msCurrent = 8,  // 0Ah: the disk editor's sector is there
  msBad = 9,      // "x"
};

// 60 x 16 cells, one per group of clusters, laid out by columns (cell i in
// column i / 16, row i % 16). A frame is drawn around it by a TMapFrame
// one cell outside (InsertDiskMap puts both into a group).
class TDiskMap : public tv::TView {
 public:
  static constexpr int Columns = 60, Rows = 16, Cells = Columns * Rows;
  TDiskMap(int column, int row, const TDiskInfo& disk, std::span<const uint8_t> fat);
  void Draw() override;
  tv::TPalette GetPalette() const override;
  void HandleEvent(tv::TEvent& event) override;

  // Sets the cluster's cell and redraws it; clusters whose cell is not a
  // data cell (an end mark, a corrupt link) are ignored.
  void MarkCluster(uint32_t cluster, uint8_t state);
  // Every cell up to the last one becomes free (not redrawn).
  void ClearMap();

  // What a cell stands for: its first sector, and for data cells the
  // clusters (false for a system cell or one past the last).
  uint32_t CellSector(int cell) const;
  bool CellClusters(int cell, uint32_t& first, uint32_t& last) const;
  int CellOfSector(uint32_t sector) const;
  void SetCursor(int cell);  // the cell the user is on; -1 none

  uint16_t LastCell = 0;
  uint16_t FirstDataCell = 0;
  uint16_t ClustersPerCell = 1;
  uint32_t SystemStep = 1;  // sectors per system cell
  TDiskInfo Disk;
  std::span<const uint8_t> Fat;
  uint8_t CellState[Cells] = {};
  int Cursor = -1;
};

// The single line around a disk map.
class TMapFrame : public tv::TView {
 public:
  explicit TMapFrame(const tv::TRect& bounds);
  void Draw() override;
};
// Inserts the map and its frame into the group.
void InsertDiskMap(tv::TGroup& group, TDiskMap* map);

// Bytes as characters, row by row across the view's width, from the byte
// `Base` on; the highlighted range in the second colour.
class TByteGrid : public tv::TView {
 public:
  TByteGrid(const tv::TRect& bounds, const uint8_t* data, uint16_t count, uint16_t base,
            int16_t highlightStart, uint16_t highlightLength);
  void Draw() override;
  tv::TPalette GetPalette() const override;
  void SetHighlight(int16_t start, uint16_t length);

  const uint8_t* Data;
  uint16_t Count;
  uint16_t Base;
  int16_t HighlightStart;
  uint16_t HighlightLength;
};

// One sector as offsets, hex pairs and characters (hex mode) or offsets and
// characters (text mode), with a cursor on one byte that the keys, the mouse
// and typing move and edit. The characters are a TByteGrid.
class TSectorView : public tv::TGroup {
 public:
  explicit TSectorView(const tv::TRect& bounds);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void ChangeBounds(const tv::TRect& bounds) override;
  void SetState(uint16_t state, bool enable) override;

  // New contents (not modified); the cursor stays where it was when it fits.
  void Load(std::span<const uint8_t> bytes);
  // The contents as they now stand are the ones on the disk.
  void Accept();
  bool Modified() const { return Bytes != Original; }
  void SetTextMode(bool text);
  void SetCursorByte(int index, int highlightLength = 1);
  int BytesPerRow() const;
  // Keeps the cursor visible, lays out the parts and redraws.
  void Update();

  SectorBlock Bytes, Original;
  int CursorByte = 0;
  bool InChars = false;    // typing goes to the characters (else hex digits)
  bool LowNibble = false;  // the next hex digit is the low one
  bool TextMode = false;
  bool ReadOnly = false;
  int TopRow = 0;
  int Highlight = 1;  // bytes highlighted from the cursor (a found text)

 private:
  friend class THexColumn;
  class THexColumn* hex_;
  TByteGrid* chars_;
  void Move(int to);
  void Type(uint8_t ch);
  bool ByteAt(tv::TPoint local, int& index, bool& inChars);
};
