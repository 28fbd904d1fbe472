// The Database Utils and Database Upgrade as a user meets them in the shell:
// Export Data writes the file and says so; Repair & Condense leaves files a
// window holds to that window, and repairs them once it is closed; Trim
// Timelog asks for the day and what it deletes; Database Upgrade says what
// each database is.
#include <sstream>

#include "dbfixture.h"
#include "services/commands.h"
#include "shellfixture.h"

using namespace tv;

namespace {

class UtilityDialogs : public ShellWithDatabases {
 protected:
  // Drive C: on the start directory before the first record is added.
  void SetUp() override {
    ShellWithDatabases::SetUp();
    StartServices();
  }
  void StartWithUtilities() {
    Start();
    RegisterDatabaseUtilities();
  }
  // Records added through the engine.
  void Add(std::uint16_t kind,
           const std::vector<std::vector<std::pair<const char*, std::string>>>& records) {
    Database db(*KindOf(kind), nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    for (const auto& texts : records) {
      db.CurrentRecord = db.EmptyRecord(false);
      for (const auto& [label, text] : texts) Put(db, db.CurrentRecord, label, text);
      ASSERT_TRUE(db.AddCurrent());
    }
  }
};

TEST_F(UtilityDialogs, ExportWritesTheDatabasesCsv) {
  Add(dkUsers, {{{"User ID", "ann"}, {"Password", "secret"}}, {{"User ID", "bob"}}});
  StartWithUtilities();
  auto& h = UseHeadless();
  // The third database of the list, the file name left empty.
  h.Command(cmExportData).Key(kbDown).Key(kbDown).Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "TAVUSERS exported to")) << Shot(h);
  });
  h.Key(kbEnter);
  ShellApp app;
  app.Run();
  const std::string csv = Read("TAVUSERS.CSV");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "User ID,Name,Employee No.,Department,Programs,File Commands,Tree Commands,Utilities");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
  EXPECT_EQ(csv.find("secret"), std::string::npos);
}

TEST_F(UtilityDialogs, RepairWaitsForTheWindowThatHoldsTheFiles) {
  Add(dkProjects, {{{"Project ID", "P1"}, {"Project Name", "One"}},
                   {{"Project ID", "P2"}, {"Project Name", "Two"}},
                   {{"Project ID", "P3"}, {"Project Name", "Three"}}});
  {
    Database db(*KindOf(dkProjects), nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error));
    ASSERT_TRUE(db.GoTo(1));
    ASSERT_TRUE(db.DeleteCurrent());
  }
  StartWithUtilities();
  auto& h = UseHeadless();
  // The Projects database is the fourth.
  auto repair = [&] { h.Command(cmRepair).Key(kbDown).Key(kbDown).Key(kbDown).Key(kbEnter); };
  h.Command(cmProjectsDb);
  repair();
  h.Check([&] { EXPECT_TRUE(OnScreen(h, "TAVPROJ.DB3 in use by")) << Shot(h); });
  h.Key(kbEnter).Key(kbEsc);  // the window closes
  repair();
  h.Check([&] {
    EXPECT_TRUE(OnScreen(h, "TAVPROJ: 2 records kept, 1 freed")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "records renumbered")) << Shot(h);
  });
  h.Key(kbEnter);
  ShellApp app;
  app.Run();
  EXPECT_EQ(Tavdb("check TAVPROJ").substr(0, 4), "ok: ");
}

TEST_F(UtilityDialogs, TrimAsksForTheDayAndWhatItDeletes) {
  Add(dkTimelog, {{{"User ID", "ann"}, {"Start Date", "1/02/1990"}},
                  {{"User ID", "ann"}, {"Start Date", "3/04/1991"}},
                  {{"User ID", "bob"}, {"Start Date", "5/06/1992"}}});
  StartWithUtilities();
  auto& h = UseHeadless();
  h.Command(cmTrimTimelog).Text("13/45/1991").Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Invalid date")) << Shot(h);
  });
  // One record is asked about in the singular; No deletes nothing.
  h.Key(kbEnter).Command(cmTrimTimelog).Text("1/01/1991").Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Delete 1 record that starts before")) << Shot(h);
  });
  h.Key(kbAltN).Command(cmTrimTimelog).Text("1/01/1992").Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Delete 2 records that start before")) << Shot(h);
  });
  h.Key(kbAltY).Check([&] { EXPECT_TRUE(OnScreen(h, "2 records deleted; TAVTLOG:")) << Shot(h); });
  h.Key(kbEnter);
  ShellApp app;
  app.Run();
  std::istringstream keys(Tavdb("keys TAVTLOG 1"));
  std::string line;
  std::getline(keys, line);
  EXPECT_EQ(line.substr(0, 3), "BOB");
  EXPECT_FALSE(std::getline(keys, line)) << "one record left";
}

TEST_F(UtilityDialogs, UpgradeSaysWhatEachDatabaseIs) {
  Add(dkGeneric, {});
  ASSERT_EQ(Tavdb("create TAVMLIST 40 12"), "");  // no form of this system
  StartWithUtilities();
  auto& h = UseHeadless();
  h.Command(cmDatabaseUpgrade).Check([&] {
    EXPECT_TRUE(OnScreen(h, "TAVGEN: the current form, nothing to upgrade")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "TAVUSERS: no files")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "TAVMLIST: records of 40 bytes, keys 12")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "This version knows no earlier form")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "Nothing needs upgrading.")) << Shot(h);
  });
  h.Key(kbEsc);
  ShellApp app;
  app.Run();
}

}  // namespace
