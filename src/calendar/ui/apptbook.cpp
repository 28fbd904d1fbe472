// The appointment book: a page (record) a day in TAVAPPT, found through the
// index of its Date field and edited in the database window, run modally
// over the calendar. A day without a page gets one at once; a page that
// holds nothing but its date when the book closes (a day only looked at,
// or one the user emptied) is removed again, so that no empty pages pile up.
#include "calendar/ui/apptbook.h"

#include <memory>

#include "database/kinds.h"
#include "database/ui/dbroutines.h"
#include "database/ui/dbwindow.h"
#include "fileblock/errortext.h"
#include "platform/views/program.h"
#include "services/real6.h"
#include "services/ui/msgbox.h"

namespace {

// The record manager's text for the last failure, unless the user gave up
// waiting for a lock.
void ReportFailure(const Database& db) {
  if (!db.Cancelled && db.LastError) MsgBox("%s", {FbErrorText(db.LastError)}, mfErrorOK);
}

// Only the Date field has a value.
bool OnlyTheDate(const Database& db, const std::vector<std::uint8_t>& record, int dateField) {
  for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i) {
    if (static_cast<int>(i) == dateField) continue;
    const FieldDescriptor& d = db.Layout.Fields[i];
    if (!FieldIsEmpty(d, record.data() + d.Offset, db.Style())) return false;
  }
  return true;
}

// After the run: the day's page as stored (looked up again, as the user
// may have paged to other days), removed when it holds nothing but its day.
void RemoveEmptyPage(Database& db, int dateField, const std::vector<std::uint8_t>& page) {
  std::int32_t found = 0;
  std::vector<std::uint8_t> stored;
  if (db.FindExact(dateField, page, found) != 1 || !db.Read(found, stored) ||
      !Database::IsLive(stored))
    return;
  if (!OnlyTheDate(db, stored, dateField)) return;
  if (!db.GoTo(found) || !db.DeleteCurrent()) ReportFailure(db);
}

}  // namespace

void OpenAppointmentBook(const GridDay& day) {
  if (!tv::DeskTop || !DayExists(day.Year, day.Month, day.Day)) return;
  std::unique_ptr<DatabaseWindow> book(OpenDatabaseWindow(dkAppointments, 0, false));
  if (!book) return;  // the record manager's box has said why
  Database& db = book->Db;
  const int date = db.Layout.FieldLabelled("Date");
  if (date < 0 || db.Layout.IndexOf(date) == 0) return;

  // The day's page: its Date field holds the day number, the rest is empty.
  std::vector<std::uint8_t> page = db.EmptyRecord(false);
  RealToBytes(static_cast<double>(SerialOf(day)), db.Layout.ValueIn(page, date));
  std::int32_t found = 0;
  switch (db.FindExact(date, page, found)) {
    case 1: db.GoTo(found); break;
    case 0:
      db.CurrentRecord = page;
      if (!db.AddCurrent()) {
        ReportFailure(db);
        return;
      }
      break;
    default:  // a damaged index is no reason to add a second page
      ReportFailure(db);
      return;
  }
  book->ShowRecord();
  book->SetMode(DatabaseWindow::mdEdit);
  tv::DeskTop->ExecView(book.get());
  RemoveEmptyPage(db, date, page);
}
