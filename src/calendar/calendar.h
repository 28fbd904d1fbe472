// The calendar's engine, without views: the month grid's layout, the moves
// of its keys and arrows, and the todo list's file.
//
// The grid shows six weeks, Sunday first; its first row always holds days
// of the month before (all seven when the month starts on a Sunday). Its
// cells are consecutive day numbers, so October 1582 shows the month as it
// was: 4 October is followed by 15 October. Years run from 1 to 9999, the
// years whose dates the ten-character date texts hold.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int FirstCalendarYear = 1;
inline constexpr int LastCalendarYear = 9999;

// The shown month and its selected day, as the grid keeps them.
struct GridDay {
  int Year = 1980, Month = 1, Day = 1;
  bool operator==(const GridDay&) const = default;
};

// Geometry of the grid view (29 x 9): row 0 the heading with the arrows,
// row 1 the weekday line, row 2 the rule, rows 3 to 8 the weeks, each cell
// four columns wide; column 28 stays blank.
inline constexpr int GridWidth = 29, GridHeight = 9;
inline constexpr int FirstWeekRow = 3, WeekRows = 6, CellWidth = 4;
inline constexpr int GridCells = WeekRows * 7;
// The arrows of row 0.
inline constexpr int PrevMonthColumn = 1, NextMonthColumn = 3;
inline constexpr int PrevYearColumn = 25, NextYearColumn = 27;

struct GridCell {
  long Serial = 0;       // day number
  int DayShown = 0;      // its day of the month
  bool InMonth = false;  // a day of the shown month (else of a neighbour)
};

// The layout of one month: a pure function of year and month, used by the
// drawing and by the mouse alike.
struct MonthLayout {
  int Year = 0, Month = 0;
  int DaysInMonth = 0;    // the last day number of the month
  int PrevDays = 0;       // that of the month before
  int FirstCellBase = 0;  // 7 x (row - 1) + column - 14 of the cell of day 1
  GridCell Cells[GridCells];

  // The cell at grid column x, row y, or nullptr outside the weeks and in
  // the blank column.
  const GridCell* CellAt(int x, int y) const;
  // The day of the shown month under (x, y); 0 for none.
  int DayAt(int x, int y) const;
  // Index of the cell that shows day d of the month, or -1.
  int CellOfDay(int day) const;
};

// Year in 1..9999 and month in 1..12 (checked by the caller).
MonthLayout LayoutMonth(int year, int month);

// The heading of row 0: the month name, a blank and the year at least four
// wide, centred in the grid's width.
std::string GridHeading(int year, int month);
inline constexpr const char* WeekdayLine = " Sun Mon Tue Wed Thu Fri Sat ";

// True when the day is a date that existed (not 5-14 October 1582, not past
// the month's end).
bool DayExists(int year, int month, int day);
// The nearest existing day of the month not after `day` (at least 1).
int ClampDay(int year, int month, int day);

enum class GridMove {
  PrevMonth,  // PgUp, the arrow at column 1
  NextMonth,  // PgDn, the arrow at column 3
  PrevYear,   // Ctrl+PgUp, column 25
  NextYear,   // Ctrl+PgDn, column 27
  FirstDay,   // Home
  LastDay,    // End
  PrevDay,    // Left
  NextDay,    // Right
  WeekUp,     // Up
  WeekDown,   // Down
  Today,      // Ctrl+Home
};

// Applies a move, keeping the year within 1..9999 and the day a day that
// exists; `today` is used by GridMove::Today. False when nothing changed.
bool MoveGrid(GridDay& day, GridMove move, const GridDay& today);

// The day number of the grid's selected day.
long SerialOf(const GridDay& day);

// --- The todo list's file ---------------------------------------------------

// TAVTODO.TXT in the start directory: plain text in code page 437, lines
// ended by CR LF (a file edited elsewhere keeps its own line ends), no
// header, read and written whole.
inline constexpr const char* TodoFileName = "TAVTODO.TXT";
std::string TodoFilePath();  // StartDir's TAVTODO.TXT as a full DOS path
