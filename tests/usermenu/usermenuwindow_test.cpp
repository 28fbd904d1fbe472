// The user menu window in the whole shell on the headless screen.
#include "filemgr/ui/routines.h"
#include "layout.h"
#include "platform/dos/paths.h"
#include "support/shellwithmenus.h"
#include "usermenu/menudialogs.h"
#include "usermenu/runentry.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

MenuFileData MenuOf(std::initializer_list<std::pair<int, MenuItem>> entries) {
  MenuFileData d;
  d.X = 3, d.Y = 4;
  d.Title = "Work";
  d.MenuName = "TAV";
  for (const auto& [i, m] : entries) d.Items.At(static_cast<std::size_t>(i)) = m;
  return d;
}

// The command line of the batch an entry leaves behind ("" when none).
std::string BatchCommand(const std::string& batch) {
  // @ECHO OFF, then the folder change when there is one, then the command.
  std::size_t at = batch.find("\r\n") + 2;
  if (batch.compare(at, 2, "CD") == 0 || (batch.size() > at + 2 && batch[at + 1] == ':'))
    at = batch.find("\r\n", at) + 2;
  if (batch.compare(at, 2, "CD") == 0) at = batch.find("\r\n", at) + 2;
  return batch.substr(at, batch.find("\r\n", at) - at);
}

}  // namespace

using UserMenuWindowTest = ShellWithMenus;

// The number of columns follows the list's width (the window's less 5):
// 44 one, 45 two, 67 two, 68 three; only the shown entries can be reached
// by their letter.
TEST_F(UserMenuWindowTest, ColumnsFollowTheWidth) {
  struct Case {
    int windowWidth, columns;
  } cases[] = {{49, 1}, {50, 2}, {72, 2}, {73, 3}, {MenuMinWidth, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windowWidth);
    MenuFileData d = MenuOf({{0, {"Alpha", "", "echo a", "", ""}},
                             {10, {"Bravo", "", "echo b", "", ""}},
                             {20, {"Charlie", "", "echo c", "", ""}}});
    d.Width = static_cast<int16_t>(c.windowWidth);
    Write("TAV.MNU", EncodeMenuFile(d));
    if (Exists("TAVCPROG.BAT")) std::filesystem::remove(dir + "/TAVCPROG.BAT");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmMenuManager).Check([&] {
      UserMenuWindow* w = Front();
      ASSERT_NE(w, nullptr) << Shot(h);
      EXPECT_EQ(w->Size.x, c.windowWidth);
      EXPECT_EQ(w->List->NumCols, c.columns);
      EXPECT_EQ(w->List->Range, 10 * c.columns);
      EXPECT_NE(RowWith(h, "Alpha"), -1) << Shot(h);
      EXPECT_EQ(RowWith(h, "Bravo") != -1, c.columns >= 2) << Shot(h);
      EXPECT_EQ(RowWith(h, "Charlie") != -1, c.columns >= 3) << Shot(h);
    });
    // The letter of the last column's entry runs it only when it is shown.
    h.Key(KeyWordOf('c')).Idle(2);
    app.Run();
    EXPECT_EQ(Exists("TAVCPROG.BAT"), c.columns >= 3);
  }
}

// The window's own width limits: 27 to 73 wide, always 14 high; the bottom
// line carries the help reminder only at the widest.
TEST_F(UserMenuWindowTest, SizeLimitsAndBottomLine) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Check([&] {
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr);
    TPoint min, max;
    w->SizeLimits(min, max);
    EXPECT_EQ(min, (TPoint{27, 14}));
    EXPECT_EQ(max, (TPoint{73, 14}));
    EXPECT_EQ(w->Title, "New Menu");
    EXPECT_EQ(w->BottomLine(),
              "  <new>.MNU             (press <F1> for help on user menu creation)");
    int row = w->Origin.y + w->Size.y - 2 + 1;  // the desktop starts below the menu bar
    EXPECT_NE(h.Row(row).find("<new>.MNU"), std::string::npos) << Shot(h);
    w->GrowTo(40, 14);
    EXPECT_EQ(w->BottomLine(), "  <new>.MNU         ");
    w->Modified = true;
    EXPECT_EQ(w->BottomLine(), "* <new>.MNU         ");
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optMenuFileLine);
    EXPECT_EQ(w->BottomLine(), "*");
    w->Modified = false;
    EXPECT_EQ(w->BottomLine(), "");
  });
  app.Run();
}

