// The Database Utils and Database Upgrade of the Utilities menu: Export Data
// (65030), Trim Timelog (65032), Repair & Condense (65033) and Database
// Upgrade (65037). Export reads through a window's Fileblock when one holds
// the files; the others replace the files, and leave them to the window
// that holds them (FileInUse says which).
#include <algorithm>

#include "database/dbutils.h"
#include "database/ui/dbdialogs.h"
#include "database/ui/dbroutines.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/views.h"
#include "services/commands.h"
#include "services/dates.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/broadcasts.h"
#include "services/ui/dialogs.h"
#include "services/ui/dispatch.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// Blanks are taken off both ends; typed paths and formatted dates pass through here.
std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// "1 record", "2 records".
std::string Counted(long n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The path carries no extension; callers add .DB3, .IX or .CSV to it.
std::string BaseOf(const DatabaseKind& k) { return dos::JoinPath(StartDir, k.FileblockName); }
bool HasFiles(const DatabaseKind& k) { return dos::IsFile(BaseOf(k) + ".DB3"); }

// The databases as buttons, in the order of their kinds.
TRadioButtons* AddDatabaseButtons(TDialog& d, int x, int y) {
  // One button per kind in ascending order makes the group's Value the kind number itself, which
  // callers hand straight to KindOf. The group is as high as the number of names.
  std::vector<std::string> names;
  for (std::uint16_t k = 0; k < DatabaseKindCount; ++k) names.push_back(KindOf(k)->Title);
  auto* buttons = new TRadioButtons(TRect(x, y, x + 24, y + static_cast<int>(names.size())), names);
  return AddUnderLabel(d, buttons, x + 20, "~D~atabase");
}

// A window holding the files is told and keeps them.
bool FilesFree(const DatabaseKind& k) {
  // Both the data file and the index file must be free, since a repair replaces the two together.
  // The index is only asked about when the data file is free.
  return !FileInUse(UpperStr(BaseOf(k) + ".DB3")) && !FileInUse(UpperStr(BaseOf(k) + ".IX"));
}

// The text in done is put before the name on success only. With 3 records trimmed and 40 left the
// box reads "3 records deleted; NAME: 40 records kept, 3 freed slots dropped", with the
// renumbering added when it took place.
void ReportRepair(const DatabaseKind& k, const RepairResult& r, bool ok, const std::string& done) {
  if (!ok) {
    MsgBox("%s not repaired: %s %s",
           {std::string(k.FileblockName), FbErrorText(FbErrorCode), r.Problem}, mfErrorOK);
    return;
  }
  MsgBox("%s%s: %s kept, %s dropped%s",
         {done, std::string(k.FileblockName), Counted(r.Records, "record"),
          Counted(r.SlotsDropped, "freed slot"),
          std::string(r.Renumbered ? "; records renumbered" : "")},
         mfInformation | mfOKButton);
}

// ---- Export Data ----

void ExportData() {
  // The choices are collected first, then the database is read, and the file is written last. Each
  // failure on the way ends the command with its own message.
  auto* d = new TDialog(TRect(0, 0, 56, 15), "Export Data");
  d->HelpCtx = hcExportData;
  TRadioButtons* which = AddDatabaseButtons(*d, 3, 2);
  TInputLine* file =
      AddInputUnderLabel(*d, 9, 53, 53, "~F~ile (empty: the database's name .CSV)", "", 79);
  AddOkCancelButtons(*d, 12);
  which->Select();
  std::uint16_t kind = 0;
  std::string path;
  // The callback copies the choices into locals, and nothing below touches the dialog's views
  // again.
  if (RunDialog(d, [&](std::uint16_t) {
        kind = which->Value;
        path = Trim(file->Data);
      }) != cmOK)
    return;
  const DatabaseKind& k = *KindOf(kind);
  if (!HasFiles(k)) {
    MsgBox("%s has no files: nothing to export", {std::string(k.FileblockName)},
           mfInformation | mfOKButton);
    return;
  }
  // Expanding the path first means that the replace question and the closing message both name the
  // full path, also when only a file name was typed.
  path = dos::FExpand(path.empty() ? BaseOf(k) + ".CSV" : path);
  if (dos::IsFile(path) &&
      MsgBox("Replace %s?", {path}, mfConfirm | mfYesButton | mfNoButton) != cmYes)
    return;
  // This Database has no window behind it: the second argument, which a DatabaseWindow fills with
  // itself, is null.
  Database db(k, nullptr);
  std::string error, csv;
  if (!db.Open(StartDir, error)) {
    // Open can fail without a text; then there is nothing to show and the command just ends.
    if (!error.empty()) MsgBox("%s", {error}, mfErrorOK);
    return;
  }
  // The whole CSV is built in memory before the target is touched, so a read error leaves an
  // existing file of that name as it was.
  if (!ExportCsv(db, csv)) {
    MsgBox("%s", {FbErrorText(db.LastError)}, mfErrorOK);
    return;
  }
  // The count is taken while the database is still open, for the message after the write.
  const int records = static_cast<int>(db.RecordCount());
  db.Close();
  if (int e = SaveWholeFile(path, csv.data(), csv.size())) {
    MsgBox("Unable to write %s: %s", {path, dos::DosErrorReport(e)}, mfErrorOK);
    return;
  }
  MsgBox("%s exported to %s: %s", {std::string(k.FileblockName), path, Counted(records, "record")},
         mfInformation | mfOKButton);
}

// ---- Repair & Condense ----

void RepairAndCondense() {
  auto* d = new TDialog(TRect(0, 0, 50, 16), "Repair & Condense");
  d->HelpCtx = hcRepair;
  TRadioButtons* which = AddDatabaseButtons(*d, 3, 2);
  d->Insert(new TStaticText(TRect(2, 9, 48, 12),
                            "Every index is built anew from the records; freed slots are dropped, "
                            "so records after them are renumbered."));
  AddOkCancelButtons(*d, 13);
  which->Select();
  std::uint16_t kind = 0;
  if (RunDialog(d, [&](std::uint16_t) { kind = which->Value; }) != cmOK) return;
  const DatabaseKind& k = *KindOf(kind);
  if (!HasFiles(k)) {
    MsgBox("%s has no files: nothing to repair", {std::string(k.FileblockName)},
           mfInformation | mfOKButton);
    return;
  }
  // FileInUse tells the user which window holds the files, so no further message is needed here.
  if (!FilesFree(k)) return;
  RepairResult r;
  // The result goes into r and the outcome into ok; ReportRepair needs both, as r.Problem is part
  // of the failure message.
  const bool ok = RepairDatabase(k, StartDir, r);
  ReportRepair(k, r, ok, "");
}

// ---- Trim Timelog ----

void TrimTimelog() {
  // The kind is fixed here, so the dialog asks only for the date. Records are deleted first and
  // the files condensed afterwards, in two separate steps.
  const DatabaseKind& k = *KindOf(dkTimelog);
  if (!HasFiles(k)) {
    MsgBox("The Timelog holds no records", mfInformation | mfOKButton);
    return;
  }
  auto* d = new TDialog(TRect(0, 0, 46, 9), "Trim Timelog");
  d->HelpCtx = hcTrimTimelog;
  TInputLine* date =
      AddInputUnderLabel(*d, 2, 15, 44, "Delete the records that start ~b~efore", "", 10);
  AddOkCancelButtons(*d, 6);
  date->Select();
  std::string before;
  if (RunDialog(d, [&](std::uint16_t) { before = date->Data; }) != cmOK) return;
  // The date in the form the screens give it, which must come back the
  // same from its day number (no 2/30).
  const DateStyle style = ConfiguredDateStyle();
  const DateParts parts = ParseDate(before, style);
  // The typed date is split and formatted anew, so a short entry such as 1/5 style digits takes
  // the screen form before it is checked. Zero parts, a blank day number or a text the date field
  // refuses all end in the same message.
  const std::string shaped = FormatDate(parts.Month, parts.Day, parts.Year, style);
  const double day = DateToDayNumber(shaped, style);
  if (parts.Month <= 0 || parts.Day <= 0 || parts.Year <= 0 || IsBlankValue(day) ||
      !FieldTextValid(shaped, 10, 0, ftDate, style)) {
    MsgBox("Invalid date", mfErrorOK);
    return;
  }
  if (!FilesFree(k)) return;
  // The list lives outside the block because its size is reported after the database has gone out
  // of scope.
  std::vector<std::int32_t> old;
  {
    // The block ends this Database before RepairDatabase works on the same files.
    Database db(k, nullptr);
    std::string error;
    if (!db.Open(StartDir, error)) {
      if (!error.empty()) MsgBox("%s", {error}, mfErrorOK);
      return;
    }
    // The records are gathered before the question, so the user confirms an exact number and the
    // deletion takes exactly this list.
    old = TimelogRecordsBefore(db, day);
    if (old.empty()) {
      // The date shown is made from the day number, so the user sees the day that is really
      // compared with.
      MsgBox("No record starts before %s", {Trim(DayNumberToDate(day, style))},
             mfInformation | mfOKButton);
      return;
    }
    const long count = static_cast<long>(old.size());
    if (MsgBox("Delete %s that %s before %s?",
               {Counted(count, "record"), std::string(count == 1 ? "starts" : "start"),
                Trim(DayNumberToDate(day, style))},
               mfConfirm | mfYesButton | mfNoButton) != cmYes)
      return;
    if (!db.DeleteRecords(old)) {
      MsgBox("%s", {FbErrorText(db.LastError)}, mfErrorOK);
      return;
    }
  }
  // Deleting leaves freed slots behind; the repair drops them and builds the indexes anew.
  RepairResult r;
  const bool ok = RepairDatabase(k, StartDir, r);
  ReportRepair(k, r, ok, Counted(static_cast<long>(old.size()), "record") + " deleted; ");
}

// ---- Database Upgrade ----

void UpgradeDatabases() {
  // Every kind adds one line to this list, and the result is shown once at the end instead of in a
  // box per database.
  std::vector<std::string> lines = {
      "Files of an earlier form are known by their record length and key table.", ""};
  const auto& earlier = EarlierForms();
  bool upgraded = false, pending = false;
  for (std::uint16_t kind = 0; kind < DatabaseKindCount; ++kind) {
    const DatabaseKind& k = *KindOf(kind);
    // A database shown in a window is passed over, because an upgrade would replace files the
    // window is working on. The loop goes on with the next kind.
    if (HasFiles(k) && WindowWithFileOpen(UpperStr(BaseOf(k) + ".DB3"))) {
      lines.push_back(std::string(k.FileblockName) + ": open in a window, not looked at");
      continue;
    }
    const UpgradeFinding f = FindUpgrade(k, StartDir, earlier);
    std::string line = std::string(k.FileblockName) + ": ";
    switch (f.State) {
      case UpgradeFinding::NoFiles: line += "no files"; break;
      case UpgradeFinding::Current: line += "the current form, nothing to upgrade"; break;
      case UpgradeFinding::Unreadable: line += f.Error + ": Repair & Condense first"; break;
      case UpgradeFinding::Unknown: line += f.Shape + ": of no form of this system"; break;
      case UpgradeFinding::Earlier: {
        // Set before the attempt, so a failed upgrade also keeps the line "Nothing needs
        // upgrading." out of the list.
        pending = true;
        RepairResult r;
        if (UpgradeDatabase(k, StartDir, *f.From, r)) {
          upgraded = true;
          line += "upgraded from the form of version " + std::string(f.From->Version) + ", " +
                  std::to_string(r.Records) + " records";
        } else {
          // A failure is only noted in the list; the remaining databases are still looked at.
          line += "not upgraded: " + FbErrorText(FbErrorCode) + " " + r.Problem;
        }
        break;
      }
    }
    lines.push_back(line);
  }
  if (earlier.empty()) lines.push_back("This version knows no earlier form of its databases.");
  if (!pending) lines.push_back("Nothing needs upgrading.");
  (void)upgraded;
  ShowLines("Database Upgrade", lines);
}

}  // namespace

void RegisterDatabaseUtilities() {
  // The routines need neither the command number nor the pointer, so small lambdas drop both.
  SetCommandRoutine(cmExportData, [](std::uint16_t, void*) { ExportData(); });
  SetCommandRoutine(cmTrimTimelog, [](std::uint16_t, void*) { TrimTimelog(); });
  SetCommandRoutine(cmRepair, [](std::uint16_t, void*) { RepairAndCondense(); });
  SetCommandRoutine(cmDatabaseUpgrade, [](std::uint16_t, void*) { UpgradeDatabases(); });
}
