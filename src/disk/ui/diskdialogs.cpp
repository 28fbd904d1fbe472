/*
 * Asks the user for a number or a search request, shows a disk's description and hands on lines to
 * print. The two questions run in a loop that keeps the typed text and asks again after a bad
 * answer; they return false on cancel. Printing goes through a replaceable routine held in a
 * function's static variable, and while none is set the lines go to a text file the user names.
 */
#include "disk/ui/diskdialogs.h"

#include <algorithm>
#include <charconv>

#include "disk/search.h"
#include "platform/dos/drives.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/filesave.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// The static is built on the first call, so setting the routine does not depend on the order in
// which files are initialised.
DiskPrintRoutine& PrintRoutine() {
  static DiskPrintRoutine routine;
  return routine;
}

}  // namespace

bool AskNumber(const std::string& title, const std::string& label, uint32_t& value, uint32_t first,
               uint32_t last, uint16_t helpCtx) {
  std::string text = std::to_string(value);
  for (;;) {
    if (InputTextDialog(title, label, text, 10, helpCtx) != cmOK) return false;
    std::string digits = StripTrailing(StripLeading(text));
    uint32_t v = 0;
    // The whole text must be used up: "12x" stops at the x and is refused, as are a sign and a
    // number above 4294967295, which overflows.
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (!digits.empty() && ec == std::errc() && p == digits.data() + digits.size() && v >= first &&
        v <= last) {
      value = v;
      return true;
    }
    MsgBox("Enter a number from %d to %d", {static_cast<long>(first), static_cast<long>(last)},
           mfErrorOK);
  }
}

bool AskFind(FindRequest& request) {
  for (;;) {
    auto* d = new TDialog(TRect(0, 0, 50, 12), "Find");
    d->HelpCtx = hcDiskFind;
    TInputLine* line = AddInputUnderLabel(*d, 2, 47, 40, "~T~ext to find", request.Text, 64);
    auto* options =
        new TCheckBoxes(TRect(3, 5, 47, 7), {"~H~ex bytes (EB 3C 90)", "~I~gnore case"});
    // The bits follow the order of the boxes: bit 0 is hex, bit 1 is ignore case, and both
    // together give 3.
    options->Value = static_cast<uint16_t>((request.Hex ? 1 : 0) | (request.IgnoreCase ? 2 : 0));
    d->Insert(options);
    AddOkCancelButtons(*d, 9);
    line->Select();
    bool ok = RunDialogOK(d, [&] {
      request.Text = line->Data;
      request.Hex = options->Value & 1;
      request.IgnoreCase = options->Value & 2;
    });
    // An empty text counts as a cancel. Bytes then still holds what the last search used.
    if (!ok || request.Text.empty()) return false;
    if (!request.Hex) {
      request.Bytes = request.Text;
      return true;
    }
    if (HexBytes(request.Text, request.Bytes)) return true;
    MsgBox("%s is not a list of hex bytes", {request.Text}, mfErrorOK);
  }
}

void ShowDiskInfo(const TDiskInfo& info) {
  struct Line {
    const char* Label;
    std::string Value;
  } lines[] = {
      {"Drive", std::string(1, info.Letter()) + ":"},
      {"FAT kind", FatKindLabel(info.Kind)},
      {"Bytes per sector", std::to_string(info.BytesPerSector)},
      {"Sectors per cluster", std::to_string(info.SectorsPerCluster)},
      {"Bytes per cluster", std::to_string(info.BytesPerCluster)},
      {"Reserved sectors", std::to_string(info.ReservedSectors)},
      {"Number of FATs", std::to_string(info.NumberOfFats)},
      {"Sectors per FAT", std::to_string(info.SectorsPerFat)},
      {"Root entries", std::to_string(info.RootEntries)},
      {"First data sector", std::to_string(info.FirstDataSector)},
      {"Total clusters", std::to_string(info.TotalClusters)},
      {"Free clusters", std::to_string(info.FreeClusters)},
      {"Total sectors", std::to_string(info.TotalSectors)},
      {"Boot sector's total", std::to_string(info.BootTotalSectors)},
      {"Total bytes", std::to_string(info.TotalBytes)},
  };
  // The height follows the table: 15 lines make a dialog of 21 rows, with the text in rows 2 to 16
  // and the button from row 18.
  const int n = static_cast<int>(std::size(lines));
  auto* d = new TDialog(TRect(0, 0, 40, n + 6), "Disk Information");
  d->HelpCtx = hcDiskInfo;
  std::string text;
  for (const Line& l : lines) text += PadRight(l.Label, 21) + PadLeft(l.Value, 12) + "\r";
  d->Insert(new TStaticText(TRect(3, 2, 37, 2 + n), text));
  d->Insert(new TButton(TRect(15, n + 3, 25, n + 5), "O~K~", cmOK, bfDefault));
  d->SelectNext(false);
  RunDialog(d);
}

void SetDiskPrintRoutine(DiskPrintRoutine routine) { PrintRoutine() = std::move(routine); }

void PrintDiskLines(const std::string& title, const std::vector<std::string>& lines) {
  if (PrintRoutine()) {
    PrintRoutine()(title, lines);
    return;
  }
  std::string path = dos::JoinPath(StartDir.empty() ? dos::CurrentDir() : StartDir, "SECTOR.TXT");
  if (InputTextDialog("Print to File", "~F~ile for the printed lines", path, 79, hcDiskPrint) !=
      cmOK)
    return;
  // Blanks around the typed name go before it is made a full path, and the error message below
  // shows that full path.
  path = dos::FExpand(StripTrailing(StripLeading(path)));
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  if (int err = SaveWholeFile(path, text.data(), text.size()))
    MsgBox("Unable to write %s (error %d)", {path, static_cast<long>(err)}, mfErrorOK);
}
