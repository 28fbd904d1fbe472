// The whole shell on the headless screen: menus, status line and hints,
// message boxes, help, dispatch, the ways out, the idle duties.
#include <gtest/gtest.h>

#include <random>

#include "platform/views/views.h"
#include "services/hints.h"
#include "services/ui/broadcasts.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"
#include "shell/menutable.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

// Rows count from 0, so this is the bottom line of the 25-line screen.
constexpr int StatusRow = 24;

// The length is given explicitly because the image holds zero bytes, which would otherwise end the
// string early.
std::string CfgBytes(const TConfigRecord& r) {
  return std::string(reinterpret_cast<const char*>(r.Image.data()), ConfigSize);
}

// A test writes TAV.CFG, calls Start, plugs in its routines, builds ShellApp and queues keys,
// commands and checks on the headless screen. app.Run plays that queue in order and returns when
// it is used up or the program ends. Routines and checks capture locals by reference, so these
// must live until Run is over.
class ShellAppTest : public StartDirTest {
 protected:
  // A TAV.CFG (so no first-start About box) with the given rights.
  void WriteConfig(uint16_t r1 = 0xFFFF, uint16_t r2 = 0xFFFF, uint16_t r3 = 0xFFFF,
                   uint16_t r4 = 0xFFFF) {
    TConfigRecord c;
    c.SetRights(1, r1);
    c.SetRights(2, r2);
    c.SetRights(3, r3);
    c.SetRights(4, r4);
    // With this option on, the idle handler would call the user menu routine and put a window or
    // message into the other tests. The cast is there because & widens the value to int.
    c.SetOptions(static_cast<uint16_t>(c.Options() & ~optKeepUserMenu));
    WriteBytes(dir_ / "TAV.CFG", CfgBytes(c));
  }
  // The services start on the headless screen, so that is chosen first. Tests that need other
  // options change ConfigRecord after this call and before ShellApp is built.
  tv::THeadless& Start() {
    tv::THeadless& h = tv::UseHeadless();
    StartServices();
    return h;
  }
};

TEST_F(ShellAppTest, MenuBarAndStatusLineAsTheUserSeesThem) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  // Shows that the queued check ran at all; without it a skipped check would pass unnoticed.
  bool checked = false;
  h.Check([&] {
    checked = true;
    EXPECT_NE(h.Row(0).find("TAV │ ≡  File  Edit  Utilities  Window"), std::string::npos)
        << h.Row(0);
    EXPECT_NE(h.Row(StatusRow).find("F1 Help  F10 Menu"), std::string::npos) << h.Row(StatusRow);
  });
  app.Run();
  EXPECT_TRUE(checked);
  // A TAV.CFG was found, so this does not count as a first start.
  EXPECT_FALSE(app.FirstStart());
}

TEST_F(ShellAppTest, HintsFollowTheHighlightedItem) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  // Three snapshots: the File menu just opened, one item further down, and after both Esc keys
  // have left the menu.
  std::vector<std::string> rows;
  auto status = [&] { rows.push_back(h.Row(StatusRow)); };
  h.Key(tv::kbAltF)
      .Check(status)
      .Key(tv::kbDown)
      .Check(status)
      .Key(tv::kbEsc)
      .Key(tv::kbEsc)
      .Check(status);
  app.Run();
  // Asserted, not just expected, because the lines below index the vector.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NE(rows[0].find(HintText(200)), std::string::npos) << rows[0];  // Menu Manager
  EXPECT_NE(rows[1].find(HintText(301)), std::string::npos) << rows[1];  // Tree/File
  EXPECT_EQ(rows[2].find(HintText(301)), std::string::npos) << rows[2];
}