// Letters run the entry of their shortcut; two entries with one letter ask
// which; a letter no entry has does nothing.
TEST_F(UserMenuWindowTest, ShortcutsRunEntriesAndDuplicatesAsk) {
  struct Case {
    const char* what;
    std::vector<uint16_t> keys;
    const char* ran;  // the command of the batch, or nullptr for none
    bool asked;
  } cases[] = {
      {"lower-case letter", {KeyWordOf('l')}, "ls -l", false},
      {"capital letter", {KeyWordOf('T')}, "top", false},
      {"digit", {KeyWordOf('9')}, "echo nine", false},
      {"first of two", {KeyWordOf('d'), kbEnter}, "date", true},
      {"second of two", {KeyWordOf('d'), kbDown, kbEnter}, "df -h", true},
      {"choice cancelled", {KeyWordOf('d'), kbEsc}, nullptr, true},
      {"no entry has it", {KeyWordOf('q')}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"List files", "", "ls -l", "", ""}},
                                            {1, {"Date", "", "date", "", ""}},
                                            {2, {"my Top", "", "top", "", ""}},
                                            {3, {"Disk free", "", "df -h", "", ""}},
                                            {4, {"9 lives", "", "echo nine", "", ""}}})));
    std::filesystem::remove(dir + "/TAVCPROG.BAT");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    bool sawChoice = false;
    h.Command(cmMenuManager);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      h.Key(c.keys[i]);
      if (i == 0) h.Check([&] { sawChoice = RowWith(h, "Please Clarify Choice") != -1; });
    }
    h.Idle(2);
    app.Run();
    EXPECT_EQ(sawChoice, c.asked);
    if (c.ran) {
      ASSERT_TRUE(Exists("TAVCPROG.BAT"));
      EXPECT_EQ(BatchCommand(Read("TAVCPROG.BAT")), c.ran);
    } else {
      EXPECT_FALSE(Exists("TAVCPROG.BAT"));
    }
  }
}

// Enter and a double click run the focused entry; an empty one runs nothing.
TEST_F(UserMenuWindowTest, EnterRunsFocusedEntry) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"List", "", "ls", "", ""}},
                                          {1, {"Where", "", "pwd", "", "C:\\SUB"}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbDown).Key(kbDown).Key(kbEnter).Check([&] {
    EXPECT_FALSE(Exists("TAVCPROG.BAT")) << "the third entry is empty";
  });
  h.Key(kbUp).Key(kbEnter).Idle(2);
  app.Run();
  EXPECT_EQ(Read("TAVCPROG.BAT"), RunBatchText({"Where", "", "pwd", "", "C:\\SUB"}, "C:\\"));
}

// The entry dialog: edits come back into the entry and mark the menu; the
// password is never on the screen.
// The entry is saved by F2 from anywhere, or by Enter once it reaches OK
// (Enter moves from field to field, through the file list, to the buttons).
TEST_F(UserMenuWindowTest, EditEntryMasksPasswordAndMarksModified) {
  struct Ending {
    const char* why;
    std::vector<uint16_t> keys;
  };
  const Ending endings[] = {{"F2", {kbF2}},
                            {"Enter on to OK, Enter on OK", {kbEnter, kbEnter, kbEnter}}};
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.why);
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Old", "", "true", "", ""}}})));
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmMenuManager).Key(kbCtrlE).Check([&] {
      EXPECT_NE(RowWith(h, "Edit Menu Item"), -1) << Shot(h);
    });
    h.Key(kbCtrlY)
        .Text("Mail\r")
        .Key(kbCtrlY)
        .Text("mail -f box\r")
        .Text("C:\\\r")
        .Text("Read the mail\r")
        .Text("s3cret")
        .Check([&] {
          EXPECT_EQ(h.Screen().find("s3cret"), std::string::npos) << Shot(h);
          EXPECT_NE(h.Screen().find("******"), std::string::npos) << Shot(h);
        });
    for (uint16_t k : e.keys) h.Key(k);
    h.Check([&] {
      EXPECT_EQ(RowWith(h, "Edit Menu Item"), -1) << Shot(h);
      UserMenuWindow* w = Front();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->List->Items.At(0),
                (MenuItem{"Mail", "s3cret", "mail -f box", "Read the mail", "C:\\"}));
      EXPECT_TRUE(w->Modified);
      EXPECT_EQ(w->BottomLine().substr(0, 9), "* TAV.MNU");
      EXPECT_NE(RowWith(h, "* TAV.MNU"), -1) << Shot(h);
    });
    app.Run();
  }
}

// Moving the window marks the menu modified ("*" on its bottom line).
TEST_F(UserMenuWindowTest, MovingMarksModified) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"One", "", "true", "", ""}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  TPoint before;
  h.Command(cmMenuManager).Check([&] {
    ASSERT_NE(Front(), nullptr);
    before = Front()->Origin;
    EXPECT_FALSE(Front()->Modified);
  });
  h.Key(kbAltF4).Key(kbRight).Key(kbDown).Key(kbEnter).Check([&] {
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Origin, (TPoint{before.x + 1, before.y + 1}));
    EXPECT_TRUE(w->Modified);
    EXPECT_NE(RowWith(h, "* TAV.MNU"), -1) << Shot(h);
  });
  app.Run();
}

