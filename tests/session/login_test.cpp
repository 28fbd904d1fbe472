// The log-in on the headless screen: each user gets exactly the menus of
// their words, row by row of the permission table; refusals wait longer each
// time; the log-in cannot be left; without users nobody logs in; a TAVUSERS
// that cannot be read refuses everyone and says what mends it; the
// session's words never reach TAV.CFG.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fileblock/filelayer.h"
#include "services/commands.h"
#include "sessionshell.h"

using namespace tv;

namespace {

using LoginTest = SessionShell;

// The main menu's commands that the permission words govern: the word and
// the bit of each, as the permission table gives them.
struct PermissionRow {
  std::uint16_t command;
  int word;
  std::uint16_t bit;
};
const PermissionRow MainMenuRows[] = {
    {51000, 1, 0x0001}, {52000, 1, 0x0002}, {55000, 1, 0x0004}, {53000, 1, 0x0008},
    {56000, 1, 0x0010}, {61000, 1, 0x0020}, {59000, 1, 0x0040}, {57100, 1, 0x0080},
    {57101, 1, 0x0100}, {57102, 1, 0x0200}, {57103, 1, 0x0400}, {65036, 4, 0x0001},
    {65006, 4, 0x0002}, {65030, 4, 0x0004}, {65032, 4, 0x0004}, {65033, 4, 0x0004},
    {65007, 4, 0x0008}, {65034, 4, 0x0010}, {65035, 4, 0x0020}, {65037, 4, 0x0040},
    {65038, 4, 0x0040},
};

void ExpectMenusOf(const RightsWords& words, const std::string& who) {
  for (const PermissionRow& row : MainMenuRows) {
    SCOPED_TRACE(who + " " + std::to_string(row.command));
    EXPECT_EQ(InMenu(row.command), (words[static_cast<std::size_t>(row.word - 1)] & row.bit) != 0);
  }
  EXPECT_TRUE(InMenu(cmExitLogoff)) << who;
}

TEST_F(LoginTest, EachUserSeesTheMenusOfTheirWords) {
  const RightsWords clerk = {0x0155, 0, 0, 0x0015};  // no leaving to DOS
  const RightsWords boss = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  AddUser("clerk", "c1", clerk);
  AddUser("boss", "b1", boss);
  Start();
  auto& h = UseHeadless();
  h.Check([&] {
    EXPECT_TRUE(LogInShown(h)) << Shot(h);
    // Before the log-in nobody has a right, whatever TAV.CFG says.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(ConfigRecord.Rights(n), 0);
    ExpectMenusOf({0, 0, 0, 0}, "nobody");
  });
  LogIn(h, "CLERK", "c1", "P7");
  h.Check([&] {
    EXPECT_FALSE(LogInShown(h)) << Shot(h);
    EXPECT_EQ(CurrentSession.UserId, "clerk");
    EXPECT_EQ(CurrentSession.ProjectId, "P7");
    ExpectMenusOf(clerk, "clerk");
  });
  // Without the right to leave, Exit logs off and the log-in comes back.
  h.Key(kbAltX).Check([&] {
    EXPECT_TRUE(LogInShown(h)) << Shot(h);
    ExpectMenusOf({0, 0, 0, 0}, "nobody again");
  });
  LogIn(h, "boss", "b1");
  h.Check([&] { ExpectMenusOf(boss, "boss"); });
  h.Key(kbAltX);  // the boss may leave: the program ends
  {
    ShellApp app;
    app.Run();
  }
  EXPECT_TRUE(h.ScriptDone());
  // Saved on the way out: the configured words, never the boss's or the clerk's.
  const std::string cfg = ReadBytes(dir_ / "TAV.CFG");
  TConfigRecord defaults;
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(base::GetWord(cfg.data() + cfg::ofsRights + 2 * (n - 1)), 0xFFFF);
  int dosError = 0;
  ConfigRecord.SetSessionRights(clerk);
  ASSERT_TRUE(SaveConfig(StartDir, dosError));
  EXPECT_EQ(ReadBytes(dir_ / "TAV.CFG").substr(cfg::ofsRights, 8), std::string(8, '\xFF'));
}

// Esc, the close icon's place, Alt+X, F10 and a menu's hot key leave the
// log-in where it is; wrong ids and passwords (one longer than ten
// characters among them, the right one but longer) are refused, each
// refusal waiting longer than the one before.
TEST_F(LoginTest, CannotBeLeftAndRefusalsWaitLonger) {
  AddUser("ann", "0123456789", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  Start();
  auto& h = UseHeadless();
  // The dialog, 42 x 11, centred on the desktop below the menu bar: where a
  // close icon would be, none is. Each key and the click leave it up.
  struct Attempt {
    const char* what;
    std::function<void()> step;
  } attempts[] = {
      {"Esc", [&] { h.Key(kbEsc); }},          {"the frame's corner", [&] { h.Click(21, 7); }},
      {"Alt+X", [&] { h.Key(kbAltX); }},       {"F10", [&] { h.Key(kbF10); }},
      {"Alt+F", [&] { h.Key(kbAltF); }},       {"Alt+M", [&] { h.Key(kbAltM); }},
      {"Ctrl+F10", [&] { h.Key(kbCtrlF10); }}, {"a click on the menu bar", [&] { h.Click(12, 0); }},
  };
  for (const Attempt& a : attempts) {
    a.step();
    h.Check([&, what = a.what] {
      EXPECT_TRUE(LogInShown(h)) << what << Shot(h);
      EXPECT_NE(h.Row(7).find("Log In"), std::string::npos) << what << Shot(h);
      EXPECT_EQ(h.Row(7).find("[■]"), std::string::npos) << what;
      EXPECT_EQ(WindowCensus().size(), 0u) << what << ": nothing opened behind it";
      EXPECT_FALSE(CurrentSession.LoggedIn) << what;
    });
  }
  struct Try {
    const char* id;
    const char* password;
  } wrong[] = {
      {"ann", "012345678"},    // one short
      {"ann", "01234567890"},  // the right ten and one more: refused, not cut
      {"bob", "0123456789"},   // no such user
      {"", ""},
      {"ann", "0123456789 "},
  };
  for (const Try& t : wrong) {
    h.Key(kbAltU).Key(kbCtrlY);
    LogIn(h, t.id, t.password);
    h.Check(
        [&] { EXPECT_GE(RowWith(h, "Invalid user ID or password"), 0) << t.password << Shot(h); });
    h.Key(kbEnter);
  }
  h.Check([&] {
    EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 8, 16}));
    EXPECT_TRUE(LogInShown(h));
  });
  h.Key(kbAltU).Key(kbCtrlY);
  LogIn(h, " Ann ", "0123456789");
  h.Check([&] {
    EXPECT_TRUE(CurrentSession.LoggedIn) << Shot(h);
    EXPECT_EQ(LoginDelaySeconds(6), 30);
    EXPECT_EQ(LoginDelaySeconds(60), 30);
  });
  ShellApp app;
  app.Run();
}