TEST_F(ShellAppTest, ForbiddenTopMenusStayOnTheBarDisabled) {
  // All four rights words are zero, so only items that need no right remain.
  WriteConfig(0, 0, 0, 0);
  auto& h = Start();
  ShellApp app;
  std::string before, afterAltU, fileBox;
  uint8_t fileAttr = 0, utilAttr = 0;
  // An idle pass first: the clock at the bar's end fills in on the first one.
  h.Idle().Check([&] {
    before = h.Screen();
    // This form of the row has one byte per column, so the position found is also the screen
    // column. In UTF-8 the bar's │ and ≡ take several bytes each and would shift it.
    std::string row = h.RowCp437(0);
    fileAttr = h.Attr(static_cast<int>(row.find("File")), 0);
    utilAttr = h.Attr(static_cast<int>(row.find("Utilities")), 0);
  });
  // The whole screen is compared with the earlier one, so a box opened anywhere would show.
  h.Key(tv::kbAltU).Check([&] { afterAltU = h.Screen(); });
  h.Key(tv::kbAltF).Check([&] { fileBox = h.Screen(); }).Key(tv::kbEsc);
  app.Run();
  EXPECT_NE(fileAttr, utilAttr);  // drawn as disabled
  EXPECT_EQ(afterAltU, before);   // and does not open
  EXPECT_NE(fileBox.find("Exit/Logoff"), std::string::npos);
  EXPECT_EQ(fileBox.find("Menu Manager"), std::string::npos);
  EXPECT_EQ(fileBox.find("├"), std::string::npos) << fileBox;  // no separator left
}

// In the cases below the last hex digit of the flags selects the title (0 Warning, 1 Error, 2
// Information, 3 Confirm) and the high byte the buttons.
struct BoxCase {
  uint16_t flags;
  const char* title;
  // Buttons stand 12 columns apart and the group is centred in the 40 columns: one starts at 15,
  // two at 9, three at 3.
  std::vector<std::pair<int, const char*>> buttons;  // column in the box, text
};

TEST_F(ShellAppTest, MsgBoxGeometryTitlesAndButtons) {
  const BoxCase cases[] = {
      {0x0401, "Error", {{15, "OK"}}},
      {0x1303, "Confirm", {{3, "Yes"}, {15, "No"}, {27, "Cancel"}}},
      {0x1300, "Warning", {{3, "Yes"}, {15, "No"}, {27, "Cancel"}}},
      {0x1801, "Error", {{9, "Retry"}, {21, "Cancel"}}},
      {0x0002, "Information", {}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.title);
    WriteConfig();
    auto& h = Start();
    ShellApp app;
    uint16_t result = 0;
    // MsgBox returns only when its box is closed, so it has to be called from inside the running
    // application. The colour command merely serves as a way in.
    SetCommandRoutine(cmColorSelect,
                      [&](uint16_t, void*) { result = MsgBox("Message text", c.flags); });
    // (80 - 40) / 2 and (23 - 9) / 2 of the desktop, in the application (screen) as it runs there.
    const int x = 20, y = 7;
    // The box covers columns 20 to 59 and starts on row 7: title on row 7, message on row 9,
    // buttons on row 13.
    h.Command(cmColorSelect).Check([&] {
      EXPECT_NE(h.Text(x, y, 40).find(c.title), std::string::npos) << h.Screen();
      EXPECT_NE(h.Text(x + 3, y + 2, 35).find("Message text"), std::string::npos);
      EXPECT_EQ(h.Text(x + 40, y + 4, 1), "░");  // the desktop right of the box
      for (auto [col, text] : c.buttons)
        EXPECT_NE(h.Text(x + col, y + 6, 10).find(text), std::string::npos)
            << text << " in " << h.Row(y + 6);
    });
    // Esc also closes the box that has no button, and gives cmCancel even where no Cancel button
    // is shown.
    h.Key(tv::kbEsc);
    app.Run();
    EXPECT_EQ(result, tv::cmCancel);  // Esc
  }
}