// Cut clears the entry and keeps it in the cut buffer; paste over an entry
// with a title asks first; cutting an empty entry and pasting clears.
TEST_F(UserMenuWindowTest, CutAndPaste) {
  const MenuItem a{"Alpha", "", "echo a", "", ""}, b{"Bravo", "", "echo b", "", ""};
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, a}, {1, b}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  auto items = [&] { return Front()->List->Items; };
  h.Command(cmMenuManager).Key(kbShiftDel).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_TRUE(items().At(0).IsEmpty());
    EXPECT_EQ(MenuCutBuffer, a);
    EXPECT_TRUE(Front()->Modified);
  });
  // Onto Bravo: the question, answered No, leaves it.
  h.Key(kbDown).Key(kbShiftIns).Check([&] {
    EXPECT_NE(RowWith(h, "Replace existing menu item?"), -1) << Shot(h);
  });
  h.Key(KeyWordOf('n')).Check([&] { EXPECT_EQ(items().At(1), b); });
  // Answered Yes, Alpha replaces it; the buffer keeps Alpha for more pastes.
  h.Key(kbShiftIns).Key(KeyWordOf('y')).Check([&] {
    EXPECT_EQ(items().At(1), a);
    EXPECT_EQ(MenuCutBuffer, a);
  });
  // Onto the empty entry 2 without a question.
  h.Key(kbDown).Key(kbShiftIns).Check([&] {
    EXPECT_EQ(RowWith(h, "Replace existing menu item?"), -1);
    EXPECT_EQ(items().At(2), a);
  });
  // Cut of an empty entry: zeros in the buffer; pasting them clears the
  // target (asking first, as the target has a title).
  h.Key(kbDown).Key(kbShiftDel).Key(kbUp).Key(kbShiftIns).Key(KeyWordOf('y')).Check([&] {
    EXPECT_EQ(MenuCutBuffer, MenuItem{});
    EXPECT_TRUE(items().At(2).IsEmpty());
  });
  app.Run();
}

// Save writes the layout byte for byte; after closing, the menu opens again
// as it was saved, on the entry that had the focus.
TEST_F(UserMenuWindowTest, SaveWritesTheLayoutAndReopens) {
  const MenuItem a{"Alpha", "pw", "echo a", "first", "C:\\"};
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, a}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  MenuFileData expected = MenuOf({{0, a}});
  h.Command(cmMenuManager)
      .Key(kbShiftDel)
      .Key(kbDown)
      .Key(kbDown)
      .Key(kbShiftIns)
      .Key(kbF2)
      .Check([&] {
        UserMenuWindow* w = Front();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->Modified);
        expected.Items = MenuItemCollection{};
        expected.Items.At(2) = a;
        expected.Focused = 2;
        expected.Options = w->Options;  // the platform's own bits, as the window has them
        EXPECT_EQ(FirstDifference(Read("TAV.MNU"), HandLayout(expected)), -1);
        EXPECT_EQ(w->BottomLine().substr(0, 9), "  TAV.MNU");
      });
  h.Key(kbEsc).Check([&] { EXPECT_EQ(Front(), nullptr) << "a saved menu closes unasked"; });
  h.Command(cmMenuManager).Check([&] {
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->List->Items, expected.Items);
    EXPECT_EQ(w->List->Focused, 2);
    EXPECT_EQ(w->Origin, (TPoint{3, 4}));
    EXPECT_EQ(w->Title, "Work");
  });
  app.Run();
  EXPECT_EQ(ConfigRecord.Recent(0).MenuName, "TAV");
}

// Closing a modified menu asks; Cancel keeps it open and modified, No drops
// the changes, Yes saves; a save that fails keeps the window and its mark.
TEST_F(UserMenuWindowTest, ClosingModifiedMenuAsks) {
  struct Case {
    const char* what;
    uint16_t answer;
    bool blockFile;  // a folder in the menu file's place: the save fails
    bool open, modified, saved;
  } cases[] = {
      {"Cancel", kbEsc, false, true, true, false},
      {"No", KeyWordOf('n'), false, false, false, false},
      {"Yes", KeyWordOf('y'), false, false, false, true},
      {"Yes, save fails", KeyWordOf('y'), true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove_all(dir + "/WORK.MNU", ec);
    std::filesystem::remove_all(dir + "/TAV.MNU", ec);
    MenuFileData d = MenuOf({{0, {"Alpha", "", "echo a", "", ""}}});
    d.MenuName = "WORK";
    Write("WORK.MNU", EncodeMenuFile(d));
    const std::string before = Read("WORK.MNU");
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    ConfigRecord.SetStr(cfg::ofsMenuName, cfg::roomMenuName, "WORK");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    bool asked = false, errorShown = false;
    h.Command(cmMenuManager).Key(kbShiftDel).Key(kbEsc).Check([&] {
      asked = RowWith(h, "Save changes made to WORK.MNU?") != -1;
      if (c.blockFile) {
        std::filesystem::remove(dir + "/WORK.MNU");
        std::filesystem::create_directories(dir + "/WORK.MNU/x");
      }
    });
    h.Key(c.answer).Check([&] { errorShown = RowWith(h, "Unable to save") != -1; });
    if (c.blockFile) h.Key(kbEnter);
    h.Idle(1).Check([&] {
      UserMenuWindow* w = Front();
      EXPECT_EQ(w != nullptr, c.open) << Shot(h);
      if (w) {
        EXPECT_EQ(w->Modified, c.modified);
      }
    });
    h.Command(cmQuit);
    if (c.open) h.Key(KeyWordOf('n'));  // leaving asks about the changes too
    app.Run();
    EXPECT_TRUE(asked) << "the question comes first";
    EXPECT_EQ(errorShown, c.blockFile);
    if (!c.blockFile) {
      if (c.saved) {
        EXPECT_NE(Read("WORK.MNU"), before);
        MenuFileData back;
        std::string why;
        ASSERT_TRUE(DecodeMenuFile(Read("WORK.MNU"), back, why)) << why;
        EXPECT_TRUE(back.Items.At(0).IsEmpty());
      } else {
        EXPECT_EQ(Read("WORK.MNU"), before);
      }
    }
  }
}

// Leaving the program with a modified menu asks; Cancel stays in the shell.
TEST_F(UserMenuWindowTest, LeavingWithModifiedMenuAsks) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  bool asked = false, stillThere = false;
  h.Command(cmMenuManager).Key(kbShiftDel).Command(cmQuit).Check([&] {
    asked = RowWith(h, "Save changes made to TAV.MNU?") != -1;
  });
  h.Key(kbEsc).Idle(1).Check([&] { stillThere = Front() != nullptr; });
  h.Command(cmQuit).Key(KeyWordOf('y'));
  app.Run();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(stillThere);
  MenuFileData back;
  std::string why;
  ASSERT_TRUE(DecodeMenuFile(Read("TAV.MNU"), back, why)) << why;
  EXPECT_TRUE(back.Items.At(0).IsEmpty()) << "Yes saved the change on the way out";
}

