// The calculator's stored block from arbitrary bytes: refused or loaded, and
// a loaded calculator takes any key without harm.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/calcdata.h"
#include "platform/stream/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // an empty memory stream is the stream layer's own case
  tv::TMemoryStream s(std::vector<std::uint8_t>(data, data + size));
  CalcData c;
  if (c.LoadFields(s)) {
    for (std::uint16_t command = cmCalcBackspace; command <= cmCalcMode; ++command) {
      c.Command(command);
      c.Command(cmCalcEquals);
    }
  }
  CalcError = false;
  return 0;
}
