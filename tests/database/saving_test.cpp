// Leaving a record in the database window: the required and unique checks,
// the save question, a record changed meanwhile, the Users password, and
// quitting or logging off with unsaved edits.
#include "services/commands.h"
#include "services/strings.h"
#include "shellfixture.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

using SavingTest = ShellWithDatabases;

std::string Trimmed(const std::string& s) { return StripTrailing(StripLeading(s)); }

std::string Shown(DatabaseWindow* w, const char* label) {
  return Trimmed(w->Db.TextOf(w->Db.Layout.FieldLabelled(label), w->Db.CurrentRecord));
}

// The Projects window with P1 "Apollo" in it.
void WithApollo(THeadless& h) {
  h.Command(cmProjectsDb).Key(KeyWordOf('A')).Text("P1").Key(kbTab).Text("Apollo").Key(kbF2);
}

TEST_F(SavingTest, RequiredFieldsAndUniqueKeysAreRefused) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  // The field is named: F2 may come from any field.
  h.Command(cmUserDb).Key(KeyWordOf('A')).Key(kbF2).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Entry is required: User ID")) << Shot(h);
  });
  h.Key(kbEnter).Text("jdoe").Key(kbF2).Check([&] { EXPECT_EQ(Front()->Db.RecordCount(), 1); });
  h.Key(KeyWordOf('A')).Text("jdoe").Key(kbTab).Text("Second").Key(kbF2).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Duplicate entry on unique key field")) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    DatabaseWindow* w = Front();
    EXPECT_EQ(w->Mode, DatabaseWindow::mdAdd);
    EXPECT_EQ(w->Form->FocusedField(), w->Db.Layout.FieldLabelled("User ID"));
    EXPECT_EQ(w->Db.RecordCount(), 1);
  });
  // Only the program typed in a Generic record: its category is asked for,
  // with the key that lists the categories.
  h.Command(cmGenericDb).Key(KeyWordOf('A')).Key(kbTab).Text("Wordstar").Key(kbF2).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Entry is required: Category")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "F3 lists the choices.")) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    DatabaseWindow* w = Front();
    EXPECT_EQ(w->Form->FocusedField(), w->Db.Layout.FieldLabelled("Category"));
    EXPECT_EQ(w->Db.RecordCount(), 0);
  });
  app.Run();
}

// Esc (the close command) or Save/Done from add and edit mode.
TEST_F(SavingTest, LeavingAskedOnlyForChanges) {
  struct Case {
    const char* what;
    uint16_t modeKey;   // 'A' or 'E'
    const char* typed;  // into Project Name ("" none)
    uint16_t leaveKey;  // Esc or F2
    uint16_t answer;    // key for the question, 0 when none is expected
    uint8_t mode;       // after
    const char* name;   // Project Name shown after
    int32_t records;
  } cases[] = {
      {"edit, unchanged, Esc", 'E', "", kbEsc, 0, DatabaseWindow::mdView, "Apollo", 1},
      {"edit, changed, No", 'E', "Gemini", kbEsc, KeyWordOf('n'), DatabaseWindow::mdView, "Apollo",
       1},
      {"edit, changed, Cancel", 'E', "Gemini", kbEsc, kbEsc, DatabaseWindow::mdEdit, "Gemini", 1},
      {"edit, changed, Yes", 'E', "Gemini", kbEsc, KeyWordOf('y'), DatabaseWindow::mdView, "Gemini",
       1},
      {"edit, unchanged, F2", 'E', "", kbF2, 0, DatabaseWindow::mdView, "Apollo", 1},
      {"add, untouched, Esc", 'A', "", kbEsc, 0, DatabaseWindow::mdView, "Apollo", 1},
      {"add, typed, No", 'A', "Gemini", kbEsc, KeyWordOf('n'), DatabaseWindow::mdView, "Apollo", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDatabase("TAVPROJ");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    WithApollo(h);
    std::string before;
    h.Check([&] { before = Read("TAVPROJ.DB3"); });
    h.Key(KeyWordOf(static_cast<char>(c.modeKey)));
    if (*c.typed) {
      if (c.modeKey == 'A') h.Text("P2");
      h.Key(kbTab).Key(kbCtrlY).Text(c.typed);
    }
    h.Key(c.leaveKey).Check([&] {
      EXPECT_EQ(OnScreen(h, "Save changes made to Projects"), c.answer != 0) << Shot(h);
    });
    if (c.answer) h.Key(c.answer);
    h.Check([&] {
      DatabaseWindow* w = Front();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Mode, c.mode);
      EXPECT_EQ(Trimmed(w->Form->Field(w->Db.Layout.FieldLabelled("Project Name"))->Shown()),
                c.name);
      EXPECT_EQ(w->Db.RecordCount(), c.records);
      if (std::string(c.name) == "Apollo" && c.mode == DatabaseWindow::mdView) {
        EXPECT_EQ(Read("TAVPROJ.DB3"), before) << "nothing written";
      }
    });
    app.Run();
  }
}

