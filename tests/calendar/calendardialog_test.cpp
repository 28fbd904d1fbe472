// The calendar window in the whole shell on the headless screen: opening on
// Alt+L, the one instance, closing, the desktop's broadcasts, the window
// commands, and its stored form.
#include "calendarshell.h"
#include "platform/base/littleendian.h"
#include "platform/stream/stream.h"

using namespace tv;

namespace {

using CalendarDialogTest = CalendarShell;

// The calls on h queue keys, clicks and checks, and app.Run() plays them in order, so each lambda
// sees the calendar as the steps before it left it.
TEST_F(CalendarDialogTest, AltLOpensTodaysMonthCentredOnce) {
  Start();
  auto& h = Screen(2026, 3, 17);
  ShellApp app;
  h.Key(kbAltL).Check([&] {
    CalendarDialog* c = Calendar();
    ASSERT_NE(c, nullptr) << Shot(h);
    EXPECT_EQ(c->Size, TPoint({50, 13}));
    EXPECT_EQ(c->Origin.x, (DeskTop->Size.x - 50) / 2);
    EXPECT_EQ(c->Origin.y, (DeskTop->Size.y - 13) / 2);
    EXPECT_EQ(c->Grid->GetBounds(), TRect(2, 2, 31, 11));
    EXPECT_EQ(c->Grid->Date, GridDay({2026, 3, 17}));
    EXPECT_TRUE(c->Grid->GetState(sfSelected));
    // Origin counts from the desktop, which starts one row below the top of the screen, so a
    // screen row is Origin.y + 1 plus the row inside the window.
    EXPECT_NE(h.Row(c->Origin.y + 1).find("Calendar"), std::string::npos) << Shot(h);
    EXPECT_NE(h.Row(24).find("Use PgUp/PgDn and Ctrl-PgUp/Ctrl-PgDn to view dates"),
              std::string::npos)
        << Shot(h);
    struct Button {
      const char *title, *shown;
      std::uint16_t command;
      TRect bounds;
    } buttons[] = {{"~A~ppt Book", "Appt Book", 53003, TRect(34, 3, 47, 5)},
                   {"~T~odo List", "Todo List", 53004, TRect(34, 6, 47, 8)},
                   {"Cancel", "Cancel", cmCancel, TRect(34, 9, 47, 11)}};
    // Each button is looked up by its exact bounds, so one that has moved is not found at all. The
    // first, at y 3, must show its text on screen row Origin.y + 4.
    for (const Button& b : buttons) {
      auto* found = dynamic_cast<TButton*>(
          c->FirstThat([&](TView* v) { return v->GetBounds() == b.bounds; }));
      ASSERT_NE(found, nullptr) << b.title;
      EXPECT_EQ(found->Title, b.title);
      EXPECT_EQ(found->Command, b.command);
      EXPECT_EQ(RowWith(h, b.shown), c->Origin.y + 1 + b.bounds.a.y) << Shot(h);
    }
    // Active: the window commands are on, tiling too.
    for (std::uint16_t command : {251, 252, 253, 254})
      EXPECT_TRUE(TView::CommandEnabled(command)) << command;
    // Fixed size.
    TPoint min, max;
    c->SizeLimits(min, max);
    EXPECT_EQ(min, c->Size);
    EXPECT_EQ(max, c->Size);
    EXPECT_TRUE(c->Options & ofTileable);
  });
  // PgDn moves on to April first: had the second Alt+L made a new window, it would show March, the
  // frozen clock's month.
  h.Key(kbPgDn).Key(kbAltL).Check([&] {
    EXPECT_EQ(WindowCensus().size(), 1u) << "a second Alt+L selects the calendar";
    EXPECT_EQ(Calendar()->Grid->Date.Month, 4);
  });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(Calendar(), nullptr) << "Esc closes";
    EXPECT_FALSE(TView::CommandEnabled(254));
  });
  app.Run();
}

TEST_F(CalendarDialogTest, CancelButtonAndCloseRequestClose) {
  Start();
  auto& h = Screen();
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  // Column 40, row 10 of the window lies within the Cancel button, which covers columns 34 to 46
  // and rows 9 and 10.
  const TPoint cancel = Calendar()->MakeGlobal({40, 10});
  h.Click(cancel.x, cancel.y).Check([&] { EXPECT_EQ(Calendar(), nullptr) << Shot(h); });
  h.Command(cmCalendar).Check([&] {
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_EQ(WindowCensus().size(), 1u);
    CloseRequestAll();
  });
  h.Check([&] { EXPECT_EQ(Calendar(), nullptr) << "broadcast 4 closes it"; });
  app.Run();
}

