/*
 * Runs the modal dialogs of a database window: browse, find, sort order, category choice,
 * changed-record question and reports. A dialog is built centred, filled with controls and passed
 * to Run, which executes it, lets a callback copy the control values out and then deletes it; no
 * control may be touched after that. BrowseRecords, FindRecord and ChooseOrder then move the
 * database and call ShowRecord, so that the window follows. RunReport collects what the report
 * needs, has ReportLines produce the text and passes it to Deliver for the screen, a file or the
 * printer.
 */
#include "database/ui/dbdialogs.h"

#include <algorithm>

#include "database/keys.h"
#include "database/reports.h"
#include "database/ui/dbwindow.h"
#include "fileblock/errortext.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/views/views.h"
#include "services/commands.h"
#include "services/filesave.h"
#include "services/helpcontexts.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "services/ui/deskdialog.h"
#include "services/ui/dialogs.h"
#include "services/ui/linesview.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// Empty until SetReportPrinter is called. While it is empty, Deliver offers no Printer button.
ReportPrinter Printer;

// A dialog of that size centred on the desktop.
TDialog* CenteredDialog(int width, int height, const std::string& title) {
  TPoint desk = DesktopSize();
  // A dialog larger than the desktop is cut to fit, so the position is never negative. On a
  // desktop 80 columns wide, a width of 50 gives x = 15.
  width = std::min(width, desk.x);
  height = std::min(height, desk.y);
  int x = (desk.x - width) / 2, y = (desk.y - height) / 2;
  return new TDialog(TRect(x, y, x + width, y + height), title);
}

// Runs a dialog modally where it was placed (it is not centred again when the
// screen changes size) and frees it; take reads its controls before it goes.
// The command that ended it.
std::uint16_t Run(TDialog* d, const std::function<void()>& take = {}) {
  // Without a desktop nothing can be shown, and the result is the same as if the user had
  // cancelled.
  std::uint16_t result = DeskTop ? DeskTop->ExecView(d) : static_cast<std::uint16_t>(cmCancel);
  // The callback runs after Cancel as well, so callers must test the result before using what it
  // copied. It has to run before the delete, because it reads the dialog's controls.
  if (take) take();
  delete d;
  return result;
}

// A list whose double click or Enter ends the dialog with OK.
class PickList : public TListBox {
 public:
  using TListBox::TListBox;
  void HandleEvent(TEvent& event) override {
    if (event.what == evMouseDown && event.mouse.doubleClick) {
      // The base class sees the click first and moves the focus to the row under the mouse. The OK
      // is only queued, so Focused is already right when the dialog ends.
      TListBox::HandleEvent(event);
      PutEvent(CommandEvent(cmOK));
      return;
    }
    TListBox::HandleEvent(event);
  }
  void SelectItem(int) override { PutEvent(CommandEvent(cmOK)); }
};

// A list box with its scroll bar in the dialog at r.
PickList* AddList(TDialog* d, const TRect& r, std::vector<std::string> items, int focus) {
  // The scroll bar takes the column just right of r, so the caller must leave that column free.
  auto* bar = new TScrollBar(TRect(r.b.x, r.a.y, r.b.x + 1, r.b.y));
  d->Insert(bar);
  auto* list = new PickList(r, 1, bar);
  // The items must be in place before the focus is set, because a list can focus only a row it
  // has.
  list->NewList(std::move(items));
  list->FocusItemNum(focus);
  d->Insert(list);
  return list;
}

std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// One line of input; true when ended with OK.
bool AskText(const std::string& title, const std::string& label, std::string& text, int maxLen) {
  TDialog* d = CenteredDialog(50, 8, title);
  TInputLine* line = AddInputUnderLabel(*d, 2, 47, 47, label, text, maxLen);
  AddDatabaseOkCancel(*d, 5);
  line->Select();
  return Run(d, [&] { text = line->Data; }) == cmOK;
}

std::string Today() {
  bios::DateTime t = bios::TheClock().Now();
  return FormatDate(t.month, t.day, t.year);
}

// ---- report destination ----

