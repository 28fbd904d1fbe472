// The forms of the date and drive routines that follow the running
// configuration. Kept apart so that code passing its own settings does not
// pull in the configuration.
#include "services/config.h"
#include "services/dates.h"
#include "services/paths.h"

DateStyle ConfiguredDateStyle() {
  DateStyle style;
  style.DateOrder = ConfigRecord.DateOrder();
  style.ClockMode = ConfigRecord.ClockMode();
  return style;
}

int FloppyIndex(char letter) {
  return FloppyIndex(letter, ConfigRecord.DriveList(), ConfigRecord.FloppyList());
}
