// The Database Utils of the Utilities menu, without their dialogs: Export
// Data (a database as CSV), Repair & Condense, Trim Timelog, and Database
// Upgrade (files of an earlier form carried into the current one).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "database/database.h"
#include "fileblock/fileblock.h"

// ---- Export Data ----

// The records in use in slot order as CSV (RFC 4180): a header row of the
// field labels, then a row a record, CR LF after each. A value is the text
// its field shows, without the blanks around it: numbers, dates and times in
// the configured forms, an empty field empty, a button by its text, check
// boxes by the texts of the checked ones (", " between), a memo whole. A
// masked field (the password) is left out. Fields holding a comma, a quote,
// a CR or an LF are quoted, their quotes doubled. The bytes are those of the
// records (code page 437). False when a record could not be read
// (db.LastError).
bool ExportCsv(Database& db, std::string& csv);
// The header row's names: the labels of the fields exported, a repeated
// one numbered (" 2") so that every column has a name of its own.
std::vector<std::string> ExportColumns(const Database& db);

// ---- Repair & Condense, Trim Timelog ----

// Repairs and condenses a kind's files in startDir (FbRepair with the
// form's shape). The files must be closed.
bool RepairDatabase(const DatabaseKind& kind, const std::string& startDir, RepairResult& result);
// The Timelog records whose start date lies before the day (a day number),
// for Trim Timelog; records without a start date are kept.
std::vector<std::int32_t> TimelogRecordsBefore(Database& db, double day);

// ---- Database Upgrade ----

// A form this system had before, by which files of its layout are known.
struct EarlierForm {
  std::uint16_t Kind;
  const char* Version;  // "1.0"
  const FormDesign* Form;
};
// The earlier forms of this version's kinds. This is the first version with
// these forms: the table is empty.
const std::vector<EarlierForm>& EarlierForms();

struct UpgradeFinding {
  enum Need { NoFiles, Current, Earlier, Unknown, Unreadable } State = NoFiles;
  const EarlierForm* From = nullptr;  // Earlier: the form the files have
  std::string Shape;                  // "records of 86 bytes, keys 8 20d 20d"
  std::string Error;                  // Unreadable: the record manager's text
};
// What a kind's files in startDir are: missing, of the current form, of an
// earlier one (by record length and key table), of none, or not readable.
UpgradeFinding FindUpgrade(const DatabaseKind& kind, const std::string& startDir,
                           const std::vector<EarlierForm>& earlier);
// Carries the files of an earlier form into the current one, field by field
// by label (through the repair's new set); a field of the current form
// without a counterpart gets its empty value.
bool UpgradeDatabase(const DatabaseKind& kind, const std::string& startDir, const EarlierForm& from,
                     RepairResult& result);
// One record of the layout `from` carried into the layout `to`.
std::vector<std::uint8_t> CarryRecord(const RecordLayout& from, const RecordLayout& to,
                                      const std::vector<std::uint8_t>& record);
