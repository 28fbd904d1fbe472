// The dialogs of the disk editor: a line to type, a number, the find
// request, the disk's description, the map to move over, the file map, the
// print seam.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "disk/disk.h"
#include "platform/views/dialog.h"
#include "services/helpcontexts.h"
#include "services/ui/dialogs.h"

// A decimal number from first to last; asks again after a bad one.
bool AskNumber(const std::string& title, const std::string& label, uint32_t& value, uint32_t first,
               uint32_t last, uint16_t helpCtx);

struct FindRequest {
  std::string Text;  // as typed
  bool Hex = false;  // Text holds hex pairs
  bool IgnoreCase = false;
  std::string Bytes;  // what is searched for
};
// False when cancelled; a bad hex text is reported and asked again.
bool AskFind(FindRequest& request);

void ShowDiskInfo(const TDiskInfo& info);

// The map of the whole disk with the editor's marks (one state per cluster,
// 0 for none), the cursor on the cell of `sector`. Enter, a double click or
// Goto: the first sector of the chosen cell; -1 when cancelled.
int64_t BrowseDiskMap(TDisk& disk, const std::vector<uint8_t>& clusterMarks, uint32_t sector);

// The file map of the file manager's focused file (broadcast 59012), or of
// a path typed in the editor.
void ShowFileMap(TDisk& disk);
void ShowFileMapOf(TDisk& disk, const std::string& path);

// Where the disk editor's Print sends its lines. Until the printer services
// take them, the user is asked for a file to write them to.
using DiskPrintRoutine =
    std::function<void(const std::string& title, const std::vector<std::string>& lines)>;
void SetDiskPrintRoutine(DiskPrintRoutine routine);
void PrintDiskLines(const std::string& title, const std::vector<std::string>& lines);