void Deliver(const std::string& title, const std::string& fileName,
             const std::vector<std::string>& lines) {
  TDialog* d = CenteredDialog(52, 12, "Report");
  std::vector<std::string> choices = {"~S~creen", "~F~ile"};
  // Added last so that Screen stays 0 and File stays 1, the numbers tested below.
  if (Printer) choices.push_back("~P~rinter");
  auto* where = new TRadioButtons(TRect(3, 2, 20, 2 + static_cast<int>(choices.size())), choices);
  AddUnderLabel(*d, where, 20, "Send to");
  TInputLine* file = AddInputUnderLabel(*d, 6, 49, 40, "~N~ame of the file",
                                        dos::JoinPath(StartDir, fileName), 79);
  AddDatabaseOkCancel(*d, 9);
  where->Select();
  std::uint16_t choice = 0;
  std::string path;
  if (Run(d, [&] {
        // Both values are copied here, while the controls still exist.
        choice = where->Value;
        path = Trim(file->Data);
      }) != cmOK)
    return;
  if (choice == 0) {
    ShowLines(title, lines);
  } else if (choice == 1) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    // A blank file name ends the delivery without a message or a file.
    if (path.empty()) return;
    std::string full = dos::FExpandKeepCase(path);
    // A window holding the file would keep or save its old text over the report.
    if (FileInUse(full)) return;
    // The result is a DOS error number, with 0 for success. Other parts are told of the file only
    // after it has been written.
    if (int e = SaveWholeFile(full, text.data(), text.size()))
      MsgBox("Unable to write %s: %s", {full, dos::DosErrorReport(e)}, mfErrorOK);
    else
      NotifyFileWritten(full);
  } else if (Printer && !Printer(lines)) {
    MsgBox("The report could not be printed", mfErrorOK);
  }
}

// Column layout of the browse list: the fields shown, each cut to its width.
struct BrowseColumn {
  int Field;
  int Width;
};

std::vector<BrowseColumn> BrowseColumns(const Database& db, int room) {
  std::vector<BrowseColumn> columns;
  int used = 0;
  for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i) {
    const FieldDescriptor& d = db.Layout.Fields[i];
    if (d.Type == ftRadioButtons || d.Type == ftCheckBoxes || d.Type == ftMemo ||
        PlainLabel(d.Label).empty())
      continue;
    // A column is at least as wide as its label and at most 20. clamp needs its lower bound not
    // above the upper one, so a label shown here must not exceed 20 characters.
    int w = std::clamp<int>(d.Width, static_cast<int>(PlainLabel(d.Label).size()), 20);
    // The first field that does not fit ends the list, so the columns are always the first
    // suitable fields of the form. With room 72 the Generic form uses 10 + 11 + 21 + 9 + 21 = 72
    // up to Publisher, and Category is left out.
    if (used + w + 1 > room) break;
    columns.push_back({static_cast<int>(i), w});
    used += w + 1;
  }
  return columns;
}

}  // namespace

void AddDatabaseOkCancel(TGroup& g, int row) {
  // Two buttons of 10 with a gap of 3 make 23 columns, so starting 12 left of the middle centres
  // them. They take two rows from row on.
  int x = g.Size.x / 2 - 12;
  g.Insert(new TButton(TRect(x, row, x + 10, row + 2), "~O~K", cmOK, bfDefault));
  g.Insert(new TButton(TRect(x + 13, row, x + 23, row + 2), "Cancel", cmCancel, bfNormal));
}

void ShowLines(const std::string& title, std::vector<std::string> lines) {
  ShowLinesDialog(title, std::move(lines), ReportWidth + 4);
}

void SetReportPrinter(ReportPrinter printer) { Printer = std::move(printer); }

TWindow* NewWaitWindow(const std::string& dbName) {
  TPoint desk = DesktopSize();
  int x = std::max(0, (desk.x - 70) / 2), y = std::max(0, (desk.y - 5) / 2);
  auto* w = new TWindow(TRect(x, y, x + 70, y + 5), "Wait", wnNoNumber);
  // No flags means the user can neither move, resize, close nor zoom the window. It is returned
  // without being inserted, so the caller must show it and free it.
  w->Flags = 0;
  w->Insert(
      new TStaticText(TRect(3, 2, 68, 3), "Waiting for database " + dbName + " to be unlocked..."));
  return w;
}