// A box that is open while the terminal changes size stays in the middle of
// the desktop; one the user dragged stays where it was put.
TEST_F(ShellAppTest, MsgBoxStaysInTheMiddleOfAResizedDesktop) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  // Two commands are used so that the untouched box and the dragged one can be told apart in one
  // run.
  SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { MsgBox("Message text", 0x0401); });
  SetCommandRoutine(cmEnvironment, [&](uint16_t, void*) { MsgBox("Dragged box", 0x0401); });
  // Resize takes rows before columns. The 30 rows less menu bar and status line leave the 28 of
  // the desktop.
  h.Command(cmColorSelect).Resize(30, 100).Idle().Check([&] {
    // (100 - 40) / 2 and (28 - 9) / 2 of the desktop, in the application.
    EXPECT_NE(h.Text(30, 9, 40).find("Error"), std::string::npos) << h.Screen();
    // The message keeps its place 3 columns right of and 2 rows below the corner: 30 + 3 and 9 +
    // 2.
    EXPECT_NE(h.Text(33, 11, 35).find("Message text"), std::string::npos) << h.Screen();
  });
  h.Key(tv::kbEsc).Resize(25, 80).Idle();
  // The box opens with its corner at (20, 7) and is gripped 10 columns to the right of it. Letting
  // go at (10, 3) therefore puts the corner at (0, 3).
  h.Command(cmEnvironment).MouseDown(30, 7).MouseMove(10, 3, tv::mbLeftButton).MouseUp(10, 3);
  // If a dragged box were centred again, its title would be on row 9 and not on row 3.
  h.Resize(30, 100).Idle().Check(
      [&] { EXPECT_NE(h.Text(0, 3, 40).find("Error"), std::string::npos) << h.Screen(); });
  h.Key(tv::kbEsc);
  app.Run();
}

struct AnswerCase {
  uint16_t flags;
  uint16_t key;
  // 0 stands for cmNo and marks the case that needs a second key.
  uint16_t result;
};

TEST_F(ShellAppTest, MsgBoxResults) {
  const AnswerCase cases[] = {
      {0x1303, tv::kbEnter, tv::cmYes},  // the focus is on the first button
      {0x1303, tv::kbTab, 0},            // then Enter: No
      {0x0401, tv::kbEnter, tv::cmOK},
      {0x1801, tv::kbEnter, tv::cmOK},  // Retry ends like OK
      {0x1801, tv::kbEsc, tv::cmCancel},
  };
  for (const AnswerCase& c : cases) {
    WriteConfig();
    auto& h = Start();
    ShellApp app;
    uint16_t result = 0;
    SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { result = MsgBox("Q", c.flags); });
    h.Command(cmColorSelect).Key(c.key);
    // Tab only moves the focus from Yes to No; Enter then presses the button.
    if (c.key == tv::kbTab) h.Key(tv::kbEnter);
    app.Run();
    EXPECT_EQ(result, c.result ? c.result : uint16_t{tv::cmNo}) << std::hex << c.flags;
  }
}

// The corner is at (20, 7) as in the geometry test, so the click in column 23 hits the middle of
// the icon.
TEST_F(ShellAppTest, MsgBoxCloseIconGivesCancel) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  uint16_t result = 0;
  SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { result = MsgBox("Q", 0x1303); });
  // The close icon "[■]" of the frame: columns 2-4 of the box's top line.
  h.Command(cmColorSelect).Click(20 + 3, 7).Idle();
  app.Run();
  EXPECT_EQ(result, tv::cmCancel);
}

TEST_F(ShellAppTest, MsgBoxBeepsOnlyWithTheOption) {
  for (bool beep : {true, false}) {
    WriteConfig();
    auto& h = Start();
    ConfigRecord.SetOptions(beep ? ConfigRecord.Options() | optBeep
                                 : ConfigRecord.Options() & ~optBeep);
    ShellApp app;
    // The counter runs on from pass to pass, so only the difference around this box counts.
    uint32_t before = bios::BeepCount();
    SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { MsgBox("Q", mfErrorOK); });
    h.Command(cmColorSelect).Key(tv::kbEsc);
    app.Run();
    EXPECT_EQ(bios::BeepCount() - before, beep ? 1u : 0u);
  }
}

TEST_F(ShellAppTest, OutsideTextIsAnArgumentNeverTheFormat) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) {
    // The first argument holds format signs itself. They must come out as plain text: expanding
    // the result again would use up the inner %s.
    MsgBox("%s in use by %s window", {std::string("%d%s.TXT"), std::string("Edit")}, mfErrorOK);
  });
  std::string screen;
  h.Command(cmColorSelect).Check([&] { screen = h.Screen(); }).Key(tv::kbEsc);
  app.Run();
  EXPECT_NE(screen.find("%d%s.TXT in use by Edit window"), std::string::npos) << screen;
}

