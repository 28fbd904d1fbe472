// The stream loaders of the system's own windows on any bytes: the
// calculator (52000), the DOS window (55000) and the user menu with its list
// and items (61000..61002). An object is refused or loaded, and what a
// loaded one stores loads again and stores the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "calc/ui/calculator.h"
#include "exec/ui/doswindow.h"
#include "platform/screen/headless.h"
#include "platform/stream/stream.h"
#include "usermenu/menustream.h"

namespace {

std::vector<std::uint8_t> Stored(const tv::TStreamable* obj) {
  tv::TMemoryStream out;
  out.Put(obj);
  if (!out.Ok()) std::abort();
  return out.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    tv::UseHeadless();  // the calculator builds its views as it loads
    RegisterCalculatorStream();
    RegisterDosWindowType();
    RegisterUserMenuTypes();
    return true;
  }();
  (void)ready;
  tv::TMemoryStream in(std::vector<std::uint8_t>(data, data + size));
  for (int n = 0; n < 4 && in.Ok() && in.GetPos() < in.GetSize(); ++n) {
    std::unique_ptr<tv::TStreamable> obj(in.Get());
    if (!obj) break;
    const std::vector<std::uint8_t> once = Stored(obj.get());
    tv::TMemoryStream again(once);
    std::unique_ptr<tv::TStreamable> back(again.Get());
    if (!back || !again.Ok() || again.GetPos() != again.GetSize()) std::abort();
    if (Stored(back.get()) != once) std::abort();
  }
  return 0;
}