bool PickCategory(std::string& code) {
  std::vector<std::string> names;
  int focus = 0;
  for (std::size_t i = 0; i < Categories().size(); ++i) {
    const Category& c = Categories()[i];
    names.push_back(PadRight(c.Name, 21) + c.Code);
    // The code passed in selects the starting row; an empty or unknown one leaves the first row
    // selected.
    if (UpperStr(Trim(code)) == c.Code) focus = static_cast<int>(i);
  }
  TDialog* d = CenteredDialog(40, 19, "Categories");
  PickList* list = AddList(d, TRect(3, 2, 36, 15), names, focus);
  AddDatabaseOkCancel(*d, 16);
  list->Select();
  int chosen = -1;
  const std::uint16_t result = Run(d, [&] { chosen = list->Focused; });
  // The index is checked before use, and on Cancel code keeps its old value.
  if (result != cmOK || chosen < 0 || chosen >= static_cast<int>(Categories().size())) return false;
  code = Categories()[static_cast<std::size_t>(chosen)].Code;
  return true;
}

ChangedChoice AskChangedRecord() {
  TDialog* d = CenteredDialog(46, 9, "Error");
  // The leading \x03 is the static text's sign for centring.
  d->Insert(new TStaticText(TRect(3, 2, 43, 4), "\x03Someone else has modified this record"));
  d->Insert(new TButton(TRect(3, 5, 16, 7), "~O~verwrite", cmYes, bfNormal));
  d->Insert(new TButton(TRect(17, 5, 29, 7), "~R~eload", cmNo, bfDefault));
  d->Insert(new TButton(TRect(31, 5, 43, 7), "Cancel", cmCancel, bfNormal));
  d->SelectNext(false);
  switch (Run(d)) {
    case cmYes: return ChangedChoice::Overwrite;
    case cmNo: return ChangedChoice::Reload;
    // Escape, closing the dialog and a missing desktop all end here, so a record is overwritten
    // only on an explicit Overwrite.
    default: return ChangedChoice::Cancel;
  }
}

void BrowseRecords(DatabaseWindow& w) {
  Database& db = w.Db;
  const std::vector<std::int32_t> records = RecordsInOrder(db);
  if (records.empty()) {
    Beep();
    return;
  }
  TPoint desk = DesktopSize();
  const int width = std::min(78, desk.x);
  // The list is width - 5 columns wide and draws its text one column in, which leaves width - 6
  // for the fields. The header starts at column 3 for the same reason and lines up with them.
  const std::vector<BrowseColumn> columns = BrowseColumns(db, width - 6);
  std::string header;
  for (const BrowseColumn& c : columns)
    header += PadRight(CutTo(PlainLabel(db.Layout.Fields[static_cast<std::size_t>(c.Field)].Label),
                             c.Width),
                       c.Width) +
              " ";
  std::vector<std::string> lines;
  std::vector<std::uint8_t> r;
  int focus = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::string line;
    if (db.Read(records[i], r))
      for (const BrowseColumn& c : columns)
        line += PadRight(CutTo(Trim(db.TextOf(c.Field, r, true)), c.Width), c.Width) + " ";
    // A record that cannot be read still gets an empty line, because the chosen line number is
    // used as the index into records.
    lines.push_back(StripTrailing(line));
    if (records[i] == db.RecNo) focus = static_cast<int>(i);
  }
  TDialog* d = CenteredDialog(width, desk.y, "Browse " + w.BaseTitle);
  d->Insert(new TStaticText(TRect(3, 1, d->Size.x - 3, 2), StripTrailing(header)));
  PickList* list = AddList(d, TRect(2, 2, d->Size.x - 3, d->Size.y - 4), lines, focus);
  AddDatabaseOkCancel(*d, d->Size.y - 3);
  list->Select();
  int chosen = -1;
  const std::uint16_t result = Run(d, [&] { chosen = list->Focused; });
  // After Cancel the record that was current is selected again, if there was one.
  if (result == cmOK && chosen >= 0 && chosen < static_cast<int>(records.size()))
    db.GoTo(records[static_cast<std::size_t>(chosen)]);
  else if (db.RecNo > 0)
    db.GoTo(db.RecNo);
  w.ShowRecord();
}