// No routine is plugged in for the calculator, so Alt-C has to bring up the message and not pass
// in silence.
TEST_F(ShellAppTest, CommandWithoutRoutineSaysSo) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  std::string screen;
  h.Key(tv::kbAltC).Check([&] { screen = h.Screen(); }).Key(tv::kbEsc);
  app.Run();
  EXPECT_NE(screen.find("Information"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Not available in this version"), std::string::npos) << screen;
}

TEST_F(ShellAppTest, PluggedRoutinesGetTheirCommandAndInfo) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  // One list for all routines, so the final comparison checks the order of the calls as well as
  // their number.
  std::vector<uint16_t> seen;
  std::string floppies;
  std::string path = "C:\\README.TXT";
  void* editorInfo = nullptr;
  for (uint16_t c : {cmCalculator, cmTextEditor, cmFormatDisks, cmMenuListDb})
    SetCommandRoutine(c, [&](uint16_t command, void* info) {
      seen.push_back(command);
      // The test sends this command without info, so the string comes from the shell. It is copied
      // during the call, since nothing here says how long it lives.
      if (command == cmFormatDisks) floppies = *static_cast<std::string*>(info);
      // Only the address is kept: the info given with a command must reach the routine as the same
      // pointer.
      if (command == cmTextEditor) editorInfo = info;
    });
  SetCommandRoutine(cmBuildTree, [&](uint16_t command, void*) { seen.push_back(command); });
  // A routine is reached by a broadcast too, not only by a command; this event tests that way.
  tv::TEvent rebuildTree;
  rebuildTree.what = tv::evBroadcast;
  rebuildTree.message.command = cmBuildTree;
  h.Key(tv::kbAltC)
      .Command(cmTextEditor, &path)
      .Command(cmFormatDisks)
      .Command(cmMenuListDb)
      .Event(rebuildTree);
  app.Run();
  EXPECT_EQ(seen, (std::vector<uint16_t>{cmCalculator, cmTextEditor, cmFormatDisks, cmMenuListDb,
                                         cmBuildTree}));
  EXPECT_EQ(floppies, "AB");
  EXPECT_EQ(editorInfo, &path);
}

TEST_F(ShellAppTest, ForbiddenHotKeyDoesNothing) {
  // Only one bit of the first word is cleared, so every other right stays and the silence is due
  // to this one.
  WriteConfig(static_cast<uint16_t>(0xFFFF & ~0x0002));  // no calculator
  auto& h = Start();
  ShellApp app;
  int calls = 0;
  // The routine is plugged in, so a call that got past the rights would be counted, and a missing
  // routine cannot explain the zero.
  SetCommandRoutine(cmCalculator, [&](uint16_t, void*) { ++calls; });
  h.Key(tv::kbAltC).Idle();
  app.Run();
  EXPECT_EQ(calls, 0);
}

TEST_F(ShellAppTest, HelpWithoutHelpFile) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  std::string screen;
  // The second check shows that one Enter ends the matter: the message does not come back.
  h.Key(tv::kbF1).Check([&] { screen = h.Screen(); }).Key(tv::kbEnter).Check([&] {
    EXPECT_EQ(h.Screen().find("Unable"), std::string::npos);
  });
  app.Run();
  EXPECT_NE(screen.find("Unable to open help file"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Error"), std::string::npos);
}

TEST_F(ShellAppTest, HelpShowsTheTopicOfTheFocusAndIsNotReentered) {
  WriteConfig();
  // Each .topic line starts the text for one help context. 0 is what the bare desktop gives, 200
  // the Menu Manager item.
  WriteBytes(dir_ / "TAV.HLP", ".topic 0\ngeneral words\n.topic 200\nabout user menus\n");
  auto& h = Start();
  ShellApp app;
  std::string plain, inMenu, nested, after;
  // One Esc follows two F1 keys. If the second had opened another help window, that Esc would
  // leave the first on the screen.
  h.Idle()
      .Key(tv::kbF1)
      .Check([&] { plain = h.Screen(); })
      .Key(tv::kbF1)
      .Check([&] { nested = h.Screen(); })
      .Key(tv::kbEsc)
      .Check([&] { after = h.Screen(); });
  // In the open File menu the highlighted item (Menu Manager, 200) decides.
  h.Key(tv::kbAltF)
      .Key(tv::kbF1)
      .Check([&] { inMenu = h.Screen(); })
      .Key(tv::kbEsc)
      .Key(tv::kbEsc)
      .Key(tv::kbEsc);
  app.Run();
  EXPECT_NE(inMenu.find("about user menus"), std::string::npos) << inMenu;
  EXPECT_NE(plain.find("general words"), std::string::npos) << plain;
  EXPECT_EQ(nested, plain);  // F1 inside help opened nothing more
  EXPECT_EQ(after.find("general words"), std::string::npos) << after;
}

TEST_F(ShellAppTest, ExitWithTheExitRightEndsTheProgram) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  int sessions = 0;
  SetSessionStart([&] { ++sessions; });
  bool reached = false;
  // Alt-X makes Run return, so the check queued behind it is never played and reached stays false.
  h.Key(tv::kbAltX).Idle().Check([&] { reached = true; });
  app.Run();
  EXPECT_FALSE(reached);
  EXPECT_EQ(sessions, 0);  // set after construction: only log-offs count here
}