// Running an entry leaves the program; Cancel in the question about the
// modified menu, or another window that refuses the end, keeps it, and the
// batch written for the run goes too, so a later exit does not run the entry.
TEST_F(UserMenuWindowTest, CancelledLeaveForARunDropsTheBatch) {
  struct Case {
    const char* what;
    bool menuModified;  // else another window refuses
  } cases[] = {{"the modified menu, Cancel", true}, {"another window refuses", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}},
                                            {1, {"Beta", "", "echo b", "", ""}}})));
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    bool asked = false, stillThere = false, batchLeft = true;
    auto* refusing = new shelltest::RefusingWindow;
    h.Command(cmMenuManager);
    if (c.menuModified) {
      h.Key(kbDown).Key(kbShiftDel).Key(kbUp).Key(kbEnter).Idle(1).Check([&] {
        asked = RowWith(h, "Save changes made to TAV.MNU?") != -1;
      });
      h.Key(kbEsc);
    } else {
      h.Check([&] {
        DeskTop->Insert(refusing);
        Front()->Select();
      });
      h.Key(kbEnter);
    }
    h.Idle(1).Check([&] {
      stillThere = Front() != nullptr;
      batchLeft = Exists("TAVCPROG.BAT");
      refusing->Refuse = false;
    });
    h.Command(cmQuit).Key(KeyWordOf('n'));
    app.Run();
    if (!refusing->Owner) delete refusing;
    EXPECT_EQ(asked, c.menuModified);
    EXPECT_TRUE(stillThere);
    EXPECT_FALSE(batchLeft);
  }
}

// A bad menu file is reported and left as it is; a recalled focus past the
// range falls back to the first entry.
TEST_F(UserMenuWindowTest, BadFilesAreReportedAndLeftAlone) {
  std::string bad = EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}}));
  bad[21 + 4] = 29;  // the item count
  Write("TAV.MNU", bad);
  ConfigRecord.SetRecent(0, {"GOOD", "", 25});
  Start();
  MenuFileData good = MenuOf({{0, {"Alpha", "", "echo a", "", ""}}});
  good.Width = MenuMinWidth;  // one column: entry 25 is out of reach
  good.MenuName = "GOOD";
  Write("GOOD.MNU", EncodeMenuFile(good));
  auto& h = UseHeadless();
  ShellApp app;
  // The first opening comes back to the menu used last.
  h.Command(cmMenuManager).Check([&] {
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->MenuName, "GOOD");
    EXPECT_EQ(w->List->Focused, 0);
  });
  h.Command(cmClose).Command(cmMenuManager).Check([&] {
    EXPECT_NE(RowWith(h, "Unable to read menu file"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr) << "a new menu instead";
    EXPECT_EQ(w->MenuName, "");
  });
  app.Run();
  EXPECT_EQ(Read("TAV.MNU"), bad);
}

