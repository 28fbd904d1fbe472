// The Database Utils without their dialogs: Export Data held against python's
// csv and sqlite3's import, Repair & Condense of a form's files after every
// damage of the record manager's table, Trim Timelog, Database Upgrade.
#include <fstream>
#include <set>
#include <sstream>

#include "database/dbutils.h"
#include "database/keys.h"
#include "dbfixture.h"
#include "platform/base/littleendian.h"
#include "services/passwordshift.h"
#include "services/strings.h"
#include "support/fileblockdamage.h"
#include "typesform.h"

namespace {

using UtilitiesTest = DatabaseDir;

// Describes the form as a JSON array, in field order, for export_oracle.py to read. Labels and
// choices are copied without escaping, so a form passed here must have no quotes or backslashes in
// them.
std::string FormJson(const FormDesign& form) {
  std::string s = "[";
  for (const FormField& f : form.Fields) {
    // While s holds just the opening bracket its size is 1, so the first field gets no comma
    // before it.
    s += std::string(s.size() > 1 ? "," : "") + "{\"label\":\"" + f.Label +
         "\",\"type\":" + std::to_string(f.Type) + ",\"width\":" + std::to_string(f.Width) +
         ",\"decimals\":" + std::to_string(f.Decimals) +
         ",\"bufsize\":" + std::to_string(f.BufSize) +
         ",\"masked\":" + ((f.Flags & ffMasked) ? "true" : "false") + ",\"choices\":[";
    for (std::size_t i = 0; i < f.Choices.size(); ++i)
      s += (i ? ",\"" : "\"") + std::string(f.Choices[i]) + "\"";
    s += "]}";
  }
  return s + "]";
}

// Sets the memo straight in the record, as a length word followed by the characters. Nothing here
// checks the length, so the text must fit the room the layout gives the field.
void PutMemo(const Database& db, std::vector<std::uint8_t>& record, const std::string& text) {
  std::uint8_t* v = db.Layout.ValueIn(record, db.Layout.FieldLabelled("Memo"));
  base::PutWord(v, static_cast<std::uint16_t>(text.size()));
  std::copy(text.begin(), text.end(), v + 2);
}

// Four records go in and one is deleted; the same database is then written twice, as CSV by
// ExportCsv and as text by tavdb dump. The python script compares the two with the form's
// description beside them, and sqlite3 imports the CSV on its own. The first row has commas,
// quotes and a line break inside its values, which a reader splitting at plain commas or line ends
// would get wrong.
TEST_F(UtilitiesTest, ExportIsReadByPythonsCsvAndBySqlite) {
  if (!HaveTool("python3") || !HaveTool("sqlite3")) GTEST_SKIP() << "needs python3 and sqlite3";
  ASSERT_EQ(FormProblem(TypesForm, true), "");
  Database db(TypesKind, nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  struct Row {
    std::vector<std::pair<const char*, const char*>> texts;
    std::string memo;
  } rows[] = {
      {{{"Text", "Widget, lg"},
        {"Small", "255"},
        {"TrueFalse", "T"},
        {"Character", "q"},
        {"Buttons", "2"},
        {"Date", "3/15/1988"},
        {"Counter", "41"},
        {"Hex", "a0"},
        {"Integer", "-32768"},
        {"Long", "-2147483647"},
        {"OnOff", "on"},
        {"Person", "Mary Ann Jones, Jr."},
        {"Phone", "(281) 555-1212"},
        {"Boxes", "5"},
        {"Real", "-1234.5"},
        {"Id", "123-45-6789"},
        {"Time", "1:02:03pm"},
        {"Word", "65535"},
        {"YesNo", "Y"}},
       "two lines,\r\nand \"quotes\""},
      {{{"Text", "Gone"}}, ""},  // deleted below: a freed slot
      {{{"Text", "Say \"hi\""}, {"Date", ""}, {"Time", ""}, {"Real", "0"}, {"Character", " "}}, ""},
      {{{"Text", "plain"}, {"Date", "12/31/2099"}, {"Time", "12:00:00am"}, {"Boxes", "7"}}, "x"},
  };
  for (const Row& r : rows) {
    db.CurrentRecord = db.EmptyRecord(false);
    for (auto [label, text] : r.texts) Put(db, db.CurrentRecord, label, text);
    PutMemo(db, db.CurrentRecord, r.memo);
    ASSERT_TRUE(db.AddCurrent());
  }
  // Record 2 is the row named Gone. With its slot freed, both readers below must count 3 rows out
  // of the 4 added.
  ASSERT_TRUE(db.GoTo(2));
  ASSERT_TRUE(db.DeleteCurrent());
  std::string csv;
  ASSERT_TRUE(ExportCsv(db, csv));
  // Closed here because tavdb opens the same files from a process of its own.
  db.Close();
  WriteBytes(Root + "/export.csv", csv);
  WriteBytes(Root + "/form.json", FormJson(TypesForm));
  // The dump is redirected into dump.txt for the script, so no output is left to come back.
  ASSERT_EQ(Tavdb("dump TYPES > dump.txt"), "");
  EXPECT_EQ(RunTool("cd '" + Root +
                    "' && python3 '" TAV_SOURCE_DIR "/tests/database/export_oracle.py' form.json "
                    "dump.txt export.csv 2>&1"),
            "ok 3\n");
  // sqlite3 takes the header as the column names and every row whole.
  EXPECT_EQ(RunTool("cd '" + Root +
                    "' && sqlite3 :memory: '.import --csv export.csv t' "
                    "'select count(*), count(distinct Text) from t' 'select Memo from t where Text "
                    "like \"Widget%\"'"),
            "3|3\ntwo lines,\r\nand \"quotes\"\n");
}

TEST_F(UtilitiesTest, ExportLeavesTheUsersPasswordOut) {
  Database db(*KindOf(dkUsers), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  db.CurrentRecord = db.EmptyRecord(true);
  Put(db, db.CurrentRecord, "User ID", "ann");
  Put(db, db.CurrentRecord, "Password", "Opensesame");
  ASSERT_TRUE(db.AddCurrent());
  std::string csv;
  ASSERT_TRUE(ExportCsv(db, csv));
  std::string shifted = "Opensesame";
  // The password with PasswordShift taken from each character. The export must contain neither
  // this form nor the typed one, so a raw copy of the field would be caught as well as a decoded
  // one.
  for (char& c : shifted) c = static_cast<char>(c - PasswordShift);
  EXPECT_EQ(csv.find("Opensesame"), std::string::npos);
  EXPECT_EQ(csv.find(shifted), std::string::npos);
  // The header row must lack the Password column too, not just its values.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "User ID,Name,Employee No.,Department,Programs,File Commands,Tree Commands,Utilities");
}

// With the form, the record length and the keys are known whatever the
// headers say: every damage but a data file cut inside its header is taken
// out, the records read back as they were, tavdb check clean.
TEST_F(UtilitiesTest, RepairTakesEveryDamageOutOfAFormsFiles) {
  const DatabaseKind& users = *KindOf(dkUsers);
  const RecordLayout layout = LayoutOf(*users.Form);
  const KeyTable keys = layout.Keys();
  int rowSize = 0;
  // Adds 6 + 62 * (KeyLen + 9) bytes for each key field; a key of 10 characters, for instance,
  // adds 6 + 62 * 19 = 1184. The damage table needs the sum to find its place in the index file.
  for (std::size_t k = 0; k < layout.KeyFields.size(); ++k)
    rowSize += 6 + 62 * (keys[k].KeyLen + 9);
  // Reduces a dump to the contents of its live records. The prefix is 9 characters long, so the
  // search from 9 finds the space after the record number, and what follows is kept. The number is
  // dropped because the repair renumbers, and slots marked free are skipped.
  auto records = [&](const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("  record ", 0) == 0 && line.substr(line.find(' ', 9) + 1) != "free")
        out.push_back(line.substr(line.find(' ', 9) + 1));
    return out;
  };
  for (const FileblockDamage& c : FileblockDamageTable(keys[0].KeyLen, rowSize)) {
    SCOPED_TRACE(c.Name);
    // Each damage starts from newly made files, so nothing left by the previous case can affect
    // this one.
    for (const char* ext : {".DB3", ".IX", ".DIA"})
      std::filesystem::remove(Root + "/TAVUSERS" + ext);
    {
      // The inner block destroys the Database before tavdb reads the files and the damage is
      // written into them.
      Database db(users, nullptr);
      std::string error;
      ASSERT_TRUE(db.Open(StartDir, error)) << error;
      for (int i = 0; i < 71; ++i) {
        db.CurrentRecord = db.EmptyRecord(true);
        Put(db, db.CurrentRecord, "User ID", "U" + std::to_string(100 + i));
        // Names repeat after nine records: records 1, 10 and 19 are all Person 0.
        Put(db, db.CurrentRecord, "Name", "Person " + std::to_string(i % 9));
        ASSERT_TRUE(db.AddCurrent());
      }
      // Leaves a free slot in the middle, 70 live records of 71. The repair then has one slot to
      // drop and must renumber the records behind it.
      ASSERT_TRUE(db.GoTo(5));
      ASSERT_TRUE(db.DeleteCurrent());
    }
    const std::vector<std::string> before = records(Tavdb("dump TAVUSERS"));
    ASSERT_EQ(before.size(), 70u);
    const std::string path = Root + (c.Index ? "/TAVUSERS.IX" : "/TAVUSERS.DB3");
    std::string bytes = ReadBytes(path);
    std::vector<unsigned char> b(bytes.begin(), bytes.end());
    c.Damage(b);
    WriteBytes(path, std::string(b.begin(), b.end()));
    // The check has to notice the damage first; otherwise a clean result after the repair would
    // prove nothing.
    EXPECT_NE(Tavdb("check TAVUSERS").substr(0, 4), "ok: ");
    RepairResult r;
    const bool repaired = RepairDatabase(users, StartDir, r);
    // The std::string makes this a comparison of text rather than of pointers. In this case the
    // repair must give up and leave the damaged file byte for byte as it was.
    if (c.Name == std::string("ShortHeader")) {
      EXPECT_FALSE(repaired);
      EXPECT_EQ(ReadBytes(path), std::string(b.begin(), b.end()));
      continue;
    }
    ASSERT_TRUE(repaired) << FbErrorCode << " " << r.Problem;
    EXPECT_EQ(r.Records, 70);
    EXPECT_EQ(r.SlotsDropped, 1);
    EXPECT_TRUE(r.Renumbered);
    EXPECT_EQ(Tavdb("check TAVUSERS").substr(0, 4), "ok: ");
    // Comparing whole lists holds the repair to the order of the records as well as to their
    // contents.
    EXPECT_EQ(records(Tavdb("dump TAVUSERS")), before);
  }
}

// Files whose record length or keys are not the form's are another layout:
// the repair refuses them and says what they are.
TEST_F(UtilitiesTest, RepairRefusesAnotherLayout) {
  const DatabaseKind& projects = *KindOf(dkProjects);
  // The first file has records of 100 bytes; the second has 1154 but a last key of 9 instead of
  // 10. A d after a key length marks a key that allows duplicates.
  for (const char* create :
       {"create TAVPROJ 100 10 30d 30d 10d", "create TAVPROJ 1154 10 30d 30d 9d"}) {
    SCOPED_TRACE(create);
    for (const char* ext : {".DB3", ".IX"}) std::remove((Root + "/TAVPROJ" + ext).c_str());
    ASSERT_EQ(Tavdb(create), "");
    // Both files are kept as they were before the attempt, to show that a refusal writes to
    // neither.
    const std::string data = ReadBytes(Root + "/TAVPROJ.DB3"),
                      index = ReadBytes(Root + "/TAVPROJ.IX");
    RepairResult r;
    EXPECT_FALSE(RepairDatabase(projects, StartDir, r));
    EXPECT_NE(r.Problem.find("the form's"), std::string::npos) << r.Problem;
    EXPECT_EQ(ReadBytes(Root + "/TAVPROJ.DB3"), data);
    EXPECT_EQ(ReadBytes(Root + "/TAVPROJ.IX"), index);
  }
}

// Deletes what started before a given day, then condenses the files. The days are added out of
// order, with one left empty, so the choice cannot rest on record numbers.
TEST_F(UtilitiesTest, TrimTimelogKeepsTheDayAndLaterAndUndated) {
  Database db(*KindOf(dkTimelog), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  for (const char* day : {"1/01/1990", "12/31/1990", "", "1/01/1991", "6/15/1991", "12/31/1989"}) {
    db.CurrentRecord = db.EmptyRecord(false);
    Put(db, db.CurrentRecord, "User ID", "ann");
    // Notes repeats the day as plain text, which identifies the surviving records once their
    // numbers have changed.
    Put(db, db.CurrentRecord, "Notes", day);
    Put(db, db.CurrentRecord, "Start Date", day);
    ASSERT_TRUE(db.AddCurrent());
  }
  const std::vector<std::int32_t> old = TimelogRecordsBefore(db, DateToDayNumber("1/01/1991"));
  // Records 1, 2 and 6 start before 1/01/1991. Record 4 starts on that very day and record 3 has
  // no date, so both stay.
  EXPECT_EQ(old, (std::vector<std::int32_t>{1, 2, 6}));
  ASSERT_TRUE(db.DeleteRecords(old));
  // Closed first so that the repair does not meet files still held by this Database.
  db.Close();
  RepairResult r;
  ASSERT_TRUE(RepairDatabase(*KindOf(dkTimelog), StartDir, r)) << r.Problem;
  EXPECT_EQ(r.Records, 3);
  EXPECT_EQ(Tavdb("check TAVTLOG").substr(0, 4), "ok: ");
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  std::string notes;
  for (bool ok = db.First(); ok; ok = db.Next())
    notes +=
        std::to_string(db.RecNo) + ":" + StripTrailing(Text(db, db.CurrentRecord, "Notes")) + " ";
  // Old records 3, 4 and 5 have become 1, 2 and 3 in the same order. The undated one shows nothing
  // after its colon.
  EXPECT_EQ(notes, "1: 2:1/01/1991 3:6/15/1991 ");
}

// An earlier Projects form: no Client, a narrower name, the budget a whole
// number, a field the current form has no more.
const FormDesign EarlierProjects{
    4,
    76,
    12,
    {
        {"Project ID", ftText, 10, 0, ffUniqueKey | ffRequired, 0, 15, 0, {}},
        {"Project Name", ftText, 20, 0, ffDupKey | ffRequired, 0, 15, 1, {}},
        {"Manager", ftPersonName, 30, 0, ffDupKey, 0, 15, 3, {}},
        {"Budget", ftLongInteger, 11, 0, 0, 0, 15, 6, {}},
        {"Fax", ftTelephone, 14, 0, 0, 0, 15, 7, {}},
    }};

// Follows one set of files through the states FindUpgrade can report: no files, unknown, earlier
// and, after the upgrade, current.
TEST_F(UtilitiesTest, UpgradeCarriesAnEarlierFormFieldByField) {
  const DatabaseKind& projects = *KindOf(dkProjects);
  const std::vector<EarlierForm> earlier = {{dkProjects, "0.9", &EarlierProjects}};
  EXPECT_EQ(FindUpgrade(projects, StartDir, earlier).State, UpgradeFinding::NoFiles);
  {
    // This kind has the file name of the current one but the earlier form, so the files it creates
    // are those FindUpgrade and UpgradeDatabase look at below.
    const DatabaseKind old{dkProjects, "Projects", "TAVPROJ", "Projects",      "",
                           0,          0,          {},        &EarlierProjects};
    Database db(old, nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    for (auto [id, name, budget] : {std::tuple{"P1", "Apollo", "1000"}, {"P2", "Gemini", "-5"}}) {
      db.CurrentRecord = db.EmptyRecord(false);
      Put(db, db.CurrentRecord, "Project ID", id);
      Put(db, db.CurrentRecord, "Project Name", name);
      Put(db, db.CurrentRecord, "Manager", "Gene Kranz");
      Put(db, db.CurrentRecord, "Budget", budget);
      ASSERT_TRUE(db.AddCurrent());
    }
  }
  EXPECT_EQ(FindUpgrade(projects, StartDir, {}).State, UpgradeFinding::Unknown)
      << "no earlier form known";
  const UpgradeFinding found = FindUpgrade(projects, StartDir, earlier);
  // This must stop the test on failure, since found.From is dereferenced for the upgrade.
  ASSERT_EQ(found.State, UpgradeFinding::Earlier);
  // The keys follow the flags of EarlierProjects: 10 for the unique Project ID, then 20d and 30d
  // for the two that allow duplicates.
  EXPECT_EQ(found.Shape, "records of 86 bytes, keys 10 20d 30d");
  RepairResult r;
  ASSERT_TRUE(UpgradeDatabase(projects, StartDir, *found.From, r)) << r.Problem;
  EXPECT_EQ(r.Records, 2);
  EXPECT_EQ(FindUpgrade(projects, StartDir, earlier).State, UpgradeFinding::Current);
  EXPECT_EQ(Tavdb("check TAVPROJ").substr(0, 4), "ok: ");
  Database db(projects, nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  ASSERT_TRUE(db.First());
  // Trims both ends because a field's text is padded to its width, and numbers stand at the right
  // of it.
  auto text = [&](const char* label) {
    return StripLeading(StripTrailing(Text(db, db.CurrentRecord, label)));
  };
  EXPECT_EQ(text("Project ID"), "P1");
  EXPECT_EQ(text("Project Name"), "Apollo");
  EXPECT_EQ(text("Manager"), "Gene Kranz");
  // The whole number 1000 is converted to the current form's budget with two decimals, not copied
  // as bytes.
  EXPECT_EQ(text("Budget"), "1000.00");
  EXPECT_EQ(text("Client"), "");
  EXPECT_EQ(text("Due Date"), "/  /") << "a field without a counterpart is empty";
  ASSERT_TRUE(db.Next());
  // The second record shows that a negative amount keeps its sign through the conversion.
  EXPECT_EQ(text("Budget"), "-5.00");
}

}  // namespace
