// The calendar in the platform's object streams, after each type number:
//
// Month grid, type 53001:
//   offset  size  meaning
//   0       2     origin x in the dialog (signed), always 2
//   2       2     origin y (signed), always 2
//   4       2     width, always 29
//   6       2     height, always 9
//   8       2     Year, 1 to 9999
//   10      2     Month, 1 to 12
//   12      2     Day
//   14      2     DaysInMonth of (Year, Month)
//   16      2     FirstCellBase: 7 x (row - 1) + column - 14 of the cell of day 1
//
// Calendar window, type 53000:
//   0       2     origin x on the desktop (signed)
//   2       2     origin y (signed)
//   4       2     width, always 50
//   6       2     height, always 13
//   8       20    the grid: its type word 53001 and its 18 bytes
//   28      2     the grid's place among the window's subviews (from 1, in
//                 insertion order)
//
// DaysInMonth and FirstCellBase are written for the readers that expect
// them; loading works them out again from the month. A Day past the month's
// end, or one of the days October 1582 skipped, is taken back to the nearest
// day before it that existed.
#include "calendar/ui/calendardialog.h"

namespace {

constexpr int GridFieldsSize = 18;
constexpr int DialogFieldsSize = 8 + 2 + GridFieldsSize + 2;
static_assert(GridFieldsSize == 8 + 5 * 2, "the view, then the five words");
static_assert(DialogFieldsSize == 30, "the place word at offset 28");

constexpr int MaxOrigin = 1000;

void StoreBounds(tv::TStream& s, const tv::TView& v) {
  s.WriteInt(static_cast<std::int16_t>(v.Origin.x));
  s.WriteInt(static_cast<std::int16_t>(v.Origin.y));
  s.WriteWord(static_cast<std::uint16_t>(v.Size.x));
  s.WriteWord(static_cast<std::uint16_t>(v.Size.y));
}

struct StoredBounds {
  int X = 0, Y = 0, Width = 0, Height = 0;
};
StoredBounds LoadBounds(tv::TStream& s) {
  StoredBounds b;
  b.X = s.ReadInt();
  b.Y = s.ReadInt();
  b.Width = s.ReadWord();
  b.Height = s.ReadWord();
  return b;
}

template <typename T>
T* Refuse(tv::TStream& s, T* object) {
  if (s.Ok()) s.Error(tv::stReadError, 0);
  delete object;
  return nullptr;
}

}  // namespace

void MonthGrid::Store(tv::TStream& s) const {
  StoreBounds(s, *this);
  const MonthLayout layout = LayoutMonth(Date.Year, Date.Month);
  s.WriteWord(static_cast<std::uint16_t>(Date.Year));
  s.WriteWord(static_cast<std::uint16_t>(Date.Month));
  s.WriteWord(static_cast<std::uint16_t>(Date.Day));
  s.WriteWord(static_cast<std::uint16_t>(layout.DaysInMonth));
  s.WriteWord(static_cast<std::uint16_t>(layout.FirstCellBase));
}

tv::TStreamable* MonthGrid::Load(tv::TStream& s) {
  const StoredBounds b = LoadBounds(s);
  auto* grid = new MonthGrid();
  GridDay date;
  date.Year = s.ReadWord();
  date.Month = s.ReadWord();
  date.Day = s.ReadWord();
  s.ReadWord();  // DaysInMonth
  s.ReadWord();  // FirstCellBase
  const bool ok = s.Ok() && b.X == grid->Origin.x && b.Y == grid->Origin.y &&
                  b.Width == grid->Size.x && b.Height == grid->Size.y &&
                  date.Year >= FirstCalendarYear && date.Year <= LastCalendarYear &&
                  date.Month >= 1 && date.Month <= 12;
  if (!ok) return Refuse(s, grid);
  date.Day = ClampDay(date.Year, date.Month, date.Day);
  grid->Date = date;
  return grid;
}

void CalendarDialog::Store(tv::TStream& s) const {
  StoreBounds(s, *this);
  s.Put(Grid);
  s.WriteWord(PlaceOf(Grid));
}

tv::TStreamable* CalendarDialog::Load(tv::TStream& s) {
  const StoredBounds b = LoadBounds(s);
  tv::TStreamable* stored = s.Get();
  auto* grid = dynamic_cast<MonthGrid*>(stored);
  if (!grid) delete stored;
  auto* dialog = new CalendarDialog();
  const std::uint16_t place = s.ReadWord();
  const bool ok = s.Ok() && grid && b.Width == dialog->Size.x && b.Height == dialog->Size.y &&
                  b.X > -b.Width && b.Y >= 0 && b.X < MaxOrigin && b.Y < MaxOrigin &&
                  place == dialog->PlaceOf(dialog->Grid);
  if (grid) dialog->Grid->Date = grid->Date;
  delete grid;
  if (!ok) return Refuse(s, dialog);
  dialog->Options &= static_cast<std::uint16_t>(~tv::ofCentered);
  dialog->MoveTo(b.X, b.Y);
  return dialog;
}

void RegisterCalendarStreams() {
  static bool registered = false;
  if (registered) return;
  registered = tv::RegisterType({CalendarDialogType, &CalendarDialog::Load}) &&
               tv::RegisterType({MonthGridType, &MonthGrid::Load});
}
