// One database as a window works on it, without the window: its Fileblock
// (opened or created from the form's key table, shared by every Database of
// the same files in this process), the record buffers, the current order,
// the movements, the unique-key check, and the add, replace and delete of a
// record, each one change that either happens whole or not at all.
//
// Every call to the record manager goes through the lock-wait rule: a call
// that fails with an error of class 2 (drive not ready, a lock held
// elsewhere) is repeated after a pause; after ten rounds the hooks show the
// wait window, after LockWaitRounds they ask Retry or Cancel.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "database/forms.h"
#include "database/kinds.h"
#include "fileblock/fileblock.h"
#include "services/dates.h"

// What the lock-wait rule asks of the user interface.
class LockWaitHooks {
 public:
  virtual ~LockWaitHooks() = default;
  virtual void ShowWait(bool shown) = 0;
  // The bound was reached: true to wait again (Retry), false to give up.
  virtual bool AskRetry(std::uint16_t code) = 0;
  virtual void Pause(int milliseconds) = 0;
};

// The rule's settings: the pause between rounds and the rounds before the
// Retry/Cancel question.
extern int LockWaitPauseMs;
extern int LockWaitRounds;

class Database {
 public:
  Database(const DatabaseKind& kind, LockWaitHooks* hooks);
  ~Database();  // closes (the Fileblock stays while another Database shares it)
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens StartDir's files of the kind, creating missing ones from the form.
  // False with the text for the error box (empty when the user cancelled a
  // wait): the record manager's error, or the refusal of files whose record
  // length or keys differ from the form.
  bool Open(const std::string& startDir, std::string& error);
  void Close();
  bool IsOpen() const { return Fb != nullptr; }
  // The three files (DOS paths), for the file-in-use question.
  bool HasFile(const std::string& fullDosPath) const;

  const DatabaseKind& Kind;
  RecordLayout Layout;
  std::string DbName;  // the Fileblock name, shown while waiting
  Fileblock Fb = nullptr;

  // The order: 0 physical, else the index number; OrderField the field.
  int OrderKey = 0;
  int OrderField() const { return Layout.FieldOfIndex(OrderKey); }
  // Given a field: a key field's index, else physical order.
  void ChooseOrder(int field);

  std::int32_t RecNo = 0;
  std::vector<std::uint8_t> CurrentRecord, OriginalRecord, StoredRecord;

  // The record manager's error of the last failed step (0 when cancelled),
  // and the DOS error behind a 10140.
  std::uint16_t LastError = 0, LastDosError = 0;
  bool Cancelled = false;  // the user gave up a wait
  // LastError's text, with the DOS error behind a 10140.
  std::string LastErrorText() const;

  // Records in use.
  std::int32_t RecordCount() const;
  // The empty record of the form; with preset, new-record presets.
  std::vector<std::uint8_t> EmptyRecord(bool preset) const;
  static bool IsLive(const std::vector<std::uint8_t>& record);
  std::string KeyOf(int field, const std::vector<std::uint8_t>& record) const;
  std::string TextOf(int field, const std::vector<std::uint8_t>& record, bool masked = true) const;

  // Reads slot n (the Users password decoded).
  bool Read(std::int32_t n, std::vector<std::uint8_t>& buffer);

  // The movements: true when they moved. With no records CurrentRecord is
  // the empty record, RecNo 0 and Empty() is true; a failed movement keeps
  // the record that was current. After each, OriginalRecord = CurrentRecord.
  bool First() { return End(true); }
  bool Last() { return End(false); }
  bool Next() { return Step(true); }
  bool Prev() { return Step(false); }
  bool GoTo(std::int32_t n);
  bool Empty() const { return RecNo == 0; }

  // The unique-key check of CurrentRecord: -1 when every unique value is
  // free (counters were raised until free), else the field that collides.
  // editing: the entry of RecNo itself counts as free.
  int UniqueConflict(bool editing);
  // The counter a new record gets in a unique counter field (the last one in
  // its own order, plus one), or "" when the form has none. RecNo, the order
  // and CurrentRecord are left as they were.
  std::string NextCounter(int& field);

  // Adds CurrentRecord as a new record (RecNo its number, shown at its place
  // in the order).
  bool AddCurrent();
  // Replaces the record at RecNo (StoredRecord as read) by CurrentRecord.
  bool ReplaceCurrent();
  // The record of the first entry not below the key of field's value in
  // record (the field's index); false when there is none.
  bool FindAtOrAfter(int field, const std::vector<std::uint8_t>& record, std::int32_t& found);
  // The record whose key in the field's index is that of the field's value
  // in record: 1 found (its number in found), 0 no entry has that key, -1
  // the lookup failed otherwise (LastError, or Cancelled): a failure is
  // never taken for "not there".
  int FindExact(int field, const std::vector<std::uint8_t>& record, std::int32_t& found);
  // Deletes the record at RecNo and moves to the record after it.
  bool DeleteCurrent();
  // Deletes these records with their keys in one change (all or none);
  // windows sharing the files follow. The window's record is not moved.
  bool DeleteRecords(const std::vector<std::int32_t>& recNos);
  // Checks the record at RecNo (followed where another Database of these
  // files moved it) against OriginalRecord: 1 same, 0 changed by someone
  // else (StoredRecord holds the stored version), 2 gone, -1 error.
  int StoredState();

  // The Timelog's elapsed hours of a record, rounded to 2 decimals, stored
  // at their offset; false for other kinds.
  bool UpdateElapsed(std::vector<std::uint8_t>& record) const;

  // The lock bracket.
  bool Lock();
  void Unlock();

  DateStyle Style() const;

 private:
  friend struct DatabaseTestAccess;
  bool Call(const std::function<void()>& op);
  bool ReadInto(std::int32_t n, std::vector<std::uint8_t>& buffer);
  bool InsertKeys(std::int32_t n, const std::vector<std::uint8_t>& record);
  bool RemoveKeys(std::int32_t n, const std::vector<std::uint8_t>& record);
  bool AddRecord(const std::vector<std::uint8_t>& record, std::int32_t& n);
  bool Reposition();
  bool PhysicalStep(int direction);
  bool End(bool first);
  bool Step(bool forward);
  bool IndexStep(bool forward);
  std::int32_t Departing();
  bool Moved(bool ok, std::int32_t previous);
  void ShowEmpty();
  void Encode(std::vector<std::uint8_t>& record) const;
  void Decode(std::vector<std::uint8_t>& record) const;
  bool Commit(bool ok);
  void Seen();
  void Record(std::int32_t from, std::int32_t to);

  LockWaitHooks* hooks_;
  std::string dataPath_;  // DOS path of the data file, upper case
  std::uint8_t waitCount_ = 0;
  bool waitShown_ = false;
  std::size_t seenMoves_ = 0;
  std::vector<std::uint8_t> departed_;  // CurrentRecord as a movement began  // of the shared
                                        // Fileblock's moves, when RecNo was read
};

// The records of a database in its order (physical or index k): the record
// numbers, walking from the first. For browse and reports; positions the
// index, so the window goes to its record again afterwards.
std::vector<std::int32_t> RecordsInOrder(Database& db);
