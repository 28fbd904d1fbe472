// The session around runs and log-offs on the headless screen: the Timelog
// record of a run in swap mode and of one that ends the program (the session
// taken up by the next start, its words read from TAVUSERS again), the
// record of a run that never came about removed, and the log-off that every
// window must agree to.
#include "services/commands.h"
#include "services/real6.h"
#include "services/runnote.h"
#include "services/strings.h"
#include "services/times.h"
#include "sessionshell.h"

using namespace tv;

namespace {

using RunsTest = SessionShell;

struct TimelogRecord {
  std::string User, Project, Activity, Program;
  double StartDay, StartTime, EndDay, EndTime, Elapsed;
};

std::vector<TimelogRecord> TimelogRecords() {
  std::vector<TimelogRecord> out;
  Database db(*KindOf(dkTimelog), nullptr);
  std::string error;
  if (!db.Open("C:\\", error)) return out;
  auto text = [&](const char* label) {
    return StripTrailing(
        StripLeading(db.TextOf(db.Layout.FieldLabelled(label), db.CurrentRecord, false)));
  };
  auto real = [&](std::uint16_t at) { return RealFromBytes(&db.CurrentRecord[at]); };
  for (bool ok = db.First(); ok; ok = db.Next())
    out.push_back({text("User ID"), text("Project"), text("Activity"), text("Program"),
                   real(TimelogStartDate), real(TimelogStartTime), real(TimelogEndDate),
                   real(TimelogEndTime), real(TimelogElapsed)});
  return out;
}

double Seconds(const bios::DateTime& t) { return t.hour * 3600.0 + t.minute * 60 + t.second; }

const RightsWords Clerk = {0x0155, 0, 0, 0x0015};

// In swap mode the program stays: the record gets its start when the run is
// asked for and its end when the shell is back, the child's run between.
TEST_F(RunsTest, SwapRunRecordsItsTimes) {
  AddUser("clerk", "c1", Clerk);
  ConfigRecord.SetOptions(ConfigRecord.Options() | optSwapMode);
  Start();
  double childStart = 0, childEnd = 0;
  SetRunBatchRoutine([&](const std::string&) {
    childStart = Seconds(bios::TheClock().Now());
    bios::TheClock().Advance(5400 * 1000);  // an hour and a half
    childEnd = Seconds(bios::TheClock().Now());
  });
  auto& h = UseHeadless();
  LogIn(h, "clerk", "c1", "P7");
  h.Check([&] { NoteProgramRun("Editor", "edit notes.txt"); }).Command(cmRunRestart).Check([&] {
    EXPECT_FALSE(LogInShown(h)) << "no log-in after a run" << Shot(h);
    EXPECT_TRUE(CurrentSession.LoggedIn);
    EXPECT_FALSE(CurrentSession.Pending);
  });
  ShellApp app;
  app.Run();
  const auto records = TimelogRecords();
  ASSERT_EQ(records.size(), 1u);
  const TimelogRecord& r = records[0];
  EXPECT_EQ(r.User, "clerk");
  EXPECT_EQ(r.Project, "P7");
  EXPECT_EQ(r.Activity, "Editor");
  EXPECT_EQ(r.Program, "edit notes.txt");
  EXPECT_EQ(r.StartDay, r.EndDay);
  EXPECT_LE(r.StartTime, childStart);
  EXPECT_GE(r.EndTime, childEnd);
  EXPECT_LE(r.EndTime - r.StartTime, childEnd - childStart + 1);
  EXPECT_EQ(r.Elapsed, 1.5);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TAV.SES"));
}

// Without swap mode the program ends for the run: the session waits in
// TAV.SES (without rights), the next start takes it up with no log-in,
// reads the user's words from TAVUSERS (changed meanwhile) and gives the
// record its end. A start that follows no run removes a TAV.SES it finds.
TEST_F(RunsTest, RunWithoutSwapKeepsTheSessionForTheNextStart) {
  AddUser("clerk", "c1", Clerk);
  Start();
  WriteBytes(dir_ / "TAVCPROG.BAT", "@ECHO OFF\r\nprogram\r\n");  // left by the run preparation
  {
    auto& h = UseHeadless();
    LogIn(h, "clerk", "c1", "P7");
    h.Check([&] { NoteProgramRun("Ledger", "ledger /q"); }).Command(cmRunRestart);
    ShellApp app;
    app.Run();
  }
  const std::string kept = ReadBytes(dir_ / "TAV.SES");
  ASSERT_EQ(kept.size(), 40u);
  EXPECT_NE(kept.find("clerk"), std::string::npos);
  EXPECT_EQ(kept.find("c1"), std::string::npos) << "no password";
  EXPECT_EQ(kept.find("\x55\x01"), std::string::npos) << "no rights";
  const double started = Seconds(bios::TheClock().Now());
  bios::TheClock().Advance((2 * 3600 + 15 * 60) * 1000);  // the program runs
  {
    // The administrator gives the clerk the calculator meanwhile.
    Database users(*KindOf(dkUsers), nullptr);
    std::string error;
    ASSERT_TRUE(users.Open("C:\\", error));
    ASSERT_TRUE(users.First());
    ASSERT_EQ(users.StoredState(), 1);
    base::PutWord(&users.CurrentRecord[UsersRightsOffset], Clerk[0] | 0x0002);
    ASSERT_TRUE(users.ReplaceCurrent());
  }
  Start(true);
  {
    auto& h = UseHeadless();
    h.Check([&] {
      EXPECT_FALSE(LogInShown(h)) << Shot(h);
      EXPECT_EQ(CurrentSession.UserId, "clerk");
      EXPECT_EQ(CurrentSession.ProjectId, "P7");
      EXPECT_TRUE(InMenu(cmCalculator));
      EXPECT_EQ(ConfigRecord.Rights(1), Clerk[0] | 0x0002);
    });
    ShellApp app;
    app.Run();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TAV.SES"));
  auto records = TimelogRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Activity, "Ledger");
  EXPECT_EQ(records[0].StartTime, started);
  EXPECT_EQ(records[0].EndTime, started + 2 * 3600 + 15 * 60);
  EXPECT_EQ(records[0].Elapsed, 2.25);

  // A start of its own, not after a run: the log-in, and no session taken up.
  WriteBytes(dir_ / "TAV.SES", kept);
  Start(false);
  auto& h = UseHeadless();
  h.Check([&] {
    EXPECT_TRUE(LogInShown(h)) << Shot(h);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "TAV.SES"));
  });
  LogIn(h, "clerk", "c1");
  ShellApp app;
  app.Run();
  EXPECT_EQ(TimelogRecords().size(), 1u);
}

