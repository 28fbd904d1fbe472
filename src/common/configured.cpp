// The forms of the date and drive routines that follow the running
// configuration. Kept apart so that code passing its own settings does not
// pull in the configuration.
#include "common/config.h"
#include "common/dates.h"
#include "common/paths.h"

DateStyle ConfiguredDateStyle() {
  DateStyle style;
  style.DateOrder = ConfigRecord.DateOrder();
  style.ClockMode = ConfigRecord.ClockMode();
  return style;
}

int FloppyIndex(char letter) {
  return FloppyIndex(letter, ConfigRecord.DriveList(), ConfigRecord.FloppyList());
}