TEST_F(ShellAppTest, ExitWithoutTheExitRightLogsOff) {
  // Exit/Logoff and the file manager's Goto Dir alike.
  for (uint16_t command : {cmExitLogoff, cmGotoDirExit}) {
    WriteConfig(static_cast<uint16_t>(0xFFFF & ~rightExitToDos));
    auto& h = Start();
    int sessions = 0, logOffs = 0;
    // Set before ShellApp is built, so the session begun by the constructor counts as the first.
    SetSessionStart([&] { ++sessions; });
    AddLogOffRoutine([&] {
      // Log-off routines run between the old session and the new one, so just the first has been
      // counted here.
      EXPECT_EQ(sessions, 1) << "before the next session";
      ++logOffs;
    });
    ShellApp app;
    bool reached = false;
    h.Command(command).Idle().Check([&] { reached = true; });
    app.Run();
    EXPECT_TRUE(reached) << command;
    EXPECT_EQ(sessions, 2) << command;  // at construction and after the log-off
    EXPECT_EQ(logOffs, 1) << command;
    // Log-off routines add up, and these hold references to locals of this pass. Left in place,
    // they would be called again in the next pass after those locals are gone.
    ClearShellRoutines();
  }
}

TEST_F(ShellAppTest, SessionEndCheckCanRefuse) {
  WriteConfig();
  auto& h = Start();
  std::vector<uint16_t> asked;
  // The answer false holds for both ways out, so the program goes on and the last check is
  // reached.
  SetSessionEndCheck([&](uint16_t c) {
    asked.push_back(c);
    return false;
  });
  ShellApp app;
  bool reached = false;
  h.Key(tv::kbAltX).Command(cmRunAndExit).Idle().Check([&] { reached = true; });
  app.Run();
  EXPECT_TRUE(reached);
  // The check is told which command wants to end the session; Alt-X arrives as cmExitLogoff.
  EXPECT_EQ(asked, (std::vector<uint16_t>{cmExitLogoff, cmRunAndExit}));
}

TEST_F(ShellAppTest, RestartBatchInSwapModeComesBack) {
  struct Case {
    bool swapMode;
    bool ends;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    WriteConfig();
    auto& h = Start();
    // With swap mode the batch routine is called and the shell goes on with a new session. Without
    // it the command ends Run and the routine is not called.
    if (c.swapMode) ConfigRecord.SetOptions(ConfigRecord.Options() | optSwapMode);
    std::vector<std::string> ran;
    SetRunBatchRoutine([&](const std::string& path) { ran.push_back(path); });
    int sessions = 0;
    SetSessionStart([&] { ++sessions; });
    ShellApp app;
    bool reached = false;
    h.Command(cmRunRestart).Idle().Check([&] { reached = true; });
    app.Run();
    EXPECT_EQ(reached, !c.ends);
    if (c.swapMode) {
      // One backslash after the root.
      EXPECT_EQ(ran, std::vector<std::string>{"C:\\TAVCPROG.BAT"});
      // One session from the constructor and one after the batch file.
      EXPECT_EQ(sessions, 2);
    } else {
      EXPECT_TRUE(ran.empty());
    }
  }
}

