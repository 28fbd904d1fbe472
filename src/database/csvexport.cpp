// Export Data: a database as CSV (RFC 4180), as dbutils.h describes it.
#include <algorithm>

#include "database/dbutils.h"
#include "platform/base/littleendian.h"
#include "services/strings.h"

namespace {

// The header row and the data rows both filter by this test, which keeps every value under its own
// column name.
bool Exported(const FieldDescriptor& d) { return !(d.Flags & ffMasked); }

std::string Quoted(const std::string& value) {
  // A plain value passes unchanged; 5" disk becomes "5"" disk".
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string Row(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + Quoted(values[i]);
  return line + "\r\n";
}

std::string ValueText(const Database& db, const std::vector<std::uint8_t>& record, int field) {
  // The same number indexes the layout's fields and the form's fields, so both lists must keep the
  // same order.
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(field)];
  const FormField& f = db.Kind.Form->Fields[static_cast<std::size_t>(field)];
  const std::uint8_t* value = db.Layout.ValueIn(record, field);
  switch (d.Type) {
    case ftRadioButtons: return ButtonText(f, base::GetWord(value));
    case ftCheckBoxes: return CheckedBoxesText(f, base::GetWord(value));
    case ftMemo: return MemoText(d, value);
    default:
      if (FieldIsEmpty(d, value, db.Style())) return "";
      return StripTrailing(StripLeading(db.TextOf(field, record, false)));
  }
}

}  // namespace

std::vector<std::string> ExportColumns(const Database& db) {
  std::vector<std::string> names;
  for (const FieldDescriptor& d : db.Layout.Fields) {
    if (!Exported(d)) continue;
    std::string name = PlainLabel(d.Label);
    if (name.empty()) name = "Field";
    const std::string base = name;
    // Three fields labelled Date become Date, Date 2 and Date 3. The search runs again after each
    // new suffix, so a name that is already in use is passed over.
    for (int n = 2; std::find(names.begin(), names.end(), name) != names.end(); ++n)
      name = base + " " + std::to_string(n);
    names.push_back(name);
  }
  return names;
}

bool ExportCsv(Database& db, std::string& csv) {
  csv = Row(ExportColumns(db));
  // Without an open Fileblock the export is the header row alone, and that counts as success.
  if (!db.Fb) return true;
  std::vector<std::uint8_t> record;
  for (std::int32_t n = 1; n < FbRecordSlots(db.Fb); ++n) {
    // On a failed read csv keeps the rows built so far, so the caller must look at the result
    // before using the text.
    if (!db.Read(n, record)) return false;
    if (!Database::IsLive(record)) continue;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i)
      if (Exported(db.Layout.Fields[i]))
        values.push_back(ValueText(db, record, static_cast<int>(i)));
    csv += Row(values);
  }
  return true;
}
