// The clock at the menu bar's right end: its text, where it stands, how it
// gives way on a narrow bar, the hourly chime, and the offset from the host
// clock that survives a restart.
#include "shell/clockbar.h"

#include <gtest/gtest.h>

#include "database/ui/dbroutines.h"
#include "platform/bios/clock.h"
#include "platform/views/views.h"
#include "services/clockoffset.h"
#include "services/commands.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

bios::DateTime At(uint16_t y, uint8_t mo, uint8_t d, uint8_t h, uint8_t mi, uint8_t s) {
  bios::DateTime t;
  t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
  return t;
}

TEST(ClockItemText, FitsRightAlignedOrGivesWayFromTheLeft) {
  const std::string day = "Sun", date = " 1/05/1992", time12 = "10:59:58am", time24 = "10:59:58";
  struct Case {
    int width, others;
    std::string time, expected;
    const char* why;
  } cases[] = {
      {80, 40, time12, std::string(11, ' ') + "Sun  1/05/1992 10:59:58am",
       "the main menu: 11 blanks"},
      {69, 40, time12, "Sun  1/05/1992 10:59:58am", "exactly the room"},
      {68, 40, time12, " 1/05/1992 10:59:58am", "one short: the day goes"},
      {65, 40, time12, " 1/05/1992 10:59:58am", "the day's four were enough"},
      {64, 40, time12, "10:59:58am", "then the date"},
      {54, 40, time12, "10:59:58am", "the time alone, exactly"},
      {53, 40, time12, "", "then the time"},
      {80, 40, time24, std::string(13, ' ') + "Sun  1/05/1992 10:59:58",
       "24-hour: two blanks more"},
      {52, 40, time24, "10:59:58", "24-hour time alone"},
      {51, 40, time24, "", "24-hour: the time step removes 8, not 10"},
      {30, 40, time12, "", "a menu wider than the bar: no text, never a negative room"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClockItemText(c.width, c.others, day, date, c.time), c.expected) << c.why;
}

class ClockBarTest : public StartDirTest {
 protected:
  void TearDown() override {
    bios::TheClock().Unfreeze();
    bios::TheClock().SetOffsetMs(0);
    StartDirTest::TearDown();
  }
  // The shell on the headless screen with TAV.CFG as set up, the clock at
  // Sunday 5 January 1992, 10:59:58.
  tv::THeadless& Start() {
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    WriteBytes(dir_ / "TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    bios::TheClock().Freeze(At(1992, 1, 5, 10, 59, 58));
    tv::THeadless& h = tv::UseHeadless();
    StartServices();
    return h;
  }
};

TEST_F(ClockBarTest, ShowsDayDateAndTimeAndChimesOnTheHour) {
  struct Case {
    uint16_t options, dateOrder, clockMode;
    std::string before, after;
    uint32_t beeps;
  } cases[] = {
      {0x0096, 0, 0, "Sun  1/05/1992 10:59:58am", "Sun  1/05/1992 11:00:00am", 2},
      {0x0092, 0, 0, "Sun  1/05/1992 10:59:58am", "Sun  1/05/1992 11:00:00am", 0},
      {0x0092, 1, 1, "Sun  5/01/1992 10:59:58", "Sun  5/01/1992 11:00:00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(c.options);
    ConfigRecord.SetWord(cfg::ofsDateOrder, c.dateOrder);
    ConfigRecord.SetWord(cfg::ofsClockMode, c.clockMode);
    auto& h = Start();
    ShellApp app;
    std::string before, after;
    uint32_t beeps = 0;
    h.Idle().Check([&] {
      before = h.RowCp437(0);
      beeps = h.Beeps();
    });
    h.Advance(1000).Advance(1000).Check([&] {
      after = h.RowCp437(0);
      beeps = h.Beeps() - beeps;
    });
    app.Run();
    // The last character of the time in the next-to-last column.
    ASSERT_EQ(before.size(), 80u);
    EXPECT_EQ(before.substr(79 - c.before.size()), c.before + " ") << before;
    EXPECT_EQ(after.substr(79 - c.after.size()), c.after + " ") << after;
    EXPECT_EQ(beeps, c.beeps);
  }
}

TEST_F(ClockBarTest, NoChimeRightAfterAReset) {
  // A DOS command ran over the full hour: the clock starts afresh (54002)
  // and the first update after it must not chime.
  ConfigRecord.SetOptions(0x0096);
  auto& h = Start();
  ShellApp app;
  uint32_t beeps = 0;
  h.Idle().Check([&] { beeps = h.Beeps(); });
  h.Advance(1000).Check([&] {
    bios::TheClock().Advance(1000);
    tv::Message(tv::MenuBar, tv::evBroadcast, cmClockReset, nullptr);
  });
  std::string row;
  h.Idle().Check([&] { row = h.RowCp437(0); });
  app.Run();
  EXPECT_NE(row.find("11:00:00am"), std::string::npos) << row;
  EXPECT_EQ(h.Beeps(), beeps);
}

TEST_F(ClockBarTest, TheOffsetFromTheHostClockOutlivesARestart) {
  StartServices();
  bios::TheClock().Unfreeze();
  bios::TheClock().SetOffsetMs(0);
  ASSERT_TRUE(bios::TheClock().SetDate(1992, 1, 5));
  int64_t offset = bios::TheClock().OffsetMs();
  ASSERT_NE(offset, 0);
  ASSERT_EQ(SaveClockOffset(StartDir), 0);
  bios::TheClock().SetOffsetMs(0);
  LoadClockOffset(StartDir);
  EXPECT_EQ(bios::TheClock().OffsetMs(), offset);
  EXPECT_EQ(bios::TheClock().Now().year, 1992);

  // What is not a distance the clock can show leaves the host's time.
  for (const char* bad : {"", "12x\r\n", "999999999999999999\r\n", "1.5\r\n"}) {
    bios::TheClock().SetOffsetMs(0);
    WriteBytes(dir_ / "TAV.CLK", bad);
    LoadClockOffset(StartDir);
    EXPECT_EQ(bios::TheClock().OffsetMs(), 0) << bad;
  }
}

TEST_F(ClockBarTest, TheClockItemSetsTheDateAndTimeThroughItsDialog) {
  // The dialog's text as typed (the form's masks), and what the bar shows
  // afterwards. `date` names the weekday of a date set.
  std::string julyFourth = RunTool("date -d 1990-07-04 +%a");
  ASSERT_FALSE(julyFourth.empty());
  julyFourth.pop_back();
  struct Case {
    uint16_t rights1;
    std::string date, time;  // typed; empty: the field is cleared
    std::string bar;         // at the bar's end afterwards
    const char* refusal;     // the message shown (the dialog comes back, Esc leaves)
    uint32_t beeps;
  } cases[] = {
      {0xFFFF, "07041990", "0130p", julyFourth + "  7/04/1990  1:30:00pm", nullptr, 0},
      // Across the full hour forward: set, not chimed.
      {0xFFFF, "01051992", "110005a", "Sun  1/05/1992 11:00:05am", nullptr, 0},
      // Refused: the error box (its one beep), the clock as it was.
      {0xFFFF, "", "0130p", "Sun  1/05/1992 10:59:58am", "Invalid date", 1},
      {0xFFFF, "01051979", "0130p", "Sun  1/05/1992 10:59:58am", "Invalid date", 1},
      {0xFFFF, "01051992", "", "Sun  1/05/1992 10:59:58am", "Invalid time", 1},
      // Without the right: the item is there, nothing opens.
      {static_cast<uint16_t>(0xFFFF & ~rightSetClock), "", "", "Sun  1/05/1992 10:59:58am", nullptr,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date + " " + c.time);
    ConfigRecord.SetDefaults();
    ConfigRecord.SetOptions(0x0096);  // the chime on
    ConfigRecord.SetRights(1, c.rights1);
    auto& h = Start();
    RegisterDatabaseRoutines();
    ShellApp app;
    std::string dialog, refusal, bar;
    uint32_t beeps = 0;
    h.Idle().Check([&] { beeps = h.Beeps(); }).Command(cmClockSet).Check([&] {
      dialog = h.Screen();
    });
    if (c.rights1 & rightSetClock) {
      auto field = [&](const std::string& text) {
        if (text.empty())
          h.Key(tv::kbCtrlY);
        else
          h.Text(text);
      };
      field(c.date);
      h.Key(tv::kbTab);
      field(c.time);
      h.Key(tv::kbF2);
      if (c.refusal) h.Check([&] { refusal = h.Screen(); }).Key(tv::kbEnter).Key(tv::kbEsc);
    }
    h.Idle().Check([&] {
      bar = h.RowCp437(0);
      beeps = h.Beeps() - beeps;
    });
    app.Run();
    bool opened = dialog.find("Date and Time") != std::string::npos;
    EXPECT_EQ(opened, (c.rights1 & rightSetClock) != 0) << dialog;
    if (c.refusal) EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    EXPECT_EQ(bar.substr(79 - c.bar.size()), c.bar + " ") << bar;
    EXPECT_EQ(beeps, c.beeps);
  }
}

}  // namespace
