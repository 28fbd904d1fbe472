/*
 * Runs one database's record buffers, movements and changes on top of the record manager. Database
 * objects with the same data path share one Fileblock through a process-wide list, which also
 * holds who stepped the index last and where replaced or deleted records went. A movement saves
 * the current record with Departing, reads another by index or slot, and ends in Moved, which
 * keeps or restores it. A change locks, begins, updates data and keys, and ends in Commit; its
 * move is logged once it is committed. Password bytes are shifted in the stored record and plain
 * in the buffers.
 */
#include "database/database.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "database/keys.h"
#include "fileblock/errortext.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "services/numbers.h"
#include "services/passwordshift.h"
#include "services/real6.h"
#include "services/strings.h"

int LockWaitPauseMs = 100;
int LockWaitRounds = 30;

namespace {

// Database objects on the same files share one Fileblock; the index
// positions are shared with it, so a movement starts by finding its own
// entry again when another Database stepped the index last.
// A replaced record takes a new slot (the record manager cannot take back
// within one change a slot it freed in it), and a deleted one none: the
// moves let a Database that holds an older record number find its record.
struct RecordMove {
  std::int32_t From, To;  // To 0: deleted
};

// One entry per open data file. Moves grows for as long as the entry lives, and each Database
// remembers how far it has read it, so entries must not be removed or reordered.
struct SharedFileblock {
  std::string DataPath;
  Fileblock Fb = nullptr;
  int Users = 0;
  // The Database whose entry the index stands on, and in which index; null makes the next
  // Reposition search again.
  const Database* Positioned = nullptr;
  int PositionedKey = 0;
  std::vector<RecordMove> Moves;
};

std::vector<SharedFileblock>& SharedFileblocks() {
  static std::vector<SharedFileblock> shared;
  return shared;
}

// The pointer leads into the vector, so it must not be kept across an Open or Close that adds or
// removes an entry.
SharedFileblock* SharedOf(Fileblock fb) {
  for (SharedFileblock& s : SharedFileblocks())
    if (s.Fb == fb) return &s;
  return nullptr;
}

void MarkPositioned(Fileblock fb, const Database* db, int key) {
  if (SharedFileblock* s = SharedOf(fb)) {
    s->Positioned = db;
    s->PositionedKey = key;
  }
}

class NoHooks : public LockWaitHooks {
 public:
  void ShowWait(bool) override {}
  // Without a user to ask, the wait is given up at the first question, so Call returns with
  // Cancelled set.
  bool AskRetry(std::uint16_t) override { return false; }
  void Pause(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

// The files on disk have the record length and the key table of the form.
bool ShapeMatches(Fileblock fb, const RecordLayout& l) {
  if (FbRecLen(fb) != l.RecLen) return false;
  int count = 0;
  const KeyTable onDisk = FbKeyTable(fb, count);
  const KeyTable form = l.Keys();
  // The counts must agree before the loop, which indexes both tables by the same k.
  if (count != static_cast<int>(l.KeyFields.size())) return false;
  for (int k = 0; k < count; ++k) {
    const KeyDef& a = onDisk[static_cast<std::size_t>(k)];
    const KeyDef& b = form[static_cast<std::size_t>(k)];
    if (a.KeyLen != b.KeyLen || a.AllowDups != b.AllowDups) return false;
  }
  return true;
}

}  // namespace

Database::Database(const DatabaseKind& kind, LockWaitHooks* hooks)
    : Kind(kind), Layout(LayoutOf(*kind.Form)), DbName(kind.FileblockName), hooks_(hooks) {
  // One stateless object serves each Database built without hooks, so hooks_ can be used without a
  // null test. Hooks passed in are not owned and must outlive the Database.
  static NoHooks none;
  if (!hooks_) hooks_ = &none;
  CurrentRecord = EmptyRecord(false);
  OriginalRecord = StoredRecord = CurrentRecord;
}

Database::~Database() { Close(); }

DateStyle Database::Style() const { return ConfiguredDateStyle(); }

// Runs op until it ends with an error class other than 2, then returns FbOk. Since op may run many
// times, it must be harmless to repeat after a lock failure. LastError is written on failure and
// not cleared on success, so it is meaningful only after a false result.
bool Database::Call(const std::function<void()>& op) {
  Cancelled = false;
  int rounds = 0;
  for (;;) {
    op();
    if (FbErrorClass() != 2) {
      waitCount_ = 0;
      if (waitShown_) {
        waitShown_ = false;
        hooks_->ShowWait(false);
      }
      if (!FbOk) {
        LastError = FbErrorCode;
        LastDosError = FbDosError;
      }
      return FbOk;
    }
    const std::uint16_t code = FbErrorCode;
    // The count stops at 255 because the byte would otherwise wrap to 0. The window appears at the
    // 11th failed try, and Retry leaves it up, since only rounds starts over.
    if (waitCount_ < 255) ++waitCount_;
    if (waitCount_ > 10 && !waitShown_) {
      waitShown_ = true;
      hooks_->ShowWait(true);
    }
    if (++rounds >= LockWaitRounds) {
      rounds = 0;
      if (!hooks_->AskRetry(code)) {
        waitCount_ = 0;
        if (waitShown_) {
          waitShown_ = false;
          hooks_->ShowWait(false);
        }
        // Cancelled with LastError 0 tells callers that the user gave up, so Open leaves its error
        // text empty. The code is handed back to the record manager's status after the reset.
        Cancelled = true;
        LastError = 0;
        FbResetStatus();
        FbFail(code);
        return false;
      }
    }
    hooks_->Pause(LockWaitPauseMs);
  }
}

std::string Database::LastErrorText() const {
  std::string text = FbErrorText(LastError);
  if (LastError == FbErrDos && LastDosError) text += ": " + dos::DosErrorReport(LastDosError);
  return text;
}

bool Database::Open(const std::string& startDir, std::string& error) {
  error.clear();
  if (Fb) return true;
  LastError = 0;
  const std::string base = dos::JoinPath(startDir, Kind.FileblockName);
  dataPath_ = UpperStr(base + ".DB3");
  // A data file already open in this process is joined, not opened again. The upper-case path is
  // the key, so a different case of the same path still matches.
  for (SharedFileblock& s : SharedFileblocks()) {
    if (s.DataPath == dataPath_) {
      Fb = s.Fb;
      ++s.Users;
      return true;
    }
  }
  Fileblock fb = nullptr;
  bool ok;
  // The data file alone decides between creating and opening.
  if (!dos::IsFile(base + ".DB3")) {
    const KeyTable keys = Layout.Keys();
    const int count = static_cast<int>(Layout.KeyFields.size());
    ok = Call([&] { FbCreate(fb, base, Layout.RecLen, count, keys); });
  } else {
    ok = Call([&] { FbOpen(fb, base); });
  }
  if (!ok) {
    if (!Cancelled) error = LastErrorText();
    return false;
  }
  // Checked before the Fileblock is published: reading records of another length or with other
  // keys through this layout would misplace the fields.
  if (!ShapeMatches(fb, Layout)) {
    FbClose(fb);
    error = std::string(Kind.FileblockName) +
            " does not match the form of this version: convert it with Database Upgrade";
    return false;
  }
  // Every change is journalled, so that an add, a replace or a delete
  // happens whole or not at all.
  if (!Call([&] { FbSetJournalMode(fb, true); })) {
    if (!Cancelled) error = LastErrorText();
    FbClose(fb);
    return false;
  }
  // Fb is set after the last step that can fail, so a failed Open leaves the Database closed.
  Fb = fb;
  SharedFileblocks().push_back({dataPath_, fb, 1, nullptr, 0, {}});
  return true;
}

void Database::Close() {
  if (!Fb) return;
  auto& shared = SharedFileblocks();
  auto it = std::find_if(shared.begin(), shared.end(),
                         [&](const SharedFileblock& s) { return s.Fb == Fb; });
  if (it != shared.end()) {
    // The list must not keep a pointer to a Database that is going away: another one created at
    // the same address would pass for the index's owner.
    if (it->Positioned == this) it->Positioned = nullptr;
    // While others still use the Fileblock, this Database just lets go of it; the last user
    // unlocks and closes.
    if (--it->Users > 0) {
      Fb = nullptr;
      return;
    }
    shared.erase(it);
  }
  Call([&] { FbUnlock(Fb); });
  Fileblock fb = Fb;
  Call([&] { FbClose(fb); });
  // A close the drive refused leaves the Fileblock open; the record manager
  // closes it at program end.
  Fb = nullptr;
}

bool Database::HasFile(const std::string& fullDosPath) const {
  if (!Fb || dataPath_.size() < 4) return false;
  // Dropping three characters keeps the dot, so USERS.DB3 gives the stem USERS. to which the
  // extensions are added.
  const std::string stem = dataPath_.substr(0, dataPath_.size() - 3);
  const std::string p = UpperStr(fullDosPath);
  return p == stem + "DB3" || p == stem + "IX" || p == stem + "DIA";
}

// IndexOf gives 0 for a field without an index, which is the physical order. This sets the order
// alone; the current record and the index position stay.
void Database::ChooseOrder(int field) { OrderKey = field >= 0 ? Layout.IndexOf(field) : 0; }

std::int32_t Database::RecordCount() const { return Fb ? FbRecordsInUse(Fb) : 0; }

std::vector<std::uint8_t> Database::EmptyRecord(bool preset) const {
  std::vector<std::uint8_t> r(Layout.RecLen, 0);
  // The clock is read once for the whole record, so preset date and time fields come from the same
  // moment.
  NowPair now = preset ? NowValues() : NowPair{};
  for (const FieldDescriptor& d : Layout.Fields) SetEmptyValue(d, r.data() + d.Offset, preset, now);
  return r;
}

// The first four bytes are the link of a freed slot; four zeros mean a record in use. That is why
// the add and replace paths clear them before storing.
bool Database::IsLive(const std::vector<std::uint8_t>& record) {
  return record.size() >= 4 && record[0] == 0 && record[1] == 0 && record[2] == 0 && record[3] == 0;
}

std::string Database::KeyOf(int field, const std::vector<std::uint8_t>& record) const {
  if (field < 0) return "";
  return KeyValue(Layout.Fields[static_cast<std::size_t>(field)], Layout.ValueIn(record, field),
                  Style());
}

std::string Database::TextOf(int field, const std::vector<std::uint8_t>& record,
                             bool masked) const {
  return FieldDisplayText(Layout.Fields[static_cast<std::size_t>(field)],
                          Layout.ValueIn(record, field), Style(), masked);
}

// ---- the Users password ----

void Database::Encode(std::vector<std::uint8_t>& r) const {
  if (Kind.Kind != dkUsers || r.size() < UsersPasswordOffset + 1u + UsersPasswordRoom) return;
  // The length byte is stored unshifted and is capped at the field's room, so a damaged length
  // cannot lead outside the password. The shift wraps within a byte, and Decode undoes it exactly;
  // running either one twice would garble the text.
  const std::size_t n = std::min<std::size_t>(r[UsersPasswordOffset], UsersPasswordRoom);
  for (std::size_t i = 0; i < n; ++i)
    r[UsersPasswordOffset + 1 + i] =
        static_cast<std::uint8_t>(r[UsersPasswordOffset + 1 + i] - PasswordShift);
}

void Database::Decode(std::vector<std::uint8_t>& r) const {
  if (Kind.Kind != dkUsers || r.size() < UsersPasswordOffset + 1u + UsersPasswordRoom) return;
  const std::size_t n = std::min<std::size_t>(r[UsersPasswordOffset], UsersPasswordRoom);
  for (std::size_t i = 0; i < n; ++i)
    r[UsersPasswordOffset + 1 + i] =
        static_cast<std::uint8_t>(r[UsersPasswordOffset + 1 + i] + PasswordShift);
}

// ---- reading and moving ----

bool Database::ReadInto(std::int32_t n, std::vector<std::uint8_t>& buffer) {
  // A zeroed buffer passes IsLive, so callers must test the result of the read before they ask
  // whether the record is live.
  buffer.assign(Layout.RecLen, 0);
  if (!Call([&] { FbReadRecord(Fb, n, buffer.data()); })) return false;
  // A freed slot keeps its old bytes behind the link; only a live record
  // holds a password to decode.
  if (IsLive(buffer)) Decode(buffer);
  return true;
}

bool Database::Read(std::int32_t n, std::vector<std::uint8_t>& buffer) {
  return Fb && ReadInto(n, buffer);
}

void Database::ShowEmpty() {
  Seen();
  CurrentRecord = EmptyRecord(false);
  RecNo = 0;
  OriginalRecord = CurrentRecord;
}

// Moves logged up to now are older than the record just read. StoredState follows later ones
// alone, since an old move may concern an earlier record in the same slot.
void Database::Seen() {
  if (SharedFileblock* s = SharedOf(Fb)) seenMoves_ = s->Moves.size();
}

void Database::Record(std::int32_t from, std::int32_t to) {
  if (SharedFileblock* s = SharedOf(Fb)) {
    s->Moves.push_back({from, to});
    // The Database's own move counts as seen, because the caller moves RecNo itself.
    seenMoves_ = s->Moves.size();
  }
}

// Starts a movement: keeps the shown buffer for Moved to restore and returns the number to go back
// to.
std::int32_t Database::Departing() {
  departed_ = CurrentRecord;
  return RecNo;
}

// A failed movement stays on the record it started from (as it was shown:
// reading it again could fail as the movement did).
bool Database::Moved(bool ok, std::int32_t previous) {
  Seen();
  if (!ok) {
    RecNo = previous;
    CurrentRecord = departed_;
    // With no earlier record to return to, the empty record is shown.
    if (previous <= 0) {
      std::uint16_t error = LastError;
      ShowEmpty();
      LastError = error;
    }
  }
  OriginalRecord = CurrentRecord;
  return ok;
}

bool Database::PhysicalStep(int direction) {
  const std::int32_t slots = FbRecordSlots(Fb);
  std::vector<std::uint8_t> buffer;
  // The start slot is outside the search: with FbRecordSlots 6, slots 1 to 5 exist, First starts
  // from 0 and Last from 6. RecNo and CurrentRecord change only once a live record has been read.
  for (std::int32_t n = RecNo + direction; n >= 1 && n < slots; n += direction) {
    if (!ReadInto(n, buffer)) return false;
    if (IsLive(buffer)) {
      RecNo = n;
      CurrentRecord = buffer;
      return true;
    }
  }
  return false;
}

bool Database::Reposition() {
  SharedFileblock* s = SharedOf(Fb);
  // The index already stands on this record's entry, so the search can be spared.
  if (s && s->Positioned == this && s->PositionedKey == OrderKey) return true;
  const std::string key = KeyOf(OrderField(), CurrentRecord);
  std::int32_t found = 0;
  std::string at = key;
  bool ok = Call([&] { FbSearchKey(Fb, OrderKey, found, at); });
  // Among equal keys, the entry of this record; an index holds at most as
  // many entries as there are records, which bounds the walk.
  for (std::int32_t steps = 0; ok && found < RecNo && at == key && steps <= RecordCount(); ++steps)
    ok = Call([&] { FbNextKey(Fb, OrderKey, found, at); });
  MarkPositioned(Fb, this, OrderKey);
  return ok;
}

bool Database::IndexStep(bool forward) {
  std::int32_t found = 0;
  std::string key;
  auto step = [&] {
    return Call([&] {
      if (forward)
        FbNextKey(Fb, OrderKey, found, key);
      else
        FbPrevKey(Fb, OrderKey, found, key);
    });
  };
  if (RecNo > 0) Reposition();
  bool ok = step();
  if (!ok && (FbErrorCode == FbErrNextInvalid || FbErrorCode == FbErrPrevInvalid)) {
    // The index has lost its position. Clearing the owner first is needed, as Reposition would
    // otherwise return early without searching; the step is then tried once more.
    MarkPositioned(Fb, nullptr, 0);
    Reposition();
    ok = step();
  }
  MarkPositioned(Fb, this, OrderKey);
  if (!ok) {
    // The position falls back to the entry at that end.
    const std::uint16_t error = LastError;
    // After running off the end forward, the reset and one step back land on the last entry;
    // backward, the first. These calls can overwrite LastError, so the step's own error is put
    // back.
    Call([&] { FbResetKey(Fb, OrderKey); });
    std::int32_t n = 0;
    std::string k;
    Call([&] {
      if (forward)
        FbPrevKey(Fb, OrderKey, n, k);
      else
        FbNextKey(Fb, OrderKey, n, k);
    });
    LastError = error;
    return false;
  }
  RecNo = found;
  return ReadInto(RecNo, CurrentRecord);
}

// First (the start) or Last: from the reset position of the order's index
// one step in, or the first live slot from that end of the data file.
bool Database::End(bool first) {
  const std::int32_t previous = Departing();
  if (!Fb || RecordCount() <= 0) {
    ShowEmpty();
    return false;
  }
  bool ok;
  if (OrderKey) {
    std::int32_t found = 0;
    std::string key;
    ok = Call([&] { FbResetKey(Fb, OrderKey); }) && Call([&] {
           if (first)
             FbNextKey(Fb, OrderKey, found, key);
           else
             FbPrevKey(Fb, OrderKey, found, key);
         });
    MarkPositioned(Fb, this, OrderKey);
    if (ok) {
      RecNo = found;
      ok = ReadInto(RecNo, CurrentRecord);
    }
  } else {
    // Places RecNo just outside the slots, so the first one tested is 1 or the highest; Moved puts
    // the old number back if no live slot is found.
    RecNo = first ? 0 : FbRecordSlots(Fb);
    ok = PhysicalStep(first ? +1 : -1);
  }
  return Moved(ok, previous);
}

bool Database::Step(bool forward) {
  const std::int32_t previous = Departing();
  if (!Fb || RecordCount() <= 0) {
    ShowEmpty();
    return false;
  }
  return Moved(OrderKey ? IndexStep(forward) : PhysicalStep(forward ? +1 : -1), previous);
}

bool Database::GoTo(std::int32_t n) {
  if (!Fb || RecordCount() <= 0) {
    ShowEmpty();
    return false;
  }
  const std::int32_t previous = Departing();
  RecNo = n;
  bool ok = ReadInto(n, CurrentRecord);
  if (ok && OrderKey) {
    // The index may be marked as this Database's while it still stands on the record being left,
    // so the mark is cleared to force a search for the new one.
    MarkPositioned(Fb, nullptr, 0);
    ok = Reposition();
  }
  return Moved(ok, previous);
}

bool Database::FindAtOrAfter(int field, const std::vector<std::uint8_t>& record,
                             std::int32_t& found) {
  // Only the index moves here; RecNo and CurrentRecord stay on the record shown. A field without
  // an index is refused.
  const int k = Layout.IndexOf(field);
  if (!Fb || k == 0) return false;
  std::string key = KeyOf(field, record);
  bool ok = Call([&] { FbSearchKey(Fb, k, found, key); });
  MarkPositioned(Fb, this, k);
  return ok;
}

int Database::FindExact(int field, const std::vector<std::uint8_t>& record, std::int32_t& found) {
  const int k = Layout.IndexOf(field);
  if (!Fb || k == 0) return -1;
  const std::string key = KeyOf(field, record);
  const bool hit = Call([&] { FbFindKey(Fb, k, found, key); });
  MarkPositioned(Fb, this, k);
  if (hit) return 1;
  // LastError was set by the lookup that just failed, so it can tell a missing key from a real
  // error.
  return !Cancelled && LastError == FbErrNoMatch ? 0 : -1;
}

// ---- the unique keys and the counter ----

int Database::UniqueConflict(bool editing) {
  for (std::size_t i = 0; i < Layout.Fields.size(); ++i) {
    const FieldDescriptor& d = Layout.Fields[i];
    if (!(d.Flags & ffUniqueKey)) continue;
    const int field = static_cast<int>(i);
    // A counter is raised until its value is free; there are no more taken
    // values than records.
    for (std::int32_t tries = 0;; ++tries) {
      std::int32_t found = 0;
      const int hit = FindExact(field, CurrentRecord, found);
      // A failed lookup is reported like a collision, so a value that could not be checked does
      // not pass as free.
      if (hit < 0) return field;
      if (hit == 0) break;
      if (editing && found == RecNo) break;
      // If 7 and 8 are taken, a counter of 7 is raised to 8, then 9, in CurrentRecord itself. With
      // 2 records at most 3 raises are made before the field is reported; fields of other types
      // are reported at once.
      if (d.Type != ftCounter || tries > RecordCount()) return field;
      std::uint8_t* value = Layout.ValueIn(CurrentRecord, field);
      std::string next = IncrementCounter(TextOf(field, CurrentRecord));
      StoreFieldText(d, next, value, Style());
    }
  }
  return -1;
}

std::string Database::NextCounter(int& field) {
  field = -1;
  for (std::size_t i = 0; i < Layout.Fields.size(); ++i)
    if (Layout.Fields[i].Type == ftCounter && (Layout.Fields[i].Flags & ffUniqueKey)) {
      field = static_cast<int>(i);
      break;
    }
  if (field < 0 || !Fb) return "";
  const int order = OrderKey;
  const std::int32_t recNo = RecNo;
  const auto current = CurrentRecord, original = OriginalRecord;
  Lock();
  ChooseOrder(field);
  // Last in the counter's own index reads the highest key. With no records it shows the empty
  // record, and the count starts from that record's text.
  Last();
  std::string counter = IncrementCounter(StripTrailing(TextOf(field, CurrentRecord)));
  OrderKey = order;
  // GoTo puts the index back but reloads the record from disk, so the saved buffers are restored
  // after it to keep unsaved input. The counter is not reserved: UniqueConflict raises it if
  // another record takes it first.
  if (recNo > 0) GoTo(recNo);
  RecNo = recNo;
  CurrentRecord = current;
  OriginalRecord = original;
  Unlock();
  return counter;
}

// ---- changes ----

bool Database::Lock() {
  return Call([&] { FbLock(Fb); });
}
void Database::Unlock() {
  Call([&] { FbUnlock(Fb); });
}

bool Database::InsertKeys(std::int32_t n, const std::vector<std::uint8_t>& record) {
  // Changing keys can shift the index position, so no Database may rely on it afterwards.
  MarkPositioned(Fb, nullptr, 0);
  for (std::size_t k = 1; k <= Layout.KeyFields.size(); ++k) {
    // Indexes count from 1, KeyFields from 0. A failure leaves the earlier keys inserted until
    // Commit rolls the change back.
    const std::string key = KeyOf(Layout.KeyFields[k - 1], record);
    if (!Call([&] { FbInsertKey(Fb, static_cast<int>(k), n, key); })) return false;
  }
  return true;
}

// Needs the record as it is stored, not as edited: the keys are computed from it and must match
// the entries on disk.
bool Database::RemoveKeys(std::int32_t n, const std::vector<std::uint8_t>& record) {
  MarkPositioned(Fb, nullptr, 0);
  for (std::size_t k = 1; k <= Layout.KeyFields.size(); ++k) {
    const std::string key = KeyOf(Layout.KeyFields[k - 1], record);
    if (!Call([&] { FbRemoveKey(Fb, static_cast<int>(k), n, key); })) return false;
  }
  return true;
}

bool Database::AddRecord(const std::vector<std::uint8_t>& record, std::int32_t& n) {
  // Encoding works on a copy, so the caller's buffer keeps the plain password.
  std::vector<std::uint8_t> stored = record;
  std::fill(stored.begin(), stored.begin() + 4, 0);
  Encode(stored);
  return Call([&] { FbAddRecord(Fb, n, stored.data()); });
}

// Ends the change: committed when every step worked, else rolled back, so
// that the files hold the state from before it. The first error is kept.
bool Database::Commit(bool ok) {
  if (ok) return Call([&] { FbEndChange(Fb, true); });
  const std::uint16_t error = LastError;
  const bool cancelled = Cancelled;
  // The rollback is called directly, without the lock-wait rule, and the result stays false
  // however it ends.
  FbEndChange(Fb, false);
  LastError = error;
  Cancelled = cancelled;
  return false;
}

bool Database::AddCurrent() {
  if (!Fb) return false;
  Lock();
  std::fill(CurrentRecord.begin(), CurrentRecord.begin() + 4, 0);
  std::int32_t n = 0;
  bool ok = Call([&] { FbBeginChange(Fb); });
  ok = ok && AddRecord(CurrentRecord, n) && InsertKeys(n, CurrentRecord);
  if (!Commit(ok)) {
    Unlock();
    return false;
  }
  Call([&] { FbFlush(Fb); });
  // Reads the new record back and finds its place in the current order; OriginalRecord then
  // matches what was stored.
  GoTo(n);
  Unlock();
  return true;
}

int Database::StoredState() {
  // Where the record went since it was read here.
  if (SharedFileblock* s = SharedOf(Fb)) {
    // One pass follows a chain, since later moves stand later in the list: with 5 to 8 and then 8
    // to 11, RecNo 5 ends at 11. A deletion ends at 0.
    for (std::size_t i = seenMoves_; i < s->Moves.size(); ++i)
      if (s->Moves[i].From == RecNo) RecNo = s->Moves[i].To;
    seenMoves_ = s->Moves.size();
  }
  if (RecNo == 0) return 2;
  if (!ReadInto(RecNo, StoredRecord)) return -1;
  if (!IsLive(StoredRecord)) return 2;
  return StoredRecord == OriginalRecord ? 1 : 0;
}

bool Database::ReplaceCurrent() {
  if (!Fb) return false;
  Lock();
  std::fill(CurrentRecord.begin(), CurrentRecord.begin() + 4, 0);
  std::int32_t n = 0;
  bool ok = Call([&] { FbBeginChange(Fb); });
  // StoredRecord must hold the record at RecNo, as StoredState leaves it. If it is no longer live
  // there is nothing to remove, and CurrentRecord is simply added.
  if (ok && IsLive(StoredRecord))
    ok = RemoveKeys(RecNo, StoredRecord) && Call([&] { FbDeleteRecord(Fb, RecNo); });
  ok = ok && AddRecord(CurrentRecord, n) && InsertKeys(n, CurrentRecord);
  if (!Commit(ok)) {
    Unlock();
    return false;
  }
  // Logged after the commit, because a move from a rolled-back change would send other Databases
  // to a slot that was not filled.
  if (IsLive(StoredRecord)) Record(RecNo, n);
  Call([&] { FbFlush(Fb); });
  GoTo(n);
  Unlock();
  return true;
}

bool Database::DeleteCurrent() {
  if (!Fb || RecordCount() <= 0 || RecNo <= 0) return false;
  Lock();
  // Read again so that the keys removed are those on disk, whatever CurrentRecord holds. If the
  // record is already gone, only the movement follows.
  if (!ReadInto(RecNo, StoredRecord)) {
    Unlock();
    return false;
  }
  if (IsLive(StoredRecord)) {
    bool ok = Call([&] { FbBeginChange(Fb); });
    ok = ok && RemoveKeys(RecNo, StoredRecord) && Call([&] { FbDeleteRecord(Fb, RecNo); });
    if (!Commit(ok)) {
      Unlock();
      return false;
    }
    Record(RecNo, 0);
  }
  Call([&] { FbFlush(Fb); });
  if (RecordCount() <= 0) {
    ShowEmpty();
  } else if (OrderKey) {
    // The deleted record's key still marks its place: with A, C and D, deleting C finds D, and
    // deleting D finds nothing and goes to Last, which is C.
    std::string key = KeyOf(OrderField(), CurrentRecord);
    std::int32_t found = 0;
    if (Call([&] { FbSearchKey(Fb, OrderKey, found, key); }))
      GoTo(found);
    else
      Last();
  } else if (PhysicalStep(+1)) {
    // PhysicalStep does not pass through Moved here, so the copy for later comparison is made by
    // hand.
    OriginalRecord = CurrentRecord;
  } else {
    Last();
  }
  Unlock();
  return true;
}

bool Database::DeleteRecords(const std::vector<std::int32_t>& recNos) {
  if (!Fb) return false;
  if (!Lock()) return false;
  bool ok = Call([&] { FbBeginChange(Fb); });
  std::vector<std::uint8_t> stored;
  for (std::size_t i = 0; ok && i < recNos.size(); ++i)
    ok = ReadInto(recNos[i], stored) && IsLive(stored) && RemoveKeys(recNos[i], stored) &&
         Call([&] { FbDeleteRecord(Fb, recNos[i]); });
  if (!Commit(ok)) {
    Unlock();
    return false;
  }
  for (std::int32_t n : recNos) Record(n, 0);
  Call([&] { FbFlush(Fb); });
  Unlock();
  return true;
}

bool Database::UpdateElapsed(std::vector<std::uint8_t>& r) const {
  if (Kind.Kind != dkTimelog || r.size() < TimelogElapsed + RealSize) return false;
  double hours =
      ElapsedHours(RealFromBytes(&r[TimelogEndDate]), RealFromBytes(&r[TimelogEndTime]),
                   RealFromBytes(&r[TimelogStartDate]), RealFromBytes(&r[TimelogStartTime]));
  // 08:00 to 09:20 on one day is 1.333 hours and is stored as 1.33.
  RealToBytes(RoundReal(hours, 2), &r[TimelogElapsed]);
  return true;
}

std::vector<std::int32_t> RecordsInOrder(Database& db) {
  std::vector<std::int32_t> out;
  if (!db.Fb) return out;
  if (!db.OrderKey) {
    std::vector<std::uint8_t> buffer;
    for (std::int32_t n = 1; n < FbRecordSlots(db.Fb); ++n)
      if (db.Read(n, buffer) && Database::IsLive(buffer)) out.push_back(n);
    return out;
  }
  FbResetKey(db.Fb, db.OrderKey);
  std::int32_t n = 0;
  std::string key;
  // The walk ends at the first FbNextKey that fails.
  for (FbNextKey(db.Fb, db.OrderKey, n, key); FbOk; FbNextKey(db.Fb, db.OrderKey, n, key))
    out.push_back(n);
  // The walk has moved the shared index, so the next step of a Database with a current record must
  // search for its own entry.
  MarkPositioned(db.Fb, nullptr, 0);
  return out;
}
