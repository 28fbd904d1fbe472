// Password Change on the headless screen: the old password asked (refusals
// counted and waited for as at the log-in), the new one twice and never
// longer than ten characters, stored shifted as the Users records keep it.
#include "services/commands.h"
#include "services/passwordshift.h"
#include "sessionshell.h"

using namespace tv;

namespace {

using PasswordTest = SessionShell;

TEST_F(PasswordTest, ChangesOnlyWithTheOldOneAndTwiceTheSameNew) {
  AddUser("ann", "old", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  AddUser("bob", "bobs", {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
  Start();
  auto& h = UseHeadless();
  LogIn(h, "ann", "old");
  struct Try {
    const char *old, *first, *again, *says;
  } tries[] = {
      {"wrong", "new", "new", "Invalid password"},
      {"old", "new", "neu", "its repetition"},  // "... differ"
      {"old", "01234567890", "01234567890", "at most 10"},
      {"bobs", "new", "new", "Invalid password"},  // another user's
  };
  for (const Try& t : tries) {
    h.Command(cmPasswordChange)
        .Text(t.old)
        .Key(kbTab)
        .Text(t.first)
        .Key(kbTab)
        .Text(t.again)
        .Key(kbF2);
    h.Check([&] { EXPECT_GE(RowWith(h, t.says), 0) << t.says << Shot(h); });
    h.Key(kbEnter).Key(kbEsc).Check(
        [&] { EXPECT_LT(RowWith(h, "Password Change"), 0) << Shot(h); });
  }
  h.Check([&] { EXPECT_EQ(pauses, (std::vector<int>{1, 2})); });
  h.Command(cmPasswordChange)
      .Text("old")
      .Key(kbTab)
      .Text("0123456789")
      .Key(kbTab)
      .Text("0123456789")
      .Key(kbF2);
  h.Check([&] { EXPECT_GE(RowWith(h, "Password changed"), 0) << Shot(h); });
  h.Key(kbEnter);
  // The old one no longer logs in, the new one does.
  ConfigRecord.SetRights(1, 0);  // Exit logs off
  h.Key(kbAltX);
  LogIn(h, "ann", "old");
  h.Check([&] { EXPECT_GE(RowWith(h, "Invalid user ID or password"), 0) << Shot(h); });
  h.Key(kbEnter).Key(kbAltP).Text("0123456789").Key(kbF2).Check([&] {
    EXPECT_TRUE(CurrentSession.LoggedIn) << Shot(h);
    EXPECT_EQ(CurrentSession.UserId, "ann");
  });
  {
    ShellApp app;
    app.Run();
  }
  // On disk the password is the Users record's shifted form.
  Database db(*KindOf(dkUsers), nullptr);
  std::string error;
  ASSERT_TRUE(db.Open("C:\\", error));
  ASSERT_TRUE(db.First());
  std::vector<std::uint8_t> raw(db.Layout.RecLen);
  FbReadRecord(db.Fb, db.RecNo, raw.data());
  std::string stored(reinterpret_cast<const char*>(&raw[UsersPasswordOffset + 1]),
                     raw[UsersPasswordOffset]);
  for (char& c : stored) c = static_cast<char>(c + PasswordShift);
  EXPECT_EQ(stored, "0123456789");
}

TEST_F(PasswordTest, NothingToChangeWithoutUsers) {
  Start();
  auto& h = UseHeadless();
  h.Command(cmPasswordChange).Check([&] {
    EXPECT_GE(RowWith(h, "Nobody is logged in"), 0) << Shot(h);
  });
  h.Key(kbEnter);
  ShellApp app;
  app.Run();
}

}  // namespace