void FindRecord(DatabaseWindow& w) {
  Database& db = w.Db;
  const std::vector<int>& keys = db.Layout.KeyFields;
  if (keys.empty() || db.RecordCount() <= 0) {
    Beep();
    return;
  }
  std::vector<std::string> labels;
  int width = 10, initial = 0;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(keys[k])];
    labels.push_back(PlainLabel(d.Label));
    width = std::max<int>(width, d.Width);
    // The dialog starts on the field the database is ordered by, or on the first key when the
    // order is sequential.
    if (keys[k] == db.OrderField()) initial = static_cast<int>(k);
  }
  const int rows = static_cast<int>(labels.size());
  TDialog* d = CenteredDialog(std::max(40, width + 8), rows + 10, "Find Record");
  auto* field = new TRadioButtons(TRect(3, 2, d->Size.x - 3, 2 + rows), labels);
  field->Value = static_cast<std::uint16_t>(initial);
  field->Sel = initial;
  AddUnderLabel(*d, field, 20, "~F~ield");
  TInputLine* value = AddInputUnderLabel(*d, rows + 3, 3 + width + 2, 20, "~V~alue", "", width);
  AddDatabaseOkCancel(*d, rows + 6);
  value->Select();
  int chosen = 0;
  std::string text;
  if (Run(d, [&] {
        chosen = std::min<int>(field->Value, rows - 1);
        text = value->Data;
      }) != cmOK)
    return;
  const int f = keys[static_cast<std::size_t>(chosen)];
  const FieldDescriptor& desc = db.Layout.Fields[static_cast<std::size_t>(f)];
  // The search value travels in a record that is empty except for the searched field, so it is
  // stored in the same form as in real records.
  std::vector<std::uint8_t> probe = db.EmptyRecord(false);
  // Typed text is shaped by the field's own rules before storing, and text that still does not
  // suit the type is refused before any search.
  const std::string shaped = NormalizeFieldText(desc, text, db.Style());
  if (!StoreFieldText(desc, shaped, db.Layout.ValueIn(probe, f), db.Style())) {
    MsgBox("Invalid entry", mfErrorOK);
    return;
  }
  std::int32_t found = 0;
  // The search accepts the first key at or after the value, so the beginning of a name is enough.
  // On failure the window returns to its current record, and a cancelled search shows no message.
  if (!db.FindAtOrAfter(f, probe, found)) {
    if (!db.Cancelled) MsgBox("%s", {FbErrorText(db.LastError)}, mfErrorOK);
    if (db.RecNo > 0) db.GoTo(db.RecNo);
    w.ShowRecord();
    return;
  }
  db.GoTo(found);
  w.ShowRecord();
}

void ChooseOrder(DatabaseWindow& w) {
  Database& db = w.Db;
  std::vector<std::string> labels = {"Sequential"};
  for (int f : db.Layout.KeyFields)
    labels.push_back(PlainLabel(db.Layout.Fields[static_cast<std::size_t>(f)].Label));
  const int rows = static_cast<int>(labels.size());
  TDialog* d = CenteredDialog(36, rows + 7, "Order/Sort");
  auto* order = new TRadioButtons(TRect(3, 2, 33, 2 + rows), labels);
  // Button 0 is Sequential and button k is the k-th key field, the same numbering as OrderKey, so
  // the value can be used directly and goes back through FieldOfIndex.
  order->Value = static_cast<std::uint16_t>(db.OrderKey);
  order->Sel = db.OrderKey;
  AddUnderLabel(*d, order, 20, "~O~rder by");
  AddDatabaseOkCancel(*d, rows + 3);
  order->Select();
  int chosen = 0;
  if (Run(d, [&] { chosen = order->Value; }) != cmOK) return;
  db.ChooseOrder(db.Layout.FieldOfIndex(chosen));
  // Going to the same record again keeps it on display while its neighbours change with the new
  // order.
  if (db.RecNo > 0) db.GoTo(db.RecNo);
  w.ShowRecord();
}

void RunReport(DatabaseWindow& w, std::uint16_t command) {
  Database& db = w.Db;
  if (!*db.Kind.ReportTitle) {
    Beep();
    return;
  }
  ReportRequest request;
  request.Command = command;
  if (command == cmReportKeywordMatch) {
    // A keyword of blanks counts as Cancel. It is tested trimmed and then stored trimmed, so
    // blanks around the word do not prevent matches.
    if (!AskText("Keyword Match", "~K~eyword", request.Keyword, 40) ||
        Trim(request.Keyword).empty())
      return;
    request.Keyword = Trim(request.Keyword);
  } else if (command == cmReportSingleCategory) {
    if (!PickCategory(request.Category)) return;
  }
  // ReportLines prints the current entry from memory, so what has been typed in the form must be
  // moved there first.
  if (command == 0 || command == cmReportCurrentEntry) w.TakeForm();
  // The lines are complete before the destination dialog opens. The suggested file name comes from
  // the kind, such as TAVGEN.RPT.
  Deliver(db.Kind.ReportTitle, std::string(db.Kind.FileblockName) + ".RPT",
          ReportLines(db, request, Today()));
}
