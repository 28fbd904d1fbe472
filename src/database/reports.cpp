/*
 * Turns database records into lines of report text, without sending them anywhere. ReportLines
 * writes the header, then takes one of three paths: the current entry straight from memory, a
 * table with one line per group or user, or the full detail of each record that passes the filter.
 * The last two read the records in the database's current order. RecordDetail lays out one record
 * and serves both the first and the last path, so masked fields are left out in one place for
 * both.
 */
#include "database/reports.h"

#include <map>

#include "platform/base/littleendian.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/numbers.h"
#include "services/real6.h"
#include "services/strings.h"

namespace {

constexpr int LabelColumn = 15;

std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// Words of text in lines of at most width characters.
std::vector<std::string> Wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    // A word longer than a line is cut into full-width pieces: with width 4, "abcdefghij" gives
    // "abcd" and "efgh", and "ij" goes on as an ordinary word. The line begun before it is written
    // out first to keep the text in order.
    while (static_cast<int>(word.size()) > width) {
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, static_cast<std::size_t>(width)));
      word.erase(0, static_cast<std::size_t>(width));
    }
    // Two blanks in a row produce an empty word; skipping it reduces runs of blanks to one.
    if (word.empty()) continue;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width)
      lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  // Empty text still gives one empty line. RecordDetail needs it to print the label of a field
  // that has no value.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// The value of a field as a report shows it: a button's text, the names of
// the checked boxes, or the field's text.
std::string ReportValue(const Database& db, const std::vector<std::uint8_t>& record, int field) {
  const FieldDescriptor& d = db.Layout.Fields[static_cast<std::size_t>(field)];
  const FormField& f = db.Kind.Form->Fields[static_cast<std::size_t>(field)];
  // Only buttons and check boxes store their value as a 16-bit word, so it is read for those two
  // types alone.
  const std::uint16_t word = d.Type == ftRadioButtons || d.Type == ftCheckBoxes
                                 ? base::GetWord(db.Layout.ValueIn(record, field))
                                 : 0;
  if (d.Type == ftRadioButtons) return ButtonText(f, word);
  if (d.Type == ftMemo) return MemoText(d, db.Layout.ValueIn(record, field));
  // Check boxes are exempt from the empty test, so that a record with no box checked reads
  // "(none)" instead of a blank.
  if (d.Type != ftCheckBoxes && FieldIsEmpty(d, db.Layout.ValueIn(record, field), db.Style()))
    return "";
  if (d.Type == ftCheckBoxes) {
    const std::string s = CheckedBoxesText(f, word);
    return s.empty() ? "(none)" : s;
  }
  std::string text = Trim(db.TextOf(field, record, true));
  // A category shows its name too.
  if ((d.Flags & ffLookup) && !CategoryName(text).empty()) text += "  " + CategoryName(text);
  return text;
}

std::vector<std::string> Header(const Database& db, const std::string& subtitle,
                                const std::string& today) {
  std::vector<std::string> lines;
  lines.push_back(StripTrailing(CenterStr(db.Kind.ReportTitle, ReportWidth)));
  if (!subtitle.empty()) lines.push_back(StripTrailing(CenterStr(subtitle, ReportWidth)));
  lines.push_back(StripTrailing(CenterStr("Printed " + today, ReportWidth)));
  lines.emplace_back();
  return lines;
}

bool Contains(const std::string& text, const std::string& word) {
  // The search returns a position, and 0 is a match at the very start, hence >= 0.
  return SearchBytesNoCase(text.data(), text.size(), word.data(), word.size()) >= 0;
}

bool KeywordMatches(const Database& db, const std::vector<std::uint8_t>& record,
                    const std::string& word) {
  for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i) {
    const FieldDescriptor& d = db.Layout.Fields[i];
    // Masked fields are skipped so that a keyword search cannot reveal a password by listing its
    // record. Dates, numbers, telephone numbers and button texts are not searched either.
    if ((d.Type == ftText || d.Type == ftPersonName) && !(d.Flags & ffMasked) &&
        Contains(db.TextOf(static_cast<int>(i), record, true), word))
      return true;
    if (d.Type == ftMemo &&
        Contains(MemoText(d, db.Layout.ValueIn(record, static_cast<int>(i))), word))
      return true;
  }
  return false;
}

// Entries and hours by the value of one field of the Timelog.
std::vector<std::string> Summary(Database& db, const std::vector<std::int32_t>& records,
                                 const char* label, const char* heading) {
  const int field = db.Layout.FieldLabelled(label);
  const int hoursField = db.Layout.FieldLabelled("Elapsed Hours");
  // The map sorts the groups by key, whatever order the records come in. Keys are compared
  // exactly, so "Abc" and "ABC" would be two groups.
  std::map<std::string, std::pair<long, double>> groups;
  std::vector<std::uint8_t> r;
  for (std::int32_t n : records) {
    // A record that cannot be read is left out of both counts and hours. If the form has no field
    // with that label, no group arises and the totals are zero.
    if (!db.Read(n, r) || field < 0) continue;
    std::string key = Trim(db.TextOf(field, r));
    if (key.empty()) key = "(none)";
    auto& g = groups[key];
    ++g.first;
    if (hoursField >= 0) g.second += RealFromBytes(db.Layout.ValueIn(r, hoursField));
  }
  std::vector<std::string> lines;
  lines.push_back(PadRight(heading, 24) + PadLeft("Entries", 10) + PadLeft("Hours", 14));
  lines.push_back(Replicate('-', 48));
  long entries = 0;
  double hours = 0;
  for (const auto& [key, g] : groups) {
    // Cutting the key to 23 in a column of 24 leaves at least one blank before the count. The
    // columns, 24 + 10 + 14, add up to the 48 dashes of the rules.
    lines.push_back(PadRight(CutTo(key, 23), 24) + FormatInteger(g.first, 10) +
                    FormatReal(g.second, 14, 2));
    entries += g.first;
    hours += g.second;
  }
  lines.push_back(Replicate('-', 48));
  lines.push_back(PadRight("Total", 24) + FormatInteger(entries, 10) + FormatReal(hours, 14, 2));
  return lines;
}