TEST_F(SavingTest, AddModeKeysAndEditOnAnEmptyDatabase) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmProjectsDb).Key(KeyWordOf('E')).Check([&] {
    EXPECT_TRUE(OnScreen(h, "No more records available")) << Shot(h);
  });
  h.Key(kbEnter).Key(KeyWordOf('A')).Check([&] {
    EXPECT_FALSE(TProgram::CommandEnabled(cmDbPrev));
    EXPECT_TRUE(TProgram::CommandEnabled(cmDbNext));
    EXPECT_FALSE(TProgram::CommandEnabled(cmDbAdd));
  });
  // F6 saves the new record and starts another.
  h.Text("P1").Key(kbTab).Text("Apollo").Key(kbF6).Check([&] {
    DatabaseWindow* w = Front();
    EXPECT_EQ(w->Db.RecordCount(), 1);
    EXPECT_EQ(w->Mode, DatabaseWindow::mdAdd);
    EXPECT_EQ(w->Title, "Projects Database (Add Mode)");
    EXPECT_EQ(Trimmed(w->Form->Field(0)->Shown()), "");
  });
  app.Run();
}

// Two windows on the same files: one changes the record the other edits.
TEST_F(SavingTest, RecordChangedMeanwhile) {
  struct Case {
    const char* what;
    uint16_t choice;
    uint8_t mode;        // of the first window after
    const char* shown;   // its Project Name
    const char* stored;  // in the file
  } cases[] = {
      {"overwrite keeps the typed values", KeyWordOf('o'), DatabaseWindow::mdView, "Mine", "Mine"},
      {"reload shows the stored record", KeyWordOf('r'), DatabaseWindow::mdEdit, "Theirs",
       "Theirs"},
      {"cancel keeps editing", kbEsc, DatabaseWindow::mdEdit, "Mine", "Theirs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDatabase("TAVPROJ");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    DatabaseWindow *mine = nullptr, *theirs = nullptr;
    WithApollo(h);
    h.Check([&] {
      mine = Front();
      theirs = OpenDatabaseWindow(dkProjects, 0, false);
      ASSERT_NE(theirs, nullptr);
      Application->InsertWindow(theirs);
      mine->Select();
    });
    h.Key(KeyWordOf('E')).Key(kbTab).Key(kbCtrlY).Text("Mine");
    h.Check([&] { theirs->Select(); });
    h.Key(KeyWordOf('E')).Key(kbTab).Key(kbCtrlY).Text("Theirs").Key(kbF2);
    h.Check([&] {
      EXPECT_EQ(theirs->Mode, DatabaseWindow::mdView);
      mine->Select();
    });
    h.Key(kbF2).Check(
        [&] { EXPECT_TRUE(OnScreen(h, "Someone else has modified this record")) << Shot(h); });
    h.Key(c.choice).Check([&] {
      EXPECT_EQ(mine->Mode, c.mode);
      EXPECT_EQ(Trimmed(mine->Form->Field(1)->Shown()), c.shown);
      std::vector<std::uint8_t> stored;
      ASSERT_TRUE(theirs->Db.Read(mine->Db.RecNo, stored));
      EXPECT_EQ(Trimmed(theirs->Db.TextOf(1, stored)), c.stored);
      EXPECT_EQ(mine->Db.RecordCount(), 1);
    });
    app.Run();
  }
}

// The password is typed masked, never shown, stored shifted, and the check
// for a changed record compares decoded records.
TEST_F(SavingTest, UsersPasswordIsNeverShown) {
  Start();
  bool seen = false;
  {
    auto& h = UseHeadless();
    ShellApp app;
    auto look = [&] {
      if (h.Screen().find("secret") != std::string::npos) seen = true;
    };
    h.Command(cmUserDb)
        .Key(KeyWordOf('A'))
        .Text("jdoe")
        .Key(kbTab)
        .Key(kbTab)
        .Key(kbTab)
        .Text("secret")
        .Check(look);
    h.Check([&] { EXPECT_TRUE(OnScreen(h, "******")) << Shot(h); });
    h.Key(kbF2).Check(look).Key(KeyWordOf('B')).Check(look).Check([&] {
      EXPECT_TRUE(OnScreen(h, "******")) << Shot(h);
    });
    h.Key(kbEsc);
    // Edit another field and save: no "Someone else has modified this record".
    h.Key(KeyWordOf('E'))
        .Key(kbTab)
        .Key(kbTab)
        .Key(kbTab)
        .Key(kbTab)
        .Text("Sales")
        .Key(kbF2)
        .Check([&] {
          EXPECT_FALSE(OnScreen(h, "Someone else")) << Shot(h);
          DatabaseWindow* w = Front();
          EXPECT_EQ(w->Mode, DatabaseWindow::mdView);
          EXPECT_EQ(Shown(w, "Department"), "Sales");
          EXPECT_EQ(
              w->Db.TextOf(w->Db.Layout.FieldLabelled("Password"), w->Db.CurrentRecord, false),
              "secret    ");
        });
    h.Key(KeyWordOf('F')).Check(look).Key(kbEsc);
    app.Run();
  }
  EXPECT_FALSE(seen) << "the password reached the screen";
  const std::string file = Read("TAVUSERS.DB3");
  EXPECT_EQ(file.find("secret"), std::string::npos);
  std::string shifted;
  for (char ch : std::string("secret")) shifted += static_cast<char>(ch - 23);
  const std::size_t recLen = static_cast<std::size_t>(LayoutOf(*KindOf(dkUsers)->Form).RecLen);
  ASSERT_GE(file.size(), 2 * recLen);
  EXPECT_EQ(file.substr(recLen + 46, 7), "\x06" + shifted);
  EXPECT_EQ(Tavdb("check TAVUSERS").substr(0, 4), "ok: ");
}

// Leaving the program and logging off ask about unsaved edits.
TEST_F(SavingTest, QuitAndLogOffAskToSave) {
  struct Case {
    const char* what;
    uint16_t rights1;
    uint16_t answer;
    bool windowLeft, ended;
    int32_t records;
  } cases[] = {
      {"exit, Yes saves", 0xFFFF, KeyWordOf('y'), false, true, 2},
      {"exit, Cancel stays", 0xFFFF, kbEsc, true, false, 1},
      {"log-off, No closes the window", 0xFFFF & ~0x0800, KeyWordOf('n'), false, false, 1},
      {"log-off, Cancel stays", 0xFFFF & ~0x0800, kbEsc, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDatabase("TAVPROJ");
    ConfigRecord.SetRights(1, c.rights1);
    Start();
    bool ended = true;
    {
      auto& h = UseHeadless();
      ShellApp app;
      WithApollo(h);
      h.Key(KeyWordOf('A')).Text("P2").Key(kbTab).Text("Gemini").Key(kbAltX).Check([&] {
        EXPECT_TRUE(OnScreen(h, "Save changes made to Projects")) << Shot(h);
      });
      h.Key(c.answer).Check([&] {
        ended = false;
        EXPECT_EQ(!Windows().empty(), c.windowLeft);
      });
      app.Run();
    }
    EXPECT_EQ(ended, c.ended);
    Database db(*KindOf(dkProjects), nullptr);
    std::string error;
    ASSERT_TRUE(db.Open(StartDir, error)) << error;
    EXPECT_EQ(db.RecordCount(), c.records);
  }
}

// Leaving the program or logging off, when one window agrees (Yes or No)
// and another then refuses (Cancel): the one that agreed is back in view
// mode on the record it shows, so a later F2 adds nothing.
TEST_F(SavingTest, EndRefusedByAnotherWindowLeavesTheAgreedFormInViewMode) {
  struct Case {
    const char* what;
    uint16_t rights1;
    uint16_t answer;  // of the first window asked
    int added;        // records it added
  } cases[] = {
      {"exit, No, then Cancel", 0xFFFF, KeyWordOf('n'), 0},
      {"exit, Yes, then Cancel", 0xFFFF, KeyWordOf('y'), 1},
      {"log-off, No, then Cancel", 0xFFFF & ~0x0800, KeyWordOf('n'), 0},
      {"log-off, Yes, then Cancel", 0xFFFF & ~0x0800, KeyWordOf('y'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDatabase("TAVPROJ");
    RemoveDatabase("TAVGEN");
    ConfigRecord.SetRights(1, c.rights1);
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmGenericDb).Key(KeyWordOf('A')).Key(kbTab).Text("Editor");
    WithApollo(h);
    h.Key(KeyWordOf('A')).Text("P2").Key(kbTab).Text("Gemini");
    DatabaseWindow* agreed = nullptr;
    int32_t before = 0;
    h.Key(kbAltX).Check([&] {
      for (DatabaseWindow* w : Windows())  // the question is wrapped after the name's first word
        if (OnScreen(h, "Save changes made to " + w->BaseTitle.substr(0, w->BaseTitle.find(' '))))
          agreed = w;
      ASSERT_NE(agreed, nullptr) << Shot(h);
      before = agreed->Db.RecordCount();
    });
    h.Key(c.answer).Check([&] { EXPECT_TRUE(OnScreen(h, "Save changes made to")) << Shot(h); });
    h.Key(kbEsc).Check([&] {
      ASSERT_NE(agreed, nullptr);
      ASSERT_EQ(Windows().size(), 2u);
      EXPECT_EQ(agreed->Mode, DatabaseWindow::mdView);
      EXPECT_EQ(agreed->Title, agreed->BaseTitle);
      EXPECT_EQ(agreed->Db.RecordCount(), before + c.added);
      for (DatabaseWindow* w : Windows())
        if (w != agreed) EXPECT_EQ(w->Mode, DatabaseWindow::mdAdd) << "the one that refused";
      agreed->Select();
    });
    h.Key(kbF2).Check([&] {
      ASSERT_NE(agreed, nullptr);
      EXPECT_EQ(agreed->Db.RecordCount(), before + c.added) << "F2 added a record";
      EXPECT_FALSE(OnScreen(h, "Duplicate entry")) << Shot(h);
    });
    app.Run();
  }
}

}  // namespace