// The status line shows the focused entry's hint; the window answers the
// desktop's questions about itself.
TEST_F(UserMenuWindowTest, HintAndBroadcasts) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "The first", ""}},
                                          {1, {"Bravo", "", "echo b", "The second", ""}},
                                          {2, {"my Top", "", "top", "", ""}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbDown).Check([&] {
    EXPECT_NE(h.Row(24).find("The second"), std::string::npos) << h.Row(24);
    EXPECT_EQ(AskUserMenuHint(), "The second");
    UserMenuWindow* w = Front();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WindowWithFileOpen("C:\\TAV.MNU"), w);
    EXPECT_EQ(WindowWithFileOpen("C:\\OTHER.MNU"), nullptr);
    TWindowCollection census = WindowCensus();
    EXPECT_EQ(census.size(), 1u);
    // Edit menu installed while active; Tile and Cascade stay off.
    EXPECT_NE(h.Row(0).find("Edit-menu"), std::string::npos) << h.Row(0);
    EXPECT_FALSE(TProgram::CommandEnabled(251));
    EXPECT_TRUE(TProgram::CommandEnabled(253));
    // Shortcuts stand out, except in the focused entry.
    auto at = [&](const std::string& title, int k) {
      int y = RowWith(h, title);
      int x = static_cast<int>(h.RowCp437(y).find(title)) + k;
      return h.Attr(x, y);
    };
    EXPECT_NE(at("Alpha", 0), at("Alpha", 1));
    EXPECT_NE(at("my Top", 3), at("my Top", 0));
    EXPECT_EQ(at("my Top", 3), at("Alpha", 0));
    EXPECT_EQ(at("Bravo", 0), at("Bravo", 1));
  });
  // Another window in front: the inert placeholder is back on the bar.
  h.Key(kbAltD).Check([&] {
    EXPECT_EQ(h.Row(0).find("Edit-menu"), std::string::npos) << h.Row(0);
    EXPECT_NE(h.Row(0).find("  Edit  "), std::string::npos) << h.Row(0);
  });
  app.Run();
}

// Save As: only into StartDir, asking before another menu is replaced, not
// when the menu keeps its own name.
TEST_F(UserMenuWindowTest, SaveAs) {
  struct Case {
    const char* typed;
    const char* question;  // a text on the screen after the name, or ""
    uint16_t answer;       // the key for it
    const char* savedAs;   // file written, or "" for none
  } cases[] = {
      {"NEWNAME", "", 0, "NEWNAME.MNU"},
      {"newname.mnu", "", 0, "NEWNAME.MNU"},
      {"TAV", "", 0, "TAV.MNU"},
      {"OTHER", "OTHER.MNU exists, OK to replace?", KeyWordOf('n'), ""},
      {"OTHER", "OTHER.MNU exists, OK to replace?", KeyWordOf('y'), "OTHER.MNU"},
      {"C:\\SUB\\ELSE", "File must be saved to startup", kbEnter, ""},
      {"BAD NAME", "Invalid menu name", kbEnter, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FreshConfig();
    std::error_code ec;
    for (const char* f : {"TAV.MNU", "NEWNAME.MNU", "OTHER.MNU", "SUB"})
      std::filesystem::remove_all(dir + "/" + f, ec);
    std::filesystem::create_directory(dir + "/SUB");
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
    Write("OTHER.MNU", "old");
    const std::string tavBefore = Read("TAV.MNU");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    bool asked = false;
    h.Command(cmMenuManager).Key(kbShiftDel).Key(kbF4).Check([&] {
      EXPECT_NE(RowWith(h, "Save As"), -1) << Shot(h);
    });
    h.Key(kbCtrlY).Text(c.typed).Key(kbEnter).Check(
        [&] { asked = *c.question && RowWith(h, c.question) != -1; });
    if (c.answer) h.Key(c.answer);
    h.Check([&] {
      UserMenuWindow* w = Front();
      ASSERT_NE(w, nullptr);
      bool saved = *c.savedAs != 0;
      EXPECT_EQ(w->Modified, !saved);
      EXPECT_EQ(w->MenuName + ".MNU", saved ? std::string(c.savedAs) : "TAV.MNU");
    });
    h.Command(cmQuit).Key(KeyWordOf('n'));
    app.Run();
    EXPECT_EQ(asked, *c.question != 0) << "question " << c.question;
    if (*c.savedAs) {
      MenuFileData back;
      std::string why;
      ASSERT_TRUE(DecodeMenuFile(Read(c.savedAs), back, why)) << why;
      EXPECT_TRUE(back.Items.At(0).IsEmpty());
      EXPECT_EQ(back.MenuName + ".MNU", c.savedAs);
    }
    if (std::string(c.savedAs) != "OTHER.MNU") {
      EXPECT_EQ(Read("OTHER.MNU"), "old");
    }
    if (std::string(c.savedAs) != "TAV.MNU") {
      EXPECT_EQ(Read("TAV.MNU"), tavBefore);
    }
  }
}

// Title Change: the new title, "New Menu" for a blank one; both mark the menu.
TEST_F(UserMenuWindowTest, TitleChange) {
  struct Case {
    const char *typed, *title;
  } cases[] = {{"  Tools  ", "Tools"}, {"   ", "New Menu"}};
  for (const Case& c : cases) {
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmMenuManager).Key(kbCtrlT).Check([&] {
      EXPECT_NE(RowWith(h, "New Menu Title"), -1) << Shot(h);
    });
    h.Key(kbCtrlY).Text(c.typed).Key(kbEnter).Check([&] {
      ASSERT_NE(Front(), nullptr);
      EXPECT_EQ(Front()->Title, c.title);
      EXPECT_TRUE(Front()->Modified);
      EXPECT_NE(RowWith(h, std::string(" ") + c.title + " "), -1) << Shot(h);
    });
    h.Command(cmQuit).Key(KeyWordOf('n'));
    app.Run();
  }
}