// No users, or no TAVUSERS at all: nobody logs in, and the configured words
// stand (every right by default).
TEST_F(LoginTest, WithoutUsersNobodyLogsIn) {
  for (bool emptyFile : {false, true}) {
    SCOPED_TRACE(emptyFile ? "an empty TAVUSERS" : "no TAVUSERS");
    if (emptyFile) {
      Database db(*KindOf(dkUsers), nullptr);
      std::string error;
      ASSERT_TRUE(db.Open("C:\\", error)) << error;
    }
    ConfigRecord.SetDefaults();
    ConfigRecord.SetRights(2, 0x00FF);
    Start();
    auto& h = UseHeadless();
    h.Check([&] {
      EXPECT_FALSE(LogInShown(h)) << Shot(h);
      EXPECT_FALSE(ConfigRecord.HasSessionRights());
      EXPECT_EQ(ConfigRecord.Rights(1), 0xFFFF);
      EXPECT_EQ(ConfigRecord.Rights(2), 0x00FF);
      EXPECT_TRUE(InMenu(cmUserDb));
    });
    ShellApp app;
    app.Run();
    EXPECT_EQ(emptyFile, std::filesystem::exists(dir_ / "TAVUSERS.DB3"))
        << "never created by the log-in";
  }
}

// A TAVUSERS that cannot be read refuses everyone and says how to repair
// it; once repaired (outside, while the log-in waits), the next try works.
TEST_F(LoginTest, UnreadableUsersRefuseEveryoneUntilRepaired) {
  AddUser("ann", "pw", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  FbCloseAll();
  std::string data = ReadBytes(dir_ / "TAVUSERS.DB3");
  data[20] = 1;  // the in-use mark a crash without the journal leaves
  WriteBytes(dir_ / "TAVUSERS.DB3", data);
  Start();
  auto& h = UseHeadless();
  LogIn(h, "ann", "pw");
  h.Check([&] {
    const std::string screen = h.Screen();
    EXPECT_NE(screen.find("TAVUSERS"), std::string::npos) << Shot(h);
    EXPECT_NE(screen.find("tavdb repair"), std::string::npos) << Shot(h);
    EXPECT_TRUE(pauses.empty()) << "a file that cannot be read is no refused password";
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_TRUE(LogInShown(h));
    EXPECT_EQ(RunTool("cd '" + dir + "' && '" TAV_BINARY_DIR "/tavdb' repair TAVUSERS 2>&1"),
              "1 record kept, 0 slots dropped\n");
  });
  h.Text("pw").Key(kbF2).Check([&] { EXPECT_TRUE(CurrentSession.LoggedIn) << Shot(h); });
  ShellApp app;
  app.Run();
}

// A TAVUSERS that another program holds, or that this account may not
// change, is no damage: the log-in says so, and no repair is offered.
TEST_F(LoginTest, UsersHeldOrForbiddenSayWhyAndOfferNoRepair) {
  AddUser("ann", "pw", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  FbCloseAll();
  auto check = [] {
    std::string storedId, error;
    RightsWords rights{};
    EXPECT_EQ(CheckLogin("C:\\", "ann", "pw", storedId, rights, error), UserCheck::Unusable);
    return error;
  };

  // Held: another process has the files open until the pipe closes.
  int opened[2], done[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    close(done[1]);
    Database held(*KindOf(dkUsers), nullptr);
    std::string error;
    char answer = held.Open("C:\\", error) ? 'y' : 'n';
    if (write(opened[1], &answer, 1) != 1 || read(done[0], &answer, 1) < 0) _exit(1);
    _exit(0);
  }
  close(done[0]);
  char answer = 0;
  ASSERT_EQ(read(opened[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  std::string said = check();
  close(done[1]);
  waitpid(holder, nullptr, 0);
  EXPECT_NE(said.find("in use by another program"), std::string::npos) << said;
  EXPECT_EQ(said.find("repair"), std::string::npos) << said;

  // Forbidden: an account that may read the start directory, not write it.
  if (geteuid() != 0) GTEST_SKIP() << "another account needs root";
  std::filesystem::permissions(dir_, std::filesystem::perms(0755));
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t other = fork();
  if (other == 0) {
    close(out[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const std::string error = check();
    _exit(write(out[1], error.data(), error.size()) < 0 ? 3 : 0);
  }
  close(out[1]);
  said.clear();
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(said.find("This account may not change"), std::string::npos) << said;
  EXPECT_NE(said.find("DOS error 5"), std::string::npos) << said;
  EXPECT_EQ(said.find("repair"), std::string::npos) << said;
}

}  // namespace