std::vector<std::string> UserList(Database& db, const std::vector<std::int32_t>& records) {
  const int id = db.Layout.FieldLabelled("User ID"), name = db.Layout.FieldLabelled("Name"),
            department = db.Layout.FieldLabelled("Department");
  std::vector<std::string> lines;
  lines.push_back("User ID   Name                  Department            Rights");
  lines.push_back(Replicate('-', 77));
  std::vector<std::uint8_t> r;
  for (std::int32_t n : records) {
    if (!db.Read(n, r)) continue;
    auto text = [&](int f, int w) {
      return f < 0 ? Replicate(' ', w) : PadRight(CutTo(Trim(db.TextOf(f, r)), w), w);
    };
    std::string rights;
    // Each check-box field becomes four hex digits. The word is stored low byte first, so byte 1
    // is printed before byte 0: stored bytes 05 80 read "8005", and bit 0 is the last digit's
    // lowest bit.
    for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i)
      if (db.Layout.Fields[i].Type == ftCheckBoxes)
        rights += (rights.empty() ? "" : " ") +
                  HexByte(db.Layout.ValueIn(r, static_cast<int>(i))[1]) +
                  HexByte(db.Layout.ValueIn(r, static_cast<int>(i))[0]);
    lines.push_back(text(id, 8) + "  " + text(name, 20) + "  " + text(department, 20) + "  " +
                    rights);
  }
  lines.push_back(Replicate('-', 77));
  lines.push_back(FormatInteger(static_cast<long>(records.size()), 0) + " users");
  return lines;
}

}  // namespace

std::vector<std::string> RecordDetail(const Database& db, const std::vector<std::uint8_t>& record) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < db.Layout.Fields.size(); ++i) {
    const FieldDescriptor& d = db.Layout.Fields[i];
    // This keeps the password out of each report built from record details.
    if (d.Flags & ffMasked) continue;
    const std::string label = PlainLabel(d.Label);
    const std::string value = ReportValue(db, record, static_cast<int>(i));
    // A field without label continues the one before it.
    if (label.empty() && value.empty()) continue;
    // The flag spans both loops, so the label stands only on the field's first line. Later memo
    // lines and wrapped parts start under the value at column 15, which leaves 78 - 15 = 63
    // characters for text.
    bool first = true;
    // A memo keeps its own lines.
    for (const std::string& text :
         d.Type == ftMemo ? SplitLines(value) : std::vector<std::string>{value})
      for (const std::string& part : Wrap(text, ReportWidth - LabelColumn)) {
        lines.push_back(StripTrailing(
            PadRight(first ? CutTo(label, LabelColumn - 1) : "", LabelColumn) + part));
        first = false;
      }
  }
  return lines;
}

std::vector<std::string> ReportLines(Database& db, const ReportRequest& request,
                                     const std::string& today) {
  std::string subtitle;
  switch (request.Command) {
    case cmReportKeywordMatch: subtitle = "Keyword: " + request.Keyword; break;
    case cmReportSingleCategory: subtitle = "Category: " + CategoryName(request.Category); break;
    case cmReportProjectSummary: subtitle = "Project Summary"; break;
    case cmReportUserSummary:
    case cmReportUserList: subtitle = "User Summary"; break;
    case cmReportActivitySummary: subtitle = "Summary by Activity"; break;
    default: break;
  }
  std::vector<std::string> lines = Header(db, subtitle, today);
  auto add = [&](const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
  };
  // The current entry comes from CurrentRecord and not from the file, so changes not yet saved are
  // printed too. The caller must have moved the form's contents there first, as RunReport does
  // with TakeForm.
  if (request.Command == 0 || request.Command == cmReportCurrentEntry) {
    add(RecordDetail(db, db.CurrentRecord));
    return lines;
  }
  const std::vector<std::int32_t> records = RecordsInOrder(db);
  switch (request.Command) {
    case cmReportProjectSummary: add(Summary(db, records, "Project", "Project")); return lines;
    case cmReportUserSummary: add(Summary(db, records, "User ID", "User")); return lines;
    case cmReportActivitySummary: add(Summary(db, records, "Activity", "Activity")); return lines;
    case cmReportUserList: add(UserList(db, records)); return lines;
    default: break;
  }
  // From here on the report lists whole records: all entries, or those that pass the keyword or
  // category test.
  const int category = db.Layout.FieldLabelled("Category");
  long shown = 0;
  std::vector<std::uint8_t> r;
  for (std::int32_t n : records) {
    if (!db.Read(n, r)) continue;
    if (request.Command == cmReportKeywordMatch && !KeywordMatches(db, r, request.Keyword))
      continue;
    // Both codes are trimmed and put in capitals, so "comm " equals "COMM". A database without a
    // Category field shows no entries under this command.
    if (request.Command == cmReportSingleCategory &&
        (category < 0 ||
         UpperStr(Trim(db.TextOf(category, r))) != UpperStr(Trim(request.Category))))
      continue;
    // The blank line comes before each entry except the first, since the header already ends with
    // one.
    if (shown++ > 0) lines.emplace_back();
    add(RecordDetail(db, r));
  }
  lines.emplace_back();
  lines.push_back(FormatInteger(shown, 0) + (shown == 1 ? " entry" : " entries"));
  return lines;
}