// Running an entry with the activity option notes what the user left for.
TEST_F(UserMenuWindowTest, RunNotesLastActivity) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"A rather long title", "", "true", "", ""}}})));
  ConfigRecord.SetOptions2(ConfigRecord.Options2() | opt2MenuActivity);
  ConfigRecord.SetActivityFlag(1);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Check([&] { Front()->Title = "A menu with a long name"; });
  h.Key(kbEnter).Idle(2);
  app.Run();
  EXPECT_EQ(ConfigRecord.LastActivity(), "A menu with a long n, A rather long title");
}

// Keeping a user menu open with the activity option: a menu opens again
// only after a run from a menu noted the activity, the next start included,
// and once; closed by the user it stays closed until the next run.
TEST_F(UserMenuWindowTest, ActivityBringsTheMenuBackOnceAfterARun) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "true", "", ""}}})));
  ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
  ConfigRecord.SetOptions2(ConfigRecord.Options2() | opt2MenuActivity);
  Start();
  {
    auto& h = UseHeadless();
    ShellApp app;
    h.Idle(3).Check([&] { EXPECT_EQ(Front(), nullptr) << "no activity noted yet"; });
    h.Command(cmMenuManager).Key(kbEnter);  // the shell ends for the launcher to run it
    app.Run();
  }
  EXPECT_EQ(static_cast<uint8_t>(Read("TAV.CFG")[cfg::ofsActivityFlag]), 1);
  StartAgain();
  auto& h = UseHeadless();
  ShellApp app;
  h.Idle(3).Check([&] {
    ASSERT_NE(Front(), nullptr) << "back from the run: the menu again";
    EXPECT_EQ(ConfigRecord.ActivityFlag(), 0);
  });
  h.Key(kbEsc).Idle(3).Check([&] { EXPECT_EQ(Front(), nullptr) << "closed by the user"; });
  app.Run();
}

// With the option to keep a user menu open, the idle pass opens the first
// menu again after the last one was closed.
TEST_F(UserMenuWindowTest, KeptOpenByTheIdlePass) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Idle(3).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->MenuName, "TAV");
  });
  h.Key(kbEsc).Idle(3).Check([&] { EXPECT_NE(Front(), nullptr) << "opened again"; });
  app.Run();
}

// The restricted user (every permission word 0) has no Menu Manager and no
// Edit-menu commands, yet the idle pass gives them the user menu, and its
// entries run: it is the only way they have to run anything.
TEST_F(UserMenuWindowTest, KeptOpenForTheRestrictedUserToo) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
  for (int n = 1; n <= 4; ++n) ConfigRecord.SetRights(n, 0);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string fileMenu, afterEdit;
  h.Idle().Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->MenuName, "TAV");
  });
  h.Key(kbAltF).Check([&] { fileMenu = h.Screen(); }).Key(kbEsc).Key(kbEsc);
  h.Key(kbCtrlE).Idle().Check([&] { afterEdit = h.Screen(); });
  h.Key(kbEsc).Idle(2).Check([&] { EXPECT_NE(Front(), nullptr) << "opened again"; });
  h.Key(kbEnter).Idle(2);
  app.Run();
  EXPECT_EQ(fileMenu.find("Menu Manager"), std::string::npos) << fileMenu;
  EXPECT_EQ(afterEdit.find("Edit Menu Item"), std::string::npos) << afterEdit;
  EXPECT_NE(BatchCommand(Read(RestartBatchName)), "") << "the entry ran";
}

// What the user set up stays when the shell ends (as it does for every
// program it runs) and starts again: the menu used last with its focused
// entry, and no first-start greeting once TAV.CFG has been written.
TEST_F(UserMenuWindowTest, RecentMenusSurviveARestart) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  MenuFileData other = MenuOf({{0, {"One", "", "echo 1", "", ""}},
                               {1, {"Two", "", "echo 2", "", ""}},
                               {2, {"Three", "", "echo 3", "", ""}}});
  other.MenuName = "OTHER";
  Write("OTHER.MNU", EncodeMenuFile(other));
  ASSERT_FALSE(Exists("TAV.CFG"));
  StartAgain();  // a real first start: the built-in defaults, the user menu kept open
  {
    auto& h = UseHeadless();
    ShellApp app;
    EXPECT_TRUE(app.FirstStart());
    h.Check([&] { EXPECT_NE(RowWith(h, "About"), -1) << Shot(h); }).Key(kbEnter).Idle(2);
    h.Check([&] {
      ASSERT_NE(Front(), nullptr);
      EXPECT_EQ(Front()->MenuName, "TAV");
      OpenUserMenu("OTHER");
    });
    h.Key(kbDown).Key(kbDown).Check([&] { EXPECT_EQ(Front()->List->Focused, 2); });
    h.Command(cmQuit);
    app.Run();
  }
  ASSERT_TRUE(Exists("TAV.CFG"));
  std::string cfg = Read("TAV.CFG");
  ASSERT_EQ(cfg.size(), ConfigSize);
  EXPECT_EQ(cfg.substr(cfg::ofsRecentMenus, 6), "\x05OTHER");
  EXPECT_EQ(cfg[cfg::ofsRecentMenus + 18], 2);  // the focus, low byte

  StartAgain();  // the next start reads it
  auto& h = UseHeadless();
  ShellApp app;
  EXPECT_FALSE(app.FirstStart());
  h.Idle(2).Check([&] {
    EXPECT_EQ(RowWith(h, "About"), -1) << Shot(h);
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->MenuName, "OTHER");
    EXPECT_EQ(Front()->List->Focused, 2);
  });
  app.Run();
}