// A user menu window as the idle handler knows it: it answers 61001.
class TTestMenuWindow : public TSystemWindow {
 public:
  // The last argument is the broadcast the window answers; that answer tells the idle handler that
  // a user menu is already open.
  TTestMenuWindow() : TSystemWindow(tv::TRect(5, 2, 40, 12), "Menu", 1, cmUserMenuPresent) {
    // Keeps Cascade and Tile disabled while this is the only window, which the test of the arrange
    // commands relies on.
    Tileable = false;
  }
};

// The user-menu routine as the idle handler expects it: each run opens a
// window that answers 61001, counted in `opened`.
void PlugMenuOpener(int& opened) {
  // The counter is held by reference and must outlive the run of the shell.
  SetCommandRoutine(cmMenuManager, [&opened](uint16_t, void*) {
    ++opened;
    tv::Application->InsertWindow(new TTestMenuWindow);
  });
}

TEST_F(ShellAppTest, IdleReopensTheUserMenu) {
  WriteConfig();
  auto& h = Start();
  ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
  int opened = 0;
  PlugMenuOpener(opened);
  ShellApp app;
  // Three idle passes give one window, because it answers from then on. Closing it silences the
  // answer, and the next passes open exactly one more.
  h.Idle(3).Check([&] { EXPECT_EQ(opened, 1); }).Command(tv::cmClose).Idle(3);
  app.Run();
  EXPECT_EQ(opened, 2);
}

TEST_F(ShellAppTest, IdleReopensOnlyOnTheDesktopItself) {
  // While a menu runs modally, the reopening waits and the menu stays open.
  WriteConfig();
  auto& h = Start();
  ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
  int opened = 0;
  PlugMenuOpener(opened);
  ShellApp app;
  std::string inMenu;
  // -1 cannot come from the counter, so a check that never ran would show up in the comparisons.
  int atStart = -1, openedInMenu = -1;
  // The first frame has it; closed, it comes back only once the menu is gone.
  h.Check([&] { atStart = opened; })
      .Command(tv::cmClose)
      .Key(tv::kbAltF)
      .Idle(5)
      .Check([&] {
        inMenu = h.Screen();
        openedInMenu = opened;
      })
      .Key(tv::kbEsc)
      .Key(tv::kbEsc)
      .Idle(3);
  app.Run();
  EXPECT_EQ(atStart, 1);
  EXPECT_NE(inMenu.find("Menu Manager"), std::string::npos) << inMenu;
  // Still the window of the start: five idle passes with the File menu open have added none.
  EXPECT_EQ(openedInMenu, 1);
  EXPECT_EQ(opened, 2);
}

