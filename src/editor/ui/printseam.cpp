/*
 * Passes print lines to the installed routine or, while there is none, joins them with CR LF and
 * saves them under a name the user confirms, PRINT.TXT by default.
 */
#include "editor/ui/printseam.h"

#include "editor/ui/editordialogs.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/ui/msgbox.h"

namespace {
PrintLinesRoutine Printer;
}

// Setting an empty routine brings the file dialog back.
void SetPrintLinesRoutine(PrintLinesRoutine routine) { Printer = std::move(routine); }

void PrintLines(const std::vector<std::string>& lines) {
  if (Printer) {
    Printer(lines);
    return;
  }
  std::string path = dos::FExpand("PRINT.TXT");
  if (!AskFileName("Print to File", "~P~rint to file", path, hcEditorPrint)) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (int e = SaveWholeFile(path, text.data(), text.size()))
    MsgBox("Unable to write %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
}
