// The month grid: drawing from the month's layout, the key table, the
// arrows and the days under the mouse.
#include <cstdio>

#include "calendar/ui/calendardialog.h"
#include "platform/bios/clock.h"
#include "platform/bios/keys.h"
#include "services/commands.h"
#include "services/helpcontexts.h"

namespace {

// Colours, as indices of the dialog's palette.
constexpr std::uint8_t DayColor = 2;      // days of the month, the blank background
constexpr std::uint8_t HeadingColor = 6;  // heading, weekdays, rule, neighbouring days
constexpr std::uint8_t SelectedColor = 19;
constexpr std::uint8_t ArrowColor = 10;

constexpr char UpArrow = '\x1E', DownArrow = '\x1F', RuleChar = '\xC4';

struct KeyMove {
  std::uint16_t Key;
  GridMove Move;
};
constexpr KeyMove KeyMoves[] = {
    {bios::kbPgUp, GridMove::PrevMonth},    {bios::kbPgDn, GridMove::NextMonth},
    {bios::kbCtrlPgUp, GridMove::PrevYear}, {bios::kbCtrlPgDn, GridMove::NextYear},
    {bios::kbHome, GridMove::FirstDay},     {bios::kbEnd, GridMove::LastDay},
    {bios::kbRight, GridMove::NextDay},     {bios::kbLeft, GridMove::PrevDay},
    {bios::kbUp, GridMove::WeekUp},         {bios::kbDown, GridMove::WeekDown},
    {bios::kbCtrlHome, GridMove::Today},
};

struct ArrowMove {
  int Column;
  char Arrow;
  GridMove Move;
};
constexpr ArrowMove ArrowMoves[] = {
    {PrevMonthColumn, UpArrow, GridMove::PrevMonth},
    {NextMonthColumn, DownArrow, GridMove::NextMonth},
    {PrevYearColumn, UpArrow, GridMove::PrevYear},
    {NextYearColumn, DownArrow, GridMove::NextYear},
};

// A held button repeats an arrow only after this many ticks (about half a
// second), so that a click is one step.
constexpr std::uint32_t RepeatDelayTicks = 8;

}  // namespace

GridDay TodayOnGrid() {
  bios::DateTime now = bios::TheClock().Now();
  return GridDay{now.year, now.month, now.day};
}

MonthGrid::MonthGrid() : tv::TView(tv::TRect(2, 2, 2 + GridWidth, 2 + GridHeight)) {
  Options |= tv::ofSelectable | tv::ofFramed;
  EventMask |= tv::evMouseAuto;
  HelpCtx = hcCalendar;
}

void MonthGrid::Draw() {
  const MonthLayout layout = LayoutMonth(Date.Year, Date.Month);
  const std::uint8_t day = GetColor(DayColor), heading = GetColor(HeadingColor),
                     selected = GetColor(SelectedColor), arrow = GetColor(ArrowColor);
  tv::TDrawBuffer b;

  b.MoveChar(0, ' ', day, GridWidth);
  b.MoveStr(0, GridHeading(Date.Year, Date.Month), heading);
  for (const ArrowMove& a : ArrowMoves) {
    b.PutChar(a.Column, static_cast<std::uint8_t>(a.Arrow));
    b.PutAttribute(a.Column, arrow);
  }
  WriteLine(0, 0, GridWidth, 1, b);

  b.MoveStr(0, WeekdayLine, heading);
  WriteLine(0, 1, GridWidth, 1, b);
  b.MoveChar(0, RuleChar, heading, GridWidth);
  WriteLine(0, 2, GridWidth, 1, b);

  for (int row = 0; row < WeekRows; ++row) {
    b.MoveChar(0, ' ', day, GridWidth);
    for (int column = 0; column < 7; ++column) {
      const GridCell& cell = layout.Cells[row * 7 + column];
      const std::uint8_t color = !cell.InMonth               ? heading
                                 : cell.DayShown == Date.Day ? selected
                                                             : day;
      char text[8];
      std::snprintf(text, sizeof text, "%3d", cell.DayShown);
      b.MoveStr(column * CellWidth, text, color);
    }
    WriteLine(0, FirstWeekRow + row, GridWidth, 1, b);
  }
}

void MonthGrid::Move(GridMove move) {
  MoveGrid(Date, move, TodayOnGrid());
  DrawView();
}

void MonthGrid::Choose() {
  if (Owner) tv::Message(Owner, tv::evCommand, cmApptBookDay, nullptr);
}

void MonthGrid::HandleEvent(tv::TEvent& event) {
  tv::TView::HandleEvent(event);  // the first click only selects the grid
  if (event.what == tv::evKeyDown) {
    if (event.keyDown.keyCode == bios::kbEnter) {
      ClearEvent(event);
      Choose();
      return;
    }
    // The keys are left to the dialog, which ignores them.
    for (const KeyMove& k : KeyMoves)
      if (event.keyDown.keyCode == k.Key) {
        Move(k.Move);
        return;
      }
  } else if (event.what == tv::evMouseDown || event.what == tv::evMouseAuto) {
    if (GetState(tv::sfSelected) && ContainsMouse(event)) Click(event);
  }
}

void MonthGrid::Click(tv::TEvent& event) {
  const tv::TPoint at = MakeLocal(event.mouse.where);
  const std::uint32_t now = bios::TheClock().Ticks();
  if (event.what == tv::evMouseDown) {
    pressTicks_ = now;
  } else if (now >= pressTicks_ && now - pressTicks_ < RepeatDelayTicks) {
    return;  // (a press before midnight repeats at once after it)
  }
  if (at.y == 0) {
    for (const ArrowMove& a : ArrowMoves)
      if (at.x == a.Column) Move(a.Move);
    return;
  }
  const int d = LayoutMonth(Date.Year, Date.Month).DayAt(at.x, at.y);
  if (d == 0) return;  // rows 1 and 2, the blank column, the neighbouring months
  if (d != Date.Day) {
    Date.Day = d;
    DrawView();
  }
  if (event.what == tv::evMouseDown && event.mouse.doubleClick) {
    Choose();
    ClearEvent(event);
  }
}