// The stored window, byte for byte, and back.
TEST_F(CalendarDialogTest, StoredFormAndBack) {
  Start();
  auto& h = Screen(2026, 3, 17);
  (void)h;
  ShellApp app;
  CalendarDialog dialog;
  dialog.MoveTo(7, 3);
  // October 1582 starts on a Monday and March 2026, the clock's month, on a Sunday, so the stored
  // first-cell word tells whether it follows the date set here.
  dialog.Grid->Date = {1582, 10, 15};
  TMemoryStream s;
  s.Put(&dialog);
  ASSERT_TRUE(s.Ok());
  const std::vector<std::uint8_t>& b = s.Bytes();
  ASSERT_EQ(b.size(), 2u + 30u);
  auto word = [&](std::size_t at) { return base::GetWord(b.data() + at); };
  EXPECT_EQ(word(0), 53000);
  // After the type word come the window's origin and size, the grid's type word, its origin and
  // size, and the date. The 31 is the number of the month's last day, not the count of its days,
  // which is 21 because 5 to 14 October are left out.
  const std::uint16_t dialogWords[] = {7, 3, 50, 13, 53001, 2, 2, 29, 9, 1582, 10, 15, 31, 1, 2};
  for (std::size_t i = 0; i < std::size(dialogWords); ++i)
    EXPECT_EQ(word(2 + 2 * i), dialogWords[i]) << "word " << i;
  // FirstCellBase 1: day 1 on the first row's Monday. The grid is the
  // window's second view, after its frame.

  s.Seek(0);
  std::unique_ptr<TStreamable> loaded(s.Get());
  auto* back = dynamic_cast<CalendarDialog*>(loaded.get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Origin, TPoint({7, 3}));
  EXPECT_EQ(back->Grid->Date, GridDay({1582, 10, 15}));
}

// A stored grid is loaded with its day made one that exists; a month or
// year the calendar cannot show, or a window of another shape, is refused.
TEST_F(CalendarDialogTest, LoadingClampsTheDayAndRefusesWhatCannotBeShown) {
  struct Case {
    std::uint16_t year, month, day;
    int dialogWidth;
    bool loads;
    GridDay shown;
    const char* why;
  } cases[] = {
      {2026, 2, 31, 50, true, {2026, 2, 28}, "past the month's end"},
      {1582, 10, 10, 50, true, {1582, 10, 4}, "a day the reform skipped"},
      {2026, 5, 0, 50, true, {2026, 5, 1}, "day 0"},
      {9999, 12, 31, 50, true, {9999, 12, 31}, "the last day"},
      {0, 1, 1, 50, false, {}, "year 0"},
      {10000, 1, 1, 50, false, {}, "past 9999"},
      {2026, 13, 1, 50, false, {}, "month 13"},
      {2026, 0, 1, 50, false, {}, "month 0"},
      {2026, 1, 1, 51, false, {}, "a window of another size"},
  };
  Start();
  auto& h = Screen();
  (void)h;
  ShellApp app;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::uint8_t> bytes;
    // Words are stored low byte first: 1582 is 0x062E and goes in as 2E 06.
    auto word = [&](int v) {
      bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    // The closing words 28, 0, 2 are the same in every case, whatever the month. 31 December 9999
    // must still load as the 31st, so the day has to be clamped by the length of its own month and
    // not by the stored 28.
    for (int v : {53000, 4, 2, c.dialogWidth, 13, 53001, 2, 2, 29, 9, int{c.year}, int{c.month},
                  int{c.day}, 28, 0, 2})
      word(v);
    TMemoryStream s(bytes);
    std::unique_ptr<TStreamable> loaded(s.Get());
    auto* dialog = dynamic_cast<CalendarDialog*>(loaded.get());
    // A refusal must show twice: no dialog comes back and the stream is left in error. The date is
    // compared only for the cases that load.
    EXPECT_EQ(dialog != nullptr, c.loads);
    EXPECT_EQ(s.Ok(), c.loads);
    if (dialog) {
      EXPECT_EQ(dialog->Grid->Date, c.shown);
    }
  }
}

}  // namespace
