// The month grid in the whole shell on the headless screen: the key table,
// the drawing, the day under every cell the mouse can point at, the arrows
// and their auto-repeat.
#include <memory>

#include "calendarshell.h"

using namespace tv;

namespace {

// The helpers work from both ends: Show puts the grid on a date without going through its keys,
// and CellOnScreen reads a cell back from the drawn characters and colours. A click can then be
// judged by what the user sees, without asking the grid's own layout.
class MonthGridTest : public CalendarShell {
 protected:
  // Shows a month with a day selected, as if the user had gone there.
  static void Show(const GridDay& d) {
    // Nothing clamps the day here, so the caller must pass a date that exists. The redraw brings
    // the screen into step with the new date.
    Calendar()->Grid->Date = d;
    Calendar()->Grid->DrawView();
  }
  // The number a cell of the weeks shows (0 for none) and whether it is a
  // day of the shown month: the neighbouring months have the heading's colour.
  struct ShownCell {
    int Day = 0;
    bool InMonth = false;
  };
  static ShownCell CellOnScreen(THeadless& h, int x, int y) {
    // Rows above the weeks and the blank column 28 hold no number, and std::stoi would throw on
    // them.
    if (y < FirstWeekRow || x >= 7 * CellWidth) return {};
    // Rounds x down to the cell's first column: with cells four wide, x 14 gives 12. The number
    // stands right-aligned in the first three columns and the fourth is a gap, so three characters
    // are read.
    const int left = x - x % CellWidth;
    TPoint at = GridPoint(left, y);
    ShownCell c;
    c.Day = std::stoi(h.Text(at.x, at.y, 3));
    // The third column holds the last digit, which one-digit and two-digit days both have. Only
    // the heading's colour marks a neighbouring month, so the selected day, drawn in a colour of
    // its own, still counts as in the month.
    c.InMonth = h.Attr(at.x + 2, at.y) != Calendar()->GetColor(std::uint8_t{6});
    return c;
  }
};

TEST_F(MonthGridTest, KeyTable) {
  // Every case sets its own starting date, so none depends on the one before. Left, Right, Up and
  // Down stay within the month. Up and Down go by cells, not by adding 7: in October 1582 the
  // first week reads 30, 1, 2, 3, 4, 15, 16 and the next starts at 17, so below the 3rd lies the
  // 20th.
  struct Case {
    GridDay from;
    std::uint16_t key;
    GridDay to;
    const char* why;
  } cases[] = {
      {{2026, 3, 15}, kbPgUp, {2026, 2, 15}, "previous month"},
      {{2026, 3, 31}, kbPgUp, {2026, 2, 28}, "the day clamped to February"},
      {{2024, 3, 30}, kbPgUp, {2024, 2, 29}, "a leap February"},
      {{2026, 1, 10}, kbPgUp, {2025, 12, 10}, "January goes to December of the year before"},
      {{1, 1, 31}, kbPgUp, {1, 1, 31}, "nothing before January of year 1"},
      {{2026, 1, 31}, kbPgDn, {2026, 2, 28}, "31 January, then February: the 28th"},
      {{2000, 1, 31}, kbPgDn, {2000, 2, 29}, "February 2000 has 29 days"},
      {{1900, 1, 31}, kbPgDn, {1900, 2, 28}, "February 1900 has 28"},
      {{1500, 1, 31}, kbPgDn, {1500, 2, 29}, "February 1500 (Julian) has 29"},
      {{2026, 12, 5}, kbPgDn, {2027, 1, 5}, "December goes to January of the year after"},
      {{9999, 12, 31}, kbPgDn, {9999, 12, 31}, "nothing after December 9999"},
      {{1582, 9, 10}, kbPgDn, {1582, 10, 4}, "10 October 1582 never was: the day before the gap"},
      {{1582, 9, 20}, kbPgDn, {1582, 10, 20}, "20 October 1582 was"},
      {{2024, 2, 29}, kbCtrlPgUp, {2023, 2, 28}, "previous year, the day clamped"},
      {{1583, 10, 12}, kbCtrlPgUp, {1582, 10, 4}, "into the gap of the reform"},
      {{1, 6, 1}, kbCtrlPgUp, {1, 6, 1}, "nothing before year 1"},
      {{2024, 2, 29}, kbCtrlPgDn, {2025, 2, 28}, "next year, the day clamped"},
      {{9999, 6, 1}, kbCtrlPgDn, {9999, 6, 1}, "nothing after 9999"},
      {{2026, 3, 17}, kbHome, {2026, 3, 1}, "first day"},
      {{2024, 2, 3}, kbEnd, {2024, 2, 29}, "last day"},
      {{1582, 10, 2}, kbEnd, {1582, 10, 31}, "October 1582 ends on the 31st"},
      {{2026, 3, 10}, kbRight, {2026, 3, 11}, "next day"},
      {{2026, 4, 30}, kbRight, {2026, 4, 30}, "not past the last day"},
      {{1582, 10, 4}, kbRight, {1582, 10, 15}, "the day after 4 October 1582"},
      {{2026, 3, 10}, kbLeft, {2026, 3, 9}, "previous day"},
      {{2026, 3, 1}, kbLeft, {2026, 3, 1}, "not before the first"},
      {{1582, 10, 15}, kbLeft, {1582, 10, 4}, "the day before 15 October 1582"},
      {{2026, 3, 20}, kbUp, {2026, 3, 13}, "a week up"},
      {{2026, 3, 5}, kbUp, {2026, 3, 1}, "within the first week: the first"},
      {{2026, 3, 1}, kbUp, {2026, 3, 1}, "nothing on the first"},
      {{1582, 10, 18}, kbUp, {1582, 10, 1}, "the cell above 18 October 1582 is the 1st"},
      {{2026, 2, 10}, kbDown, {2026, 2, 17}, "a week down"},
      {{2026, 2, 24}, kbDown, {2026, 2, 28}, "within the last week: the last"},
      {{2026, 2, 21}, kbDown, {2026, 2, 28}, "Day + 7 is the last day"},
      {{2026, 2, 28}, kbDown, {2026, 2, 28}, "nothing on the last"},
      {{1582, 10, 3}, kbDown, {1582, 10, 20}, "the cell below 3 October 1582 is the 20th"},
      {{1, 1, 1}, kbCtrlHome, {2026, 3, 17}, "today"},
  };
  Start();
  auto& h = Screen(2026, 3, 17);
  ShellApp app;
  h.Key(kbAltL);
  // The lambdas keep references to the cases and run only in app.Run(), so the array has to live
  // until then.
  for (const Case& c : cases) {
    h.Check([&] {
      ASSERT_NE(Calendar(), nullptr) << Shot(h);
      Show(c.from);
    });
    h.Key(c.key).Check([&] {
      EXPECT_EQ(Calendar()->Grid->Date, c.to) << c.why;
      // Date alone could change without a redraw, so the heading on the screen must name the new
      // month too.
      EXPECT_NE(GridRow(h, 0).find(GridHeading(c.to.Year, c.to.Month).substr(7)), std::string::npos)
          << c.why << Shot(h);
    });
  }
  app.Run();
}

TEST_F(MonthGridTest, DrawsTheMonth) {
  Start();
  auto& h = Screen(2026, 2, 11);  // February 2026 starts on a Sunday
  ShellApp app;
  h.Key(kbAltL).Check([&] {
    ASSERT_NE(Calendar(), nullptr) << Shot(h);
    EXPECT_EQ(GridRow(h, 0), " \x1E \x1F    February 2026    \x1E \x1F ");
    EXPECT_EQ(GridRow(h, 1), " Sun Mon Tue Wed Thu Fri Sat ");
    EXPECT_EQ(GridRow(h, 2), std::string(29, '\xC4'));
    // A whole week of January first, then the month from its own row on.
    EXPECT_EQ(GridRow(h, 3), " 25  26  27  28  29  30  31  ");
    // The first week row always keeps at least one day of the month before. A month that starts on
    // a Sunday therefore begins one row lower, and its 28 days fill rows 4 to 7.
    EXPECT_EQ(GridRow(h, 4), "  1   2   3   4   5   6   7  ");
    EXPECT_EQ(GridRow(h, 7), " 22  23  24  25  26  27  28  ");
    EXPECT_EQ(GridRow(h, 8), "  1   2   3   4   5   6   7  ");
    CalendarDialog* c = Calendar();
    auto attr = [&](int x, int y) {
      TPoint at = GridPoint(x, y);
      return h.Attr(at.x, at.y);
    };
    const std::uint8_t day = c->GetColor(std::uint8_t{2}), heading = c->GetColor(std::uint8_t{6}),
                       selected = c->GetColor(std::uint8_t{19}),
                       arrow = c->GetColor(std::uint8_t{10});
    // If these colours were equal, the comparisons below could not tell the kinds of cell apart.
    EXPECT_NE(day, heading);
    EXPECT_NE(day, selected);
    EXPECT_EQ(attr(1, 0), arrow);
    EXPECT_EQ(attr(27, 0), arrow);
    EXPECT_EQ(attr(10, 0), heading);  // "February"
    EXPECT_EQ(attr(5, 1), heading);
    EXPECT_EQ(attr(0, 2), heading);
    EXPECT_EQ(attr(2, 3), heading);    // 25 January
    EXPECT_EQ(attr(2, 4), day);        // 1 February
    // Seven January cells and ten days come before the 11th, so it is cell 17: row 3 + 17 / 7 = 5,
    // weekday 17 % 7 = 3, columns 12 to 15, with its last digit in column 14.
    EXPECT_EQ(attr(14, 5), selected);  // the 11th, a Wednesday
    EXPECT_EQ(attr(28, 5), day);       // the blank column
    EXPECT_EQ(attr(2, 8), heading);    // 1 March
  });
  h.Check([&] {
     Show({1980, 1, 1});
   }).Check([&] {
    EXPECT_EQ(GridRow(h, 3), " 30  31   1   2   3   4   5  ") << "1 January 1980 was a Tuesday";
  });
  h.Check([&] {
     Show({1582, 10, 4});
   }).Check([&] {
    EXPECT_EQ(GridRow(h, 0).substr(5, 19), "   October 1582    ");
    // One September day and 21 October days make 22 cells, three full weeks and one cell more, so
    // the 31st opens the fourth week.
    EXPECT_EQ(GridRow(h, 3), " 30   1   2   3   4  15  16  ") << "the month as it was";
    EXPECT_EQ(GridRow(h, 6), " 31   1   2   3   4   5   6  ");
  });
  h.Check([&] {
     Show({1, 1, 1});
   }).Check([&] {
    EXPECT_EQ(GridRow(h, 0).substr(5, 19), "   January    1    ") << "the year four wide";
    // The days before January of year 1 are drawn, although the keys and arrows cannot go there.
    EXPECT_EQ(GridRow(h, 3), " 26  27  28  29  30  31   1  ");
  });
  app.Run();
}

// Every cell of the rows below the heading, clicked: a day of the month
// selects the number the screen shows there; the weekday line, the rule,
// the neighbouring months' days and the blank column 28 change nothing.
TEST_F(MonthGridTest, TheDayUnderEveryMouseCell) {
  const GridDay months[] = {{2026, 2, 14}, {2026, 3, 17}, {1582, 10, 4}, {1, 1, 1}, {9999, 12, 31}};
  Start();
  auto& h = Screen();
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  int checked = 0;
  for (const GridDay& m : months) {
    // Row 0 is left out because a click on its arrows would change the month.
    for (int y = 1; y < GridHeight; ++y)
      for (int x = 0; x < GridWidth; ++x) {
        // One step fills the expected date and a later one reads it, both after this pass of the
        // loop has ended. The shared pointer keeps it alive, and m, x and y are copied for the
        // same reason.
        auto expected = std::make_shared<GridDay>();
        // Showing the month again undoes the previous click, so a cell outside the month must
        // leave exactly m.
        h.Check([&, m, x, y, expected] {
          Show(m);
          ShownCell cell = CellOnScreen(h, x, y);
          *expected = m;
          if (cell.InMonth) expected->Day = cell.Day;
        });
        const TPoint at = GridPoint(x, y);
        h.Click(at.x, at.y).Check([&, m, x, y, expected] {
          EXPECT_EQ(Calendar()->Grid->Date, *expected) << "(" << x << "," << y << ") in " << m;
          ++checked;
        });
      }
  }
  app.Run();
  // 5 months, 8 rows and 29 columns make 1160 clicks; a lower count means that the run ended
  // before all the checks were played.
  EXPECT_EQ(checked, 5 * 8 * 29);
}

TEST_F(MonthGridTest, ArrowsStepAndRepeatWhileHeld) {
  Start();
  auto& h = Screen();
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  const TPoint prevMonth = GridPoint(PrevMonthColumn, 0), nextMonth = GridPoint(NextMonthColumn, 0),
               prevYear = GridPoint(PrevYearColumn, 0), nextYear = GridPoint(NextYearColumn, 0),
               heading = GridPoint(12, 0);
  // d and why are copied because the check runs long after expect has returned.
  auto expect = [&](GridDay d, const char* why) {
    h.Check([&, d, why] { EXPECT_EQ(Calendar()->Grid->Date, d) << why; });
  };
  h.Check([&] { Show({2026, 1, 31}); });
  h.Click(nextMonth.x, nextMonth.y);
  expect({2026, 2, 28}, "next month, the day clamped");
  // The day clamped to 28 stays 28 on the way back; the 31st is not remembered.
  h.Click(prevMonth.x, prevMonth.y);
  expect({2026, 1, 28}, "previous month");
  h.Click(prevYear.x, prevYear.y);
  expect({2025, 1, 28}, "previous year");
  h.Click(nextYear.x, nextYear.y);
  expect({2026, 1, 28}, "next year");
  h.Click(heading.x, heading.y);
  expect({2026, 1, 28}, "the heading between the arrows does nothing");

  // Held on the next-month arrow: one step at once, then a step for each
  // repeat once the button has been held a moment.
  TEvent repeat;
  repeat.what = evMouseAuto;
  repeat.mouse.where = nextMonth;
  repeat.mouse.buttons = mbLeftButton;
  // The press itself steps from January to February. The repeat that follows with no time passed
  // must be ignored.
  h.MouseDown(nextMonth.x, nextMonth.y).Event(repeat);
  expect({2026, 2, 28}, "a repeat at once is no second step");
  // Once the clock has moved on, each repeat counts: March, April, May.
  h.Advance(500).Event(repeat).Event(repeat).Event(repeat);
  expect({2026, 5, 28}, "three repeats");
  h.MouseUp(nextMonth.x, nextMonth.y);

  // At the bounds the arrows do nothing.
  h.Check([&] { Show({1, 1, 1}); });
  // Both arrows are clicked before the one check, so a step by either would show in the date.
  h.Click(prevMonth.x, prevMonth.y).Click(prevYear.x, prevYear.y);
  expect({1, 1, 1}, "January of year 1");
  h.Check([&] { Show({9999, 12, 31}); });
  h.Click(nextMonth.x, nextMonth.y).Click(nextYear.x, nextYear.y);
  expect({9999, 12, 31}, "December 9999");
  app.Run();
}

TEST_F(MonthGridTest, TheFirstClickOnAnUnselectedGridOnlySelectsIt) {
  Start();
  auto& h = Screen(2026, 3, 17);
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  // March 2026 starts on a Sunday, so row 3 is all February, row 4 holds 1 to 7 and row 5 starts
  // with the 8th. Column 5 is in the second cell, the 9th.
  const TPoint ninth = GridPoint(5, 5);  // Monday 9 March 2026
  // Tab takes the selection away from the grid, which has it when the calendar opens; that is why
  // the other tests need only one click.
  h.Key(kbTab).Check([&] { EXPECT_FALSE(Calendar()->Grid->GetState(sfSelected)); });
  h.Click(ninth.x, ninth.y).Check([&] {
    EXPECT_TRUE(Calendar()->Grid->GetState(sfSelected));
    EXPECT_EQ(Calendar()->Grid->Date.Day, 17);
  });
  // The same click picks the day now that the grid is selected.
  h.Click(ninth.x, ninth.y).Check([&] { EXPECT_EQ(Calendar()->Grid->Date.Day, 9); });
  app.Run();
}

}  // namespace
