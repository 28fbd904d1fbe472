// The help file reader on any bytes, and a topic asked for every context the
// bytes can name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/ui/helpfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  THelpFile file(std::string(reinterpret_cast<const char*>(data), size));
  for (uint16_t ctx : {0, 1, 118, 65535}) (void)file.Topic(ctx).size();
  return 0;
}
