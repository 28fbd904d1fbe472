// Any 628 bytes are a configuration: every field must read back within its
// room, whatever the length bytes say.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "services/config.h"
#include "services/permission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TConfigRecord r;
  std::memcpy(r.Image.data(), data, size < ConfigSize ? size : ConfigSize);
  std::size_t total = r.DriveList().size() + r.FloppyList().size() + r.SwapDir().size() +
                      r.LastActivity().size() + r.Palette().size();
  for (std::size_t i = 0; i < cfg::RecentMenuCount; ++i) {
    RecentMenu m = r.Recent(i);
    total += m.MenuName.size() + m.ParentName.size();
  }
  if (total > 26 + 4 + 54 + 45 + 255 + 5 * 16) __builtin_trap();
  ConfigRecord = r;
  for (uint16_t c : {51000, 61005, 59062, 243, 65031}) (void)CommandAllowed(c);
  RememberMenu("FUZZ", "P", 1);
  if (RecalledFocus("FUZZ") != 1) __builtin_trap();
  return 0;
}
