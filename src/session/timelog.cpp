// The Timelog records of the runs: written with the run's start when the
// program is left for it, given the end when the program is back (swap mode)
// or starts again after it (the session file keeps the record's number).
// TAVTLOG is opened through the databases' engine, so that a Timelog window
// of this program shares its Fileblock.
#include "database/database.h"
#include "services/real6.h"
#include "services/strings.h"
#include "session/session.h"

namespace {

bool OpenTimelog(Database& db, const std::string& startDir, std::string& error) {
  if (db.Open(startDir, error)) return true;
  if (error.empty()) error = "the Timelog database is locked";
  return false;
}

void PutText(Database& db, const char* label, const std::string& text) {
  const int f = db.Layout.FieldLabelled(label);
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(f)];
  StoreFieldText(d, CutTo(text, d.Width), db.Layout.ValueIn(db.CurrentRecord, f), db.Style());
}

std::string TextOf(const Database& db, const char* label) {
  return StripTrailing(
      StripLeading(db.TextOf(db.Layout.FieldLabelled(label), db.CurrentRecord, false)));
}

void PutEnd(Database& db, const NowPair& end) {
  RealToBytes(end.DayNumber, &db.CurrentRecord[TimelogEndDate]);
  RealToBytes(end.Seconds, &db.CurrentRecord[TimelogEndTime]);
  db.UpdateElapsed(db.CurrentRecord);
}

// The pending record, when it is still the one written for this run.
bool AtPendingRecord(Database& db, const Session& session) {
  if (!session.Pending || !db.GoTo(session.Pending->RecNo)) return false;
  return Database::IsLive(db.CurrentRecord) && TextOf(db, "User ID") == session.UserId &&
         RealFromBytes(&db.CurrentRecord[TimelogStartDate]) == session.Pending->StartDay &&
         RealFromBytes(&db.CurrentRecord[TimelogStartTime]) == session.Pending->StartTime &&
         IsBlankValue(RealFromBytes(&db.CurrentRecord[TimelogEndDate]));
}

}  // namespace

bool StartTimelog(const std::string& startDir, Session& session, const std::string& activity,
                  const std::string& program, const NowPair& start, std::string& error) {
  Database db(*KindOf(dkTimelog), nullptr);
  if (!OpenTimelog(db, startDir, error)) return false;
  db.CurrentRecord = db.EmptyRecord(false);
  PutText(db, "User ID", session.UserId);
  PutText(db, "Project", session.ProjectId);
  PutText(db, "Activity", activity);
  PutText(db, "Program", program);
  RealToBytes(start.DayNumber, &db.CurrentRecord[TimelogStartDate]);
  RealToBytes(start.Seconds, &db.CurrentRecord[TimelogStartTime]);
  db.UpdateElapsed(db.CurrentRecord);
  if (!db.AddCurrent()) {
    error = FbErrorText(db.LastError);
    return false;
  }
  session.Pending = Session::Run{db.RecNo, start.DayNumber, start.Seconds};
  return true;
}

bool CompleteTimelog(const std::string& startDir, Session& session, const NowPair& end,
                     std::string& error) {
  if (!session.Pending) return true;
  Database db(*KindOf(dkTimelog), nullptr);
  if (!OpenTimelog(db, startDir, error)) return false;
  bool ok;
  if (AtPendingRecord(db, session) && db.StoredState() == 1) {
    PutEnd(db, end);
    ok = db.ReplaceCurrent();
  } else {
    // Removed or changed meanwhile: the run is written whole again.
    db.CurrentRecord = db.EmptyRecord(false);
    PutText(db, "User ID", session.UserId);
    PutText(db, "Project", session.ProjectId);
    RealToBytes(session.Pending->StartDay, &db.CurrentRecord[TimelogStartDate]);
    RealToBytes(session.Pending->StartTime, &db.CurrentRecord[TimelogStartTime]);
    PutEnd(db, end);
    ok = db.AddCurrent();
  }
  if (!ok) {
    error = FbErrorText(db.LastError);
    return false;
  }
  session.Pending.reset();
  return true;
}

bool DropTimelog(const std::string& startDir, Session& session, std::string& error) {
  if (!session.Pending) return true;
  Database db(*KindOf(dkTimelog), nullptr);
  if (!OpenTimelog(db, startDir, error)) return false;
  const bool here = AtPendingRecord(db, session);
  if (here && !db.DeleteRecords({db.RecNo})) {
    error = FbErrorText(db.LastError);
    return false;
  }
  session.Pending.reset();
  return true;
}
