/*
 * Hands a titled list of lines to the installed print routine, and without one asks the user
 * whether to write them to a file or look at them in a list box. SetPrintRoutine and PrintLines
 * share one stored routine, which is tested on each call, so a new one takes effect from the next
 * print.
 */
#include "filemgr/ui/printseam.h"

#include "filemgr/fileops.h"
#include "filemgr/ui/fmdialogs.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "platform/views/program.h"
#include "services/filesave.h"
#include "services/startdir.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dialogs.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// The static is built on first use, so a routine can be set even during static initialisation; it
// starts empty, which PrintLines tests.
PrintRoutine& Routine() {
  static PrintRoutine routine;
  return routine;
}

void Show(const std::string& title, const std::vector<std::string>& lines) {
  int height = DeskTop ? std::min(DeskTop->Size.y, 22) : 22;
  auto* d = new TDialog(TRect(0, 0, 78, height), title);
  d->Options |= ofCentered;
  auto* bar = new TScrollBar(TRect(75, 1, 76, height - 4));
  d->Insert(bar);
  auto* list = new TListBox(TRect(2, 1, 75, height - 4), 1, bar);
  list->NewList(lines);
  d->Insert(list);
  d->Insert(new TButton(TRect(33, height - 3, 43, height - 1), "O~K~", cmOK, bfDefault));
  // Focus starts in the list, so the keys scroll it at once.
  list->Select();
  RunDialog(d);
}

void ToFile(const std::vector<std::string>& lines) {
  std::string path = dos::JoinPath(StartDir, "TAVPRINT.TXT");
  if (!InputBox("Print to File", "~F~ile", path, 79, 0)) return;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  // The save, the error message and the broadcast all use the full path, whatever relative name
  // was typed.
  std::string full = dos::FExpand(path);
  if (int e = SaveWholeFile(full, text.data(), text.size())) {
    MsgBox("Unable to write %s: %s", {full, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  NotifyFileWritten(full);
}

}  // namespace

void SetPrintRoutine(PrintRoutine routine) { Routine() = std::move(routine); }

void PrintLines(const std::string& title, const std::vector<std::string>& lines) {
  if (Routine()) {
    Routine()(title, lines);
    return;
  }
  // Without an application and a desktop no dialog can run, so the lines are dropped.
  if (!Application || !DeskTop) return;
  auto* d = new TDialog(TRect(0, 0, 46, 9), "Print");
  d->Options |= ofCentered;
  d->Insert(
      new TStaticText(TRect(3, 2, 43, 4),
                      "Printing is not available yet: write the printout to a file, or show it?"));
  d->Insert(new TButton(TRect(3, 6, 14, 8), "~F~ile", cmYes, bfDefault));
  d->Insert(new TButton(TRect(17, 6, 28, 8), "~S~how", cmNo, bfNormal));
  d->Insert(new TButton(TRect(31, 6, 43, 8), "Cancel", cmCancel, bfNormal));
  d->SelectNext(false);
  uint16_t choice = RunDialog(d);
  if (choice == cmYes)
    ToFile(lines);
  else if (choice == cmNo)
    Show(title, lines);
}
