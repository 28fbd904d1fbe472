// The database engine: files, movements, the changes as one change each.
#include "database/database.h"

#include "services/strings.h"
#include "database/keys.h"
#include "dbfixture.h"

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
  EXPECT_EQ(Tavdb("check TAVPROJ"), "") << "the files are sound";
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
    for (bool ok = db.First(); ok; ok = db.Next()) seen += Trim(Text(db, db.CurrentRecord, "Project ID"));
    seen += "|";
    for (bool ok = db.Last(); ok; ok = db.Prev()) seen += Trim(Text(db, db.CurrentRecord, "Project ID"));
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
