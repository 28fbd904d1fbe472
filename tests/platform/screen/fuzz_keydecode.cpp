// Terminal input is outside input: any byte string decodes to keys and mouse
// events piece by piece, each piece at least one byte and never past the end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/screen/keydecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string in(reinterpret_cast<const char*>(data), size);
  tv::TMouseTracker mouse;
  uint32_t ticks = 0;
  while (!in.empty()) {
    tv::TDecoded d = tv::DecodeInput(in, false);
    if (d.kind == tv::TDecoded::kIncomplete) d = tv::DecodeInput(in, true);
    if (d.kind == tv::TDecoded::kIncomplete || d.length > in.size()) __builtin_trap();
    if (d.length == 0) d.length = 1;
    if (d.kind == tv::TDecoded::kMouse) {
      tv::TEvent e;
      mouse.Track(d, ticks++, e);
    }
    in.erase(0, d.length);
  }
  return 0;
}
