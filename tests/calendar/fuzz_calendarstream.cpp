// The stored calendar from arbitrary bytes: refused, or loaded on a month the
// calendar can show with a day that existed, whatever the stored words said.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "calendar/ui/calendardialog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterCalendarStreams();
  tv::TMemoryStream s(std::vector<std::uint8_t>(data, data + size));
  std::unique_ptr<tv::TStreamable> loaded(s.Get());
  if (auto* grid = dynamic_cast<MonthGrid*>(loaded.get())) {
    if (!DayExists(grid->Date.Year, grid->Date.Month, grid->Date.Day)) __builtin_trap();
  } else if (auto* dialog = dynamic_cast<CalendarDialog*>(loaded.get())) {
    const GridDay d = dialog->Grid->Date;
    if (d.Year < FirstCalendarYear || d.Year > LastCalendarYear ||
        !DayExists(d.Year, d.Month, d.Day))
      __builtin_trap();
  }
  return 0;
}