// The run the user menu asked for did not come about (a window kept the
// program from ending, TAVCPROG.BAT was taken back): its record goes, at the
// next run asked for or when the program ends.
TEST_F(RunsTest, RunThatNeverCameAboutLeavesNoRecord) {
  AddUser("clerk", "c1", Clerk);
  Start();
  auto& h = UseHeadless();
  LogIn(h, "clerk", "c1");
  h.Check([&] {
    std::string error;
    ASSERT_TRUE(SessionAgreesToEnd(cmRunRestart));
    EXPECT_TRUE(CurrentSession.Pending);
    EXPECT_EQ(TimelogRecords().size(), 1u);
    ASSERT_TRUE(SessionAgreesToEnd(cmRunRestart));  // asked again: one record, the new one
    EXPECT_EQ(TimelogRecords().size(), 1u);
  });
  {
    ShellApp app;
    app.Run();  // no TAVCPROG.BAT: the program ends without a run
  }
  EXPECT_TRUE(TimelogRecords().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "TAV.SES"));
}

// A window that may not lose its work: its no keeps the user logged in with
// every window; its yes lets the log-off close them all.
class KeepsWork : public TSystemWindow {
 public:
  KeepsWork() : TSystemWindow(TRect(2, 2, 30, 10), "Work", 1, 0) {}
  bool Valid(std::uint16_t command) override { return command != cmQuit || Agrees; }
  static bool Agrees;
};
bool KeepsWork::Agrees = false;

TEST_F(RunsTest, LogOffClosesEveryWindowOnlyWhenAllAgree) {
  AddUser("clerk", "c1", Clerk);
  Start();
  auto& h = UseHeadless();
  LogIn(h, "clerk", "c1");
  h.Check([&] {
    DeskTop->Insert(new KeepsWork);
    KeepsWork::Agrees = false;
  });
  h.Command(cmGenericDb).Key(kbAltX).Check([&] {
    EXPECT_FALSE(LogInShown(h)) << Shot(h);
    EXPECT_TRUE(CurrentSession.LoggedIn);
    EXPECT_EQ(WindowCensus().size(), 2u);
    KeepsWork::Agrees = true;
  });
  h.Key(kbAltX).Check([&] {
    EXPECT_TRUE(LogInShown(h)) << Shot(h);
    EXPECT_EQ(WindowCensus().size(), 0u) << "the next user inherits nothing";
    EXPECT_FALSE(CurrentSession.LoggedIn);
    EXPECT_EQ(ConfigRecord.Rights(1), 0);
  });
  LogIn(h, "clerk", "c1");
  ShellApp app;
  app.Run();
}

}  // namespace
