// The disk editor window (command 63000): one drive sector by sector, in hex
// and characters, with the map of the whole disk, the owner of a sector, the
// file map, searching, and writing a sector back after a confirmation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "disk/disk.h"
#include "disk/ui/diskdialogs.h"
#include "disk/ui/diskviews.h"
#include "platform/views/controls.h"
#include "platform/views/menu.h"
#include "services/ui/broadcasts.h"

// What cmDiskSectorsWritten carries: sectors of a drive were written.
struct DiskWriteNotice {
  char Letter = 0;
  uint32_t First = 0, Count = 0;
  bool BootSector = false;     // the geometry may have changed
  const void* From = nullptr;  // the editor that wrote them
};

class THeaderLine;

class TDiskEditor : public TSystemWindow {
 public:
  // Takes an open disk; the window shows its boot sector.
  explicit TDiskEditor(std::unique_ptr<TDisk> disk);
  ~TDiskEditor() override;

  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  bool Valid(uint16_t command) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;

  // Shows another sector, asking first when the shown one was changed;
  // false when the user kept it or it cannot be read.
  bool GotoSector(uint32_t sector);
  // Writes the shown sector after the confirmation (a FAT sector to every
  // copy); true when written or nothing was changed.
  bool SaveSector();
  // Reads the shown sector and the FAT again (the edits are dropped).
  bool Reread();

  // The header line: sector, area, mode and marks (exposed for tests).
  std::string HeaderText() const;
  // The sector as the Print command's lines.
  std::vector<std::string> SectorLines() const;
  uint32_t LastSector() const { return Disk->Info.BootTotalSectors - 1; }

  std::unique_ptr<TDisk> Disk;
  uint32_t Sector = 0;
  TSectorView* View = nullptr;
  tv::TScrollBar* Bar = nullptr;
  FindRequest LastFind;
  // Per cluster: read (6) or written (7) by this editor, for the map.
  std::vector<uint8_t> Marks;

 private:
  bool ReadShown();
  void Find(bool again);
  void ShowOwner();
  void Written(uint32_t first, uint32_t count);
  void Notice(const DiskWriteNotice& notice);
  bool Reopened();
  void Changed();
  THeaderLine* header_ = nullptr;
  bool readOnly_ = false;
};

// The window's Edit menu, as the permission words allow it.
tv::TMenuItem* DiskEditMenu();

// Command 63000: a disk editor on the drive of the path (its first letter).
void OpenDiskEditor(const std::string& path);
// Command 65034: Format Disks on the letters of the floppy-drive list.
void FormatDisks(const std::string& floppyList);
// Plugs 63000 and 65034 into the shell's dispatch (main calls it).
void RegisterDiskRoutines();
// A log-off (the program stays for the next user) asks each disk editor
// with a changed sector first; false when one keeps it. At log-off the disk
// editors go.
bool DiskEditorsAgreeToEnd(uint16_t command);
void CloseDiskEditors();
