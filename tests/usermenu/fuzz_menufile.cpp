// The menu file reader on arbitrary bytes: it must never crash, and whatever
// it accepts must encode back to the same bytes once Modified is cleared.
#include <cstdlib>
#include <string>

#include "usermenu/menufile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MenuFileData d;
  std::string why;
  if (!DecodeMenuFile(bytes, d, why)) return 0;
  std::string again = EncodeMenuFile(d);
  MenuFileData d2;
  if (!DecodeMenuFile(again, d2, why)) std::abort();
  d.Modified = false;
  if (!(d == d2)) std::abort();
  return 0;
}