// A log-in begins a session of its own: the menu used last was maybe another
// user's, so that user starts at the first menu.
TEST_F(UserMenuWindowTest, ALogInStartsAtTheFirstMenu) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  MenuFileData other = MenuOf({{0, {"One", "", "echo 1", "", ""}}});
  other.MenuName = "OTHER";
  Write("OTHER.MNU", EncodeMenuFile(other));
  StartAgain();
  {
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbEnter).Idle(2).Check([&] { OpenUserMenu("OTHER"); }).Command(cmQuit);
    app.Run();
  }
  ASSERT_EQ(Read("TAV.CFG").substr(cfg::ofsRecentMenus, 6), "\x05OTHER");

  StartAgain();
  StartAtFirstMenu();
  auto& h = UseHeadless();
  ShellApp app;
  h.Idle(2).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->MenuName, "TAV");
  });
  app.Run();
}

// Open Menu replaces the window after asking it; a refusal keeps it.
TEST_F(UserMenuWindowTest, OpenMenuReplacesAfterAsking) {
  struct Case {
    uint16_t answer;
    const char* front;
    bool modified;
  } cases[] = {{KeyWordOf('n'), "OTHER", false}, {kbEsc, "TAV", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.front);
    FreshConfig();
    Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
    MenuFileData other = MenuOf({{0, {"Other", "", "echo o", "", ""}}});
    other.MenuName = "OTHER";
    Write("OTHER.MNU", EncodeMenuFile(other));
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmMenuManager).Key(kbDown).Key(kbShiftDel).Key(kbF3).Check([&] {
      EXPECT_NE(RowWith(h, "Open Menu"), -1) << Shot(h);
      EXPECT_NE(RowWith(h, "OTHER"), -1) << Shot(h);
    });
    // The names are sorted: OTHER, then TAV.
    h.Key(kbEnter).Check(
        [&] { EXPECT_NE(RowWith(h, "Save changes made to TAV.MNU?"), -1) << Shot(h); });
    h.Key(c.answer).Idle(1).Check([&] {
      UserMenuWindow* w = Front();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->MenuName, c.front);
      EXPECT_EQ(w->Modified, c.modified);
      EXPECT_EQ(WindowCensus().size(), 1u);
      if (!c.modified) {
        EXPECT_EQ(ConfigRecord.Recent(0).MenuName, "TAV");
        EXPECT_EQ(ConfigRecord.Recent(0).Focus, 1);
      }
    });
    h.Command(cmQuit).Key(KeyWordOf('n'));
    app.Run();
  }
}

// Last Menu with no other menu in the recent list tells so in an
// information box (not a question).
TEST_F(UserMenuWindowTest, LastMenuWithoutAnotherInforms) {
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Alpha", "", "echo a", "", ""}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbCtrlL).Check([&] {
    int row = RowWith(h, "No other menu has been used");
    EXPECT_NE(row, -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Information"), -1) << Shot(h);
    EXPECT_EQ(RowWith(h, "Confirm"), -1) << Shot(h);
  });
  h.Key(kbEnter).Command(cmQuit);
  app.Run();
}

// The entry dialog lists the programs of the entry's folder; choosing one
// makes it the entry's command.
TEST_F(UserMenuWindowTest, EntryDialogListsPrograms) {
  std::filesystem::create_directory(dir + "/TOOLS");
  Write("TOOLS/hello.sh", "#!/bin/sh\necho hello\n");
  std::filesystem::permissions(dir + "/TOOLS/hello.sh", std::filesystem::perms::owner_all);
  Write("TOOLS/notes.txt", "not a program");
  Write("TOOLS/RUN.BAT", "@ECHO OFF\r\n");
  Write("TOOLS/a-rather-long-name", "#!/bin/sh\n");
  std::filesystem::permissions(dir + "/TOOLS/a-rather-long-name",
                               std::filesystem::perms::owner_all);
  const std::vector<ProgramFile> expected = {
      {dos::AssignDosNames({"a-rather-long-name"})[0], "./a-rather-long-name"},
      {"HELLO.SH", "./hello.sh"},
      {"RUN.BAT", "RUN.BAT"}};
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Tool", "", "", "", "C:\\TOOLS"}}})));
  Start();
  EXPECT_EQ(ProgramFiles("C:\\TOOLS"), expected);
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbCtrlE).Check([&] {
    EXPECT_NE(RowWith(h, "HELLO.SH"), -1) << Shot(h);
    EXPECT_EQ(RowWith(h, "NOTES.TXT"), -1) << Shot(h);
  });
  // To the list (Enter moves on in the form), one down, Space chooses.
  h.Key(kbEnter)
      .Key(kbEnter)
      .Key(kbEnter)
      .Key(kbEnter)
      .Key(kbEnter)
      .Key(kbDown)
      .Text(" ")
      .Key(kbF2)
      .Check([&] {
        ASSERT_NE(Front(), nullptr);
        EXPECT_EQ(Front()->List->Items.At(0).Command, "./hello.sh");
      });
  h.Command(cmQuit).Key(KeyWordOf('n'));
  app.Run();
}

