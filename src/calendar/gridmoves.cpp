// The moves of the grid's keys and arrows. Day moves step through day
// numbers, so that they follow the cells as the grid shows them (Right on
// 4 October 1582 goes to the 15th); month and year moves keep the day of the
// month where it exists and take the nearest earlier day where it does not
// (31 January, then the next month: the 28th or the 29th).
#include "calendar/calendar.h"
#include "services/dates.h"

bool DayExists(int year, int month, int day) {
  if (day < 1 || day > DaysInMonth(month, year)) return false;
  DateParts back = DateOfDayNumber(DayNumberOf(month, day, year));
  return back.Year == year && back.Month == month && back.Day == day;
}

int ClampDay(int year, int month, int day) {
  int last = DaysInMonth(month, year);
  if (day > last) day = last;
  while (day > 1 && !DayExists(year, month, day)) --day;
  return day < 1 ? 1 : day;
}

long SerialOf(const GridDay& day) { return DayNumberOf(day.Month, day.Day, day.Year); }

namespace {

// The day of the month `delta` days away, or 0 when that leaves the month.
int DayAway(const GridDay& day, long delta) {
  DateParts date = DateOfDayNumber(SerialOf(day) + delta);
  return date.Year == day.Year && date.Month == day.Month ? date.Day : 0;
}

void SetMonth(GridDay& day, int year, int month) {
  day.Year = year;
  day.Month = month;
  day.Day = ClampDay(year, month, day.Day);
}

}  // namespace

bool MoveGrid(GridDay& day, GridMove move, const GridDay& today) {
  const GridDay before = day;
  switch (move) {
    case GridMove::PrevMonth:
      if (day.Month > 1)
        SetMonth(day, day.Year, day.Month - 1);
      else if (day.Year > FirstCalendarYear)
        SetMonth(day, day.Year - 1, 12);
      break;
    case GridMove::NextMonth:
      if (day.Month < 12)
        SetMonth(day, day.Year, day.Month + 1);
      else if (day.Year < LastCalendarYear)
        SetMonth(day, day.Year + 1, 1);
      break;
    case GridMove::PrevYear:
      if (day.Year > FirstCalendarYear) SetMonth(day, day.Year - 1, day.Month);
      break;
    case GridMove::NextYear:
      if (day.Year < LastCalendarYear) SetMonth(day, day.Year + 1, day.Month);
      break;
    case GridMove::FirstDay: day.Day = 1; break;
    case GridMove::LastDay: day.Day = DaysInMonth(day.Month, day.Year); break;
    case GridMove::PrevDay:
      if (int d = DayAway(day, -1)) day.Day = d;
      break;
    case GridMove::NextDay:
      if (int d = DayAway(day, 1)) day.Day = d;
      break;
    case GridMove::WeekUp: {
      int d = DayAway(day, -7);
      day.Day = d ? d : 1;
      break;
    }
    case GridMove::WeekDown: {
      int d = DayAway(day, 7);
      day.Day = d ? d : DaysInMonth(day.Month, day.Year);
      break;
    }
    case GridMove::Today:
      day = today;
      if (day.Year < FirstCalendarYear || day.Year > LastCalendarYear || day.Month < 1 ||
          day.Month > 12) {
        day = before;
      } else {
        day.Day = ClampDay(day.Year, day.Month, day.Day);
      }
      break;
  }
  return !(day == before);
}