TEST_F(ShellAppTest, IdleGivesUpAfterAFailedReopen) {
  struct Case {
    const char* why;
    // The first rights word for TAV.CFG; the second case clears the bit of the Menu Manager.
    uint16_t rights1;
    bool activityRule;  // Options2 bit 0001h with the activity flag at 0
    int calls;
  };
  const Case cases[] = {
      {"the routine opens nothing: tried once, not on every pass", 0xFFFF, false, 1},
      {"without the Menu Manager right: tried all the same, once",
       static_cast<uint16_t>(0xFFFF & ~0x0020), false, 1},
      {"no activity while the activity rule is on: not tried", 0xFFFF, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WriteConfig(c.rights1);
    auto& h = Start();
    ConfigRecord.SetOptions(ConfigRecord.Options() | optKeepUserMenu);
    if (c.activityRule) ConfigRecord.SetOptions2(opt2MenuActivity);
    int calls = 0;
    // The call is counted but no window is inserted, which is what a failed reopening looks like
    // to the idle handler.
    SetCommandRoutine(cmMenuManager, [&](uint16_t, void*) { ++calls; });
    ShellApp app;
    // Twenty passes, so that a retry on every pass would give far more than one call.
    h.Idle(20);
    app.Run();
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ShellAppTest, ArrangeCommandsFollowTheActiveWindow) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  SetCommandRoutine(cmMenuManager,
                    [&](uint16_t, void*) { tv::Application->InsertWindow(new TTestMenuWindow); });
  std::vector<bool> none, menuWindow, closed;
  // Returns a check that appends four flags to the given vector, in the order Cascade, Tile, Erase
  // All, Window List. The vector is held by reference and filled only during Run.
  auto state = [](std::vector<bool>& into) {
    return [&into] {
      for (uint16_t c : {cmCascade, cmTile, cmEraseAll, cmWindowList})
        into.push_back(tv::TProgram::CommandEnabled(c));
    };
  };
  h.Check(state(none))
      .Command(cmMenuManager)
      .Idle()
      .Check(state(menuWindow))
      .Command(tv::cmClose)
      .Idle()
      .Check(state(closed));
  app.Run();
  EXPECT_EQ(none, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(menuWindow, (std::vector<bool>{false, false, true, true}));  // not tileable
  // With the window closed, all four commands are disabled again.
  EXPECT_EQ(closed, none);
  // The placeholder behind Edit is disabled as well, though it has nothing to do with windows.
  EXPECT_FALSE(tv::TProgram::CommandEnabled(cmEditPlaceholder));
}

TEST_F(ShellAppTest, MenuRebuildFollowsTheRights) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  int rebuiltSeen = 0;
  class TListener : public TSystemWindow {
   public:
    explicit TListener(int& seen) : TSystemWindow(tv::TRect(1, 1, 30, 8), "L", 1, 0), seen_(seen) {}
    void HandleEvent(tv::TEvent& e) override {
      // Counted before the event is passed on, so the result does not depend on what the base
      // class does with it.
      if (e.what == tv::evBroadcast && e.message.command == cmMenuBarRebuilt) ++seen_;
      TSystemWindow::HandleEvent(e);
    }
    int& seen_;
  };
  SetCommandRoutine(cmEnvironment, [&](uint16_t, void*) {
    tv::Application->InsertWindow(new TListener(rebuiltSeen));
    // The fourth word governs the Utilities items. Changing it alone does not touch the bar; the
    // cmRebuildMenu sent next does.
    ConfigRecord.SetRights(4, 0);
  });
  std::string before, after;
  h.Check([&] { before = h.Row(0); })
      .Command(cmEnvironment)
      .Command(cmRebuildMenu)
      .Key(tv::kbEsc)
      .Key(tv::kbAltU)
      .Check([&] { after = h.Screen(); });
  app.Run();
  // One rebuild sends the broadcast to an open window exactly once.
  EXPECT_EQ(rebuiltSeen, 1);
  // Utilities lost every item: it stays on the bar, but opens nothing.
  EXPECT_EQ(after.find("Color Selection"), std::string::npos);
  EXPECT_NE(after.find("Utilities"), std::string::npos);
}

TEST_F(ShellAppTest, SetEditMenuReplacesTheEditEntry) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  std::string withMenu, placeholder;
  h.Check([&] {
    SetEditMenu(
        tv::NewSubMenu("~E~dit", hcEditPlaceholder,
                       tv::NewMenu(tv::NewItem("~O~pen", "", 0, cmUserMenuOpen, hcUserMenuOpen))));
    // The Edit entry is the bar's default item, which is how this test gets hold of it.
    EXPECT_EQ(tv::MenuBar->Menu->Default->Name, "~E~dit");
    EXPECT_NE(tv::MenuBar->Menu->Default->SubMenu, nullptr);
  });
  // Out of the box and off the bar before the entry is replaced.
  h.Key(tv::kbAltE).Check([&] { withMenu = h.Screen(); }).Key(tv::kbEsc).Key(tv::kbEsc).Check([&] {
    // nullptr takes the submenu away and puts the plain Edit entry with its placeholder command
    // back.
    SetEditMenu(nullptr);
    tv::TMenuItem* edit = tv::MenuBar->Menu->Default;
    EXPECT_EQ(edit->Command, cmEditPlaceholder);
    EXPECT_EQ(edit->HelpCtx, 150);
    EXPECT_EQ(edit->SubMenu, nullptr);
    placeholder = h.Row(0);
  });
  app.Run();
  EXPECT_NE(withMenu.find("Open"), std::string::npos) << withMenu;
  EXPECT_NE(placeholder.find("File  Edit  Utilities"), std::string::npos) << placeholder;
}