// A program chosen from the list runs as itself through a real shell,
// whatever its name holds: a name cannot add a command.
TEST_F(UserMenuWindowTest, ProgramNamesCannotAddCommands) {
  const char* names[] = {"plain.sh", "two words",         "x;touch INJECTED",
                         "it's",     "$(touch INJECTED)", "a`touch INJECTED`"};
  std::filesystem::create_directory(dir + "/TOOLS");
  for (const char* n : names) {
    Write(std::string("TOOLS/") + n, "#!/bin/sh\necho ran >> RAN\n");
    std::filesystem::permissions(dir + "/TOOLS/" + n, std::filesystem::perms::owner_all);
  }
  Start();
  std::vector<ProgramFile> files = ProgramFiles("C:\\TOOLS");
  ASSERT_EQ(files.size(), std::size(names));
  for (const ProgramFile& f : files) {
    SCOPED_TRACE(f.Command);
    std::filesystem::remove(dir + "/TOOLS/RAN");
    std::string line = "cd '" + dir + "/TOOLS' && " + f.Command;
    int rc = std::system(line.c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    EXPECT_EQ(Read("TOOLS/RAN"), "ran\n");
    EXPECT_FALSE(Exists("TOOLS/INJECTED"));
  }
}

// A folder typed into the entry dialog: the file list shows its programs
// when the user comes to it.
TEST_F(UserMenuWindowTest, EntryDialogFileListFollowsTheFolder) {
  std::filesystem::create_directory(dir + "/TOOLS");
  Write("TOOLS/hello.sh", "#!/bin/sh\necho hello\n");
  std::filesystem::permissions(dir + "/TOOLS/hello.sh", std::filesystem::perms::owner_all);
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Tool", "", "", "", ""}}})));
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbCtrlE).Check([&] {
    EXPECT_EQ(RowWith(h, "HELLO.SH"), -1) << Shot(h);
  });
  // Title, command, then the folder; on through hint and password to the list.
  h.Key(kbEnter).Key(kbEnter).Text("C:\\TOOLS").Key(kbEnter).Key(kbEnter).Key(kbEnter).Check([&] {
    EXPECT_NE(RowWith(h, "HELLO.SH"), -1) << Shot(h);
  });
  h.Text(" ").Key(kbF2).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->List->Items.At(0).Command, "./hello.sh");
    EXPECT_EQ(Front()->List->Items.At(0).StartDir, "C:\\TOOLS");
  });
  h.Command(cmQuit).Key(KeyWordOf('n'));
  app.Run();
}

// With the file manager's directory tree plugged in, the entry dialog starts
// on the entry's folder, and moving in the tree chooses the folder: the
// Directory line and the file list follow.
TEST_F(UserMenuWindowTest, EntryDialogDirectoryComesFromTheTree) {
  std::filesystem::create_directories(dir + "/TOOLS/SUB");
  Write("TOOLS/hello.sh", "#!/bin/sh\necho hello\n");
  std::filesystem::permissions(dir + "/TOOLS/hello.sh", std::filesystem::perms::owner_all);
  Write("TAV.MNU", EncodeMenuFile(MenuOf({{0, {"Tool", "", "", "", "C:\\TOOLS"}}})));
  Start();
  RegisterFileManagerRoutines();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmMenuManager).Key(kbCtrlE).Check([&] {
    EXPECT_NE(RowWith(h, "[C:]"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "└─TOOLS"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "HELLO.SH"), -1) << "the programs of the entry's folder";
  });
  // On to the tree (Enter moves on in the form), then up to the root.
  h.Key(kbEnter).Key(kbEnter).Key(kbEnter).Key(kbEnter).Key(kbEnter).Key(kbUp).Check([&] {
    EXPECT_NE(RowWith(h, "C:\\ "), -1) << Shot(h);
    EXPECT_EQ(RowWith(h, "HELLO.SH"), -1) << "the root has no programs";
  });
  h.Key(kbDown).Key(kbDown).Key(kbF2).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->List->Items.At(0).StartDir, "C:\\TOOLS\\SUB");
  });
  h.Command(cmQuit).Key(KeyWordOf('n'));
  app.Run();
}
