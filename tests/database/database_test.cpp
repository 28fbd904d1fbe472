// The database engine: files, movements, the changes as one change each.
#include "database/database.h"

#include <fstream>
#include <functional>

#include "database/keys.h"
#include "dbfixture.h"
#include "fileblock/filelayer.h"
#include "services/strings.h"

namespace {

using DatabaseTest = DatabaseDir;

std::string Trim(const std::string& s) { return StripTrailing(StripLeading(s)); }

// Adds a Projects record with the given id and name.
bool AddProject(Database& db, const std::string& id, const std::string& name) {
  db.CurrentRecord = db.EmptyRecord(false);
  Put(db, db.CurrentRecord, "Project ID", id);
  Put(db, db.CurrentRecord, "Project Name", name);
  if (db.UniqueConflict(false) >= 0) return false;
  return db.AddCurrent();
}

TEST_F(DatabaseTest, MissingFilesAreCreatedFromTheForm) {
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  EXPECT_TRUE(Exists("TAVPROJ.DB3"));
  EXPECT_TRUE(Exists("TAVPROJ.IX"));
  EXPECT_EQ(db.RecordCount(), 0);
  EXPECT_FALSE(db.First());
  EXPECT_TRUE(db.Empty());
  ASSERT_TRUE(AddProject(db, "P1", "Alpha"));
  ASSERT_TRUE(AddProject(db, "P2", "Beta"));
  EXPECT_EQ(db.RecordCount(), 2);
  db.Close();
  EXPECT_EQ(Tavdb("check TAVPROJ").substr(0, 4), "ok: ") << "the files are sound";
}

// tavdb on a database's files: its records are laid out by their form, so
// get and delete take the keys the form builds (those the indexes hold), and
// load, which can only lay records out its own way, is refused.
TEST_F(DatabaseTest, TavdbTakesTheKeysOfTheForm) {
  {
    Database db(*KindOf(dkProjects), nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    ASSERT_TRUE(AddProject(db, "P1", "Alpha"));
    ASSERT_TRUE(AddProject(db, "P2", "Beta"));
  }
  FbCloseAll();
  // The keys get prints for record 2 are those its indexes name it by.
  const std::vector<std::string> got = SplitLines(Tavdb("get TAVPROJ 2"));
  ASSERT_EQ(got.size(), 1u);
  for (int k = 1; k <= 4; ++k) {
    std::string key;
    for (const std::string& line : SplitLines(Tavdb("keys TAVPROJ " + std::to_string(k))))
      if (line.substr(line.rfind('\t') + 1) == "2") key = line.substr(0, line.rfind('\t'));
    std::size_t at = 0;
    for (int i = 1; i < k; ++i) at = got[0].find('\t', at) + 1;
    EXPECT_EQ(got[0].substr(at, got[0].find('\t', at) - at), key) << "key " << k;
  }
  std::ofstream(Root + "/LINES.TXT") << "P3\tGamma\tx\tdata\n";
  const std::string before = Read("TAVPROJ.DB3");
  EXPECT_EQ(Tavdb("load TAVPROJ < LINES.TXT"),
            "TAVPROJ: a database of the shell: its form makes its records, so load takes only "
            "bases tavdb made\n");
  EXPECT_TRUE(Read("TAVPROJ.DB3") == before) << "the records stay as they were";
  EXPECT_EQ(Tavdb("delete TAVPROJ 1"), "");
  EXPECT_EQ(Tavdb("check TAVPROJ"),
            "ok: 1 record, 1 freed slot, 4 indexes in order and complete\n");
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  ASSERT_TRUE(db.First());
  EXPECT_EQ(Trim(Text(db, db.CurrentRecord, "Project ID")), "P2");
  EXPECT_FALSE(db.Next());
}

TEST_F(DatabaseTest, NavigationInPhysicalAndKeyOrder) {
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  for (auto [id, name] : {std::pair{"C", "Zulu"}, {"A", "Mike"}, {"B", "Alpha"}})
    ASSERT_TRUE(AddProject(db, id, name));
  auto walk = [&](int field) {
    db.ChooseOrder(field);
    std::string seen;
    for (bool ok = db.First(); ok; ok = db.Next())
      seen += Trim(Text(db, db.CurrentRecord, "Project ID"));
    seen += "|";
    for (bool ok = db.Last(); ok; ok = db.Prev())
      seen += Trim(Text(db, db.CurrentRecord, "Project ID"));
    return seen;
  };
  EXPECT_EQ(walk(-1), "CAB|BAC");
  EXPECT_EQ(walk(db.Layout.FieldLabelled("Project ID")), "ABC|CBA");
  EXPECT_EQ(walk(db.Layout.FieldLabelled("Project Name")), "BAC|CAB");
  // Next on the last record stays there and fails.
  db.Last();
  std::int32_t last = db.RecNo;
  EXPECT_FALSE(db.Next());
  EXPECT_EQ(db.RecNo, last);
}

}  // namespace

namespace {

using EngineTest = DatabaseDir;

// Files of the wrong shape are refused, naming the upgrade; the files stay.
TEST_F(EngineTest, FilesNotOfTheFormAreRefused) {
  struct Case {
    const char* what;
    const char* create;  // tavdb create arguments after the name
  } cases[] = {
      {"record length", "100 10 30d 30d 10d"},
      {"a key less", "1154 10 30d 30d"},
      {"duplicates where the key is unique", "1154 10d 30d 30d 10d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* ext : {".DB3", ".IX"}) std::remove((Root + "/TAVPROJ" + ext).c_str());
    ASSERT_EQ(Tavdb(std::string("create TAVPROJ ") + c.create), "");
    const std::string before = ReadBytes(Root + "/TAVPROJ.DB3");
    Database db(*KindOf(dkProjects), nullptr);
    std::string error;
    EXPECT_FALSE(db.Open(StartDir, error));
    EXPECT_NE(error.find("Database Upgrade"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(Root + "/TAVPROJ.DB3"), before);
  }
  // The form's own shape opens.
  EXPECT_EQ(LayoutOf(*KindOf(dkProjects)->Form).RecLen, 1154);
  for (const char* ext : {".DB3", ".IX"}) std::remove((Root + "/TAVPROJ" + ext).c_str());
  ASSERT_EQ(Tavdb("create TAVPROJ 1154 10 30d 30d 10d"), "");
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  EXPECT_TRUE(db.Open(StartDir, error)) << error;
}

// The fixed places other code relies on, and the record manager's limits.
TEST_F(EngineTest, FormsKeepTheirLayouts) {
  for (std::uint16_t k = 0; k < DatabaseKindCount; ++k) {
    SCOPED_TRACE(KindOf(k)->Name);
    EXPECT_EQ(FormProblem(*KindOf(k)->Form, true), "");
    const RecordLayout l = LayoutOf(*KindOf(k)->Form);
    EXPECT_GE(l.RecLen, fb::MinRecLen);
    EXPECT_EQ(l.Fields.front().Offset, 4) << "the reserved prefix";
  }
  const RecordLayout users = LayoutOf(*KindOf(dkUsers)->Form);
  EXPECT_EQ(users.Fields[static_cast<std::size_t>(users.FieldLabelled("Password"))].Offset,
            UsersPasswordOffset);
  EXPECT_EQ(users.IndexOf(users.FieldLabelled("Password")), 0) << "never a key";
  // The permission words, box i the bit i of Rights1..Rights4: each box of
  // the form names the command the bit of the permission table allows.
  const int firstRights = users.FieldLabelled("Programs");
  for (int n = 0; n < 4; ++n) {
    const FieldDescriptor& d = users.Fields[static_cast<std::size_t>(firstRights + n)];
    EXPECT_EQ(d.Type, ftCheckBoxes);
    EXPECT_EQ(d.Offset, UsersRightsOffset + 2 * n);
  }
  const auto& boxes = KindOf(dkUsers)->Form->Fields;
  EXPECT_STREQ(boxes[static_cast<std::size_t>(firstRights)].Choices[11],
               "Exit to DOS");  // Rights1 0800h
  EXPECT_STREQ(boxes[static_cast<std::size_t>(firstRights)].Choices[12],
               "Set Clock");  // Rights1 1000h
  EXPECT_STREQ(boxes[static_cast<std::size_t>(firstRights + 1)].Choices[13],
               "Execute");  // Rights2 2000h
  EXPECT_STREQ(boxes[static_cast<std::size_t>(firstRights + 3)].Choices[5],
               "Password");  // Rights4 0020h
  const RecordLayout log = LayoutOf(*KindOf(dkTimelog)->Form);
  for (auto [label, offset] : {std::pair{"Start Date", TimelogStartDate},
                               {"Start Time", TimelogStartTime},
                               {"End Date", TimelogEndDate},
                               {"End Time", TimelogEndTime},
                               {"Elapsed Hours", TimelogElapsed}})
    EXPECT_EQ(log.Fields[static_cast<std::size_t>(log.FieldLabelled(label))].Offset, offset)
        << label;
  const RecordLayout appt = LayoutOf(*KindOf(dkAppointments)->Form);
  const int date = appt.FieldLabelled("Date");
  EXPECT_EQ(appt.Fields[static_cast<std::size_t>(date)].Type, ftDate);
  EXPECT_EQ(appt.IndexOf(date), 1);
  // What the check refuses.
  FormDesign wide{4, 76, 2, {{"Key", ftText, 31, 0, ffUniqueKey, 0, 10, 0, {}}}};
  EXPECT_NE(FormProblem(wide, true), "");
  FormDesign narrow{
      4,
      76,
      2,
      {{"Number", ftLongInteger, 10, 0, 0, 0, 10, 0, {}}, {"Pad", ftText, 20, 0, 0, 0, 10, 1, {}}}};
  EXPECT_NE(FormProblem(narrow, true), "");
  FormDesign small{4, 76, 2, {{"Small", ftText, 10, 0, 0, 0, 10, 0, {}}}};
  EXPECT_NE(FormProblem(small, true), "") << "RecLen 15";
}

TEST_F(EngineTest, PhysicalOrderSkipsFreedSlotsAndGoToFindsItsDuplicate) {
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  // Records 1..9; 3, 7 and 9 have the same Project Name.
  for (int i = 1; i <= 9; ++i)
    ASSERT_TRUE(AddProject(db, "P" + std::to_string(i),
                           (i == 3 || i == 7 || i == 9) ? "Same" : "N" + std::to_string(i)));
  for (std::int32_t n : {2, 5, 6}) {
    ASSERT_TRUE(db.GoTo(n));
    ASSERT_TRUE(db.DeleteCurrent());
  }
  std::string forward, backward;
  for (bool ok = db.First(); ok; ok = db.Next()) forward += std::to_string(db.RecNo);
  for (bool ok = db.Last(); ok; ok = db.Prev()) backward += std::to_string(db.RecNo);
  EXPECT_EQ(forward, "134789");
  EXPECT_EQ(backward, "987431");
  db.ChooseOrder(db.Layout.FieldLabelled("Project Name"));
  ASSERT_TRUE(db.GoTo(7));
  EXPECT_EQ(db.RecNo, 7);
  ASSERT_TRUE(db.Next());
  EXPECT_EQ(db.RecNo, 9);
}

// A counter field that is a unique key numbers new records.
TEST_F(EngineTest, CountersNumberNewRecords) {
  Database db(*KindOf(dkGeneric), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  int field = -1;
  EXPECT_EQ(db.NextCounter(field), "000001") << "an empty database";
  EXPECT_EQ(db.Layout.Fields[static_cast<std::size_t>(field)].Type, ftCounter);
  auto add = [&](const std::string& counter) {
    db.CurrentRecord = db.EmptyRecord(false);
    Put(db, db.CurrentRecord, "Entry No.", counter);
    Put(db, db.CurrentRecord, "Program", "P" + counter);
    Put(db, db.CurrentRecord, "Category", "OTHER");
    const int conflict = db.UniqueConflict(false);
    EXPECT_EQ(conflict, -1);
    EXPECT_TRUE(db.AddCurrent());
    return Text(db, db.CurrentRecord, "Entry No.");
  };
  EXPECT_EQ(add("000041"), "000041");
  EXPECT_EQ(db.NextCounter(field), "000042");
  EXPECT_EQ(add("000041"), "000042") << "a taken value is raised until free";
  EXPECT_EQ(add("999999"), "999999");
  EXPECT_EQ(db.NextCounter(field), "000001") << "999999 wraps";
}

// An add, a replace and a delete each happen whole or not at all: a write
// that fails anywhere in them leaves the files as they were, and says so.
TEST_F(EngineTest, EachChangeHappensWholeOrNotAtAll) {
  struct Case {
    const char* what;
    std::function<bool(Database&)> change;
  } cases[] = {
      {"add", [](Database& db) { return AddProject(db, "P9", "New"); }},
      {"replace",
       [](Database& db) {
         db.GoTo(1);
         db.OriginalRecord = db.CurrentRecord;
         Put(db, db.CurrentRecord, "Project Name", "Renamed");
         Put(db, db.CurrentRecord, "Manager", "Ann Lee");
         return db.StoredState() == 1 && db.ReplaceCurrent();
       }},
      {"delete", [](Database& db) { return db.GoTo(2) && db.DeleteCurrent(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Root + "/TAVPROJ.DB3");
    std::filesystem::remove(Root + "/TAVPROJ.IX");
    std::string before;
    {
      Database db(*KindOf(dkProjects), nullptr);
      std::string error;
      ASSERT_TRUE(db.Open(StartDir, error)) << error;
      for (int i = 1; i <= 70; ++i)
        ASSERT_TRUE(AddProject(db, "P" + std::to_string(100 + i), "Name"));
    }
    FbCloseAll();
    auto state = [&] {
      return Tavdb("dump TAVPROJ") + Tavdb("keys TAVPROJ 1") + Tavdb("keys TAVPROJ 2");
    };
    before = state();
    bool done = false;
    for (long n = 1; !done && n < 300; ++n) {
      {
        Database db(*KindOf(dkProjects), nullptr);
        std::string error;
        ASSERT_TRUE(db.Open(StartDir, error)) << error;
        fb::FaultPlan plan;
        plan.FailWrite = n;
        fb::Faults = &plan;
        done = c.change(db);
        fb::Faults = nullptr;
        if (!done) {
          EXPECT_NE(db.LastError, 0) << "failed write " << n << " reported";
        }
      }
      FbCloseAll();
      EXPECT_EQ(Tavdb("check TAVPROJ").substr(0, 4), "ok: ") << "failed write " << n;
      if (!done) {
        ASSERT_EQ(state(), before) << "failed write " << n;
      }
    }
    EXPECT_TRUE(done);
    EXPECT_NE(state(), before);
  }
}

// Records whose keys an index lacks (files written elsewhere): the count is
// the records in use, and the movements in that order end.
TEST_F(EngineTest, CountsRecordsAndEndsOnAnIndexWithoutThem) {
  Database db(*KindOf(dkProjects), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open(StartDir, error)) << error;
  std::vector<std::uint8_t> r = db.EmptyRecord(false);
  std::int32_t n = 0;
  FbAddRecord(db.Fb, n, r.data());
  FbAddRecord(db.Fb, n, r.data());
  ASSERT_TRUE(FbOk);
  EXPECT_EQ(db.RecordCount(), 2);
  EXPECT_EQ(FbKeysInIndex(db.Fb, 1), 0);
  db.ChooseOrder(db.Layout.FieldLabelled("Project ID"));
  EXPECT_FALSE(db.First());
  EXPECT_FALSE(db.Last());
  EXPECT_FALSE(db.Next());
  db.ChooseOrder(-1);
  EXPECT_TRUE(db.First());
  EXPECT_TRUE(db.Next());
  EXPECT_FALSE(db.Next());
}

TEST(EmptyValues, ByteFieldStartsAtZero) {
  FieldDescriptor d;
  d.Type = ftOnOff;
  d.Width = 3;
  std::uint8_t v = 0xFF;
  SetEmptyValue(d, &v, false, NowPair{});
  EXPECT_EQ(v, 0);
}

// The lock-wait rule: a call that keeps failing with a class-2 error is
// repeated, the wait window comes after ten rounds, and the bound asks.
class CountingHooks : public LockWaitHooks {
 public:
  void ShowWait(bool shown) override { (shown ? shows : hides)++; }
  bool AskRetry(std::uint16_t code) override {
    codes.push_back(code);
    return static_cast<int>(codes.size()) < retries;
  }
  void Pause(int) override { ++pauses; }
  int shows = 0, hides = 0, pauses = 0, retries = 0;
  std::vector<std::uint16_t> codes;
};

TEST_F(EngineTest, LockWaitIsBoundedAndAsks) {
  struct Case {
    int retries;  // Retry answered this many times less one
    int asks;
  } cases[] = {{1, 1}, {3, 3}};
  LockWaitRounds = 20;
  for (const Case& c : cases) {
    CountingHooks hooks;
    hooks.retries = c.retries;
    Database db(*KindOf(dkProjects), &hooks);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    ASSERT_TRUE(AddProject(db, "P" + std::to_string(c.asks), "Before the wait"));
    fb::FaultPlan plan;
    plan.NotReady = true;
    fb::Faults = &plan;
    std::vector<std::uint8_t> record;
    EXPECT_FALSE(db.Read(1, record));
    fb::Faults = nullptr;
    EXPECT_TRUE(db.Cancelled);
    EXPECT_EQ(hooks.codes,
              std::vector<std::uint16_t>(static_cast<std::size_t>(c.asks), FbErrNotReady));
    EXPECT_EQ(hooks.shows, 1);
    EXPECT_EQ(hooks.hides, 1);
    EXPECT_EQ(hooks.pauses, c.asks * 20 - 1) << "a pause between rounds";
    EXPECT_TRUE(db.Read(1, record)) << "the drive is back";
    EXPECT_EQ(hooks.hides, 1);
  }
}

}  // namespace