TEST_F(ShellAppTest, FirstStartGreetsWithAbout) {
  struct Case {
    bool config;
    bool checkSaysSeen;
    bool about;
  };
  for (Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}}) {
    // The directory is shared by the passes, so the file written by an earlier one has to go
    // first.
    std::filesystem::remove(dir_ / "TAV.CFG");
    if (c.config) WriteConfig();
    auto& h = Start();
    // The box comes only when TAV.CFG is missing and this check returns false; each of the other
    // two cases changes one of these conditions.
    SetStartupCheck([&] { return c.checkSaysSeen; });
    ShellApp app;
    std::string screen;
    h.Idle().Check([&] { screen = h.Screen(); }).Key(tv::kbEsc);
    app.Run();
    EXPECT_EQ(screen.find("Test shell") != std::string::npos, c.about) << screen;
  }
}

TEST_F(ShellAppTest, StoredPaletteOnlyWhenItFits) {
  struct Case {
    const char* why;
    std::size_t length;
    bool monochrome;  // NO_COLOR asks for no colours
    bool applied;
    bool colourless = false;  // the screen itself shows none
  };
  const Case cases[] = {
      {"same length as the application palette", tv::AppPaletteSize, false, true},
      {"empty: the built-in colours", 0, false, false},
      {"shorter", 10, false, false},
      {"a screen without colours ignores it", tv::AppPaletteSize, true, false},
      {"a terminal that cannot show colours ignores it", tv::AppPaletteSize, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The palette outlives a shell, so each pass starts from the built-in one, and the reset at
    // the end of the pass keeps later tests from seeing the stored colours.
    tv::ResetPalette();
    std::string builtIn = tv::AppPalette();
    TConfigRecord stored;
    // One value repeated throughout differs from the built-in palette, so applying it is bound to
    // show in the comparison.
    stored.SetPalette(std::string(c.length, '\x1E'));
    stored.SetWord(cfg::ofsDoubleClick, 12);
    WriteBytes(dir_ / "TAV.CFG", CfgBytes(stored));
    // Set before the start so that the shell finds it, and removed right after Run so that the
    // next case is not affected.
    if (c.monochrome) setenv("NO_COLOR", "1", 1);
    auto& h = Start();
    h.SetColours(!c.colourless);
    ShellApp app;
    h.Idle();
    app.Run();
    unsetenv("NO_COLOR");
    EXPECT_EQ(tv::AppPalette() != builtIn, c.applied);
    // Expected in every case: a palette that is ignored does not keep the rest of the
    // configuration from taking effect.
    EXPECT_EQ(bios::DoubleDelay, 12);
    tv::ResetPalette();
  }
}

TEST_F(ShellAppTest, RandomUnusedConfigBytesSurviveASave) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(628);
  TConfigRecord stored;
  for (auto& b : stored.Image) b = static_cast<uint8_t>(random());
  // The fields the shell acts on get sensible values; everything else,
  // including the bytes behind each string's length, stays random.
  stored.SetOptions(0x0002);
  stored.SetWord(cfg::ofsDoubleClick, 8);
  // A stored length of 0 means the built-in colours; the palette bytes behind it remain random and
  // have to survive too.
  stored.Image[cfg::ofsPalette] = 0;
  const std::string original = CfgBytes(stored);
  WriteBytes(dir_ / "TAV.CFG", original);
  auto& h = Start();
  {
    // The block destroys the shell before the save, so anything it changes in the record on its
    // way out is compared as well.
    ShellApp app;
    h.Key(tv::kbAltF).Key(tv::kbEsc).Idle(2);
    app.Run();
  }
  int dosError = 0;
  ASSERT_TRUE(SaveConfig(StartDir, dosError)) << dosError;
  // Compared byte for byte: loading, running and saving may not tidy up fields the shell does not
  // use.
  EXPECT_EQ(ReadBytes(dir_ / "TAV.CFG"), original);
}

TEST_F(ShellAppTest, OutOfMemorySaysSo) {
  WriteConfig();
  auto& h = Start();
  ShellApp app;
  std::string screen;
  // Called from a command routine because the message box needs the running application.
  SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { app.OutOfMemory(); });
  h.Command(cmColorSelect).Check([&] { screen = h.Screen(); }).Key(tv::kbEsc);
  app.Run();
  EXPECT_NE(screen.find("Insufficient memory"), std::string::npos);
}

}  // namespace
