// The overlay directory reader on any bytes: it refuses or accepts, and an
// accepted directory only names data inside the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string image(reinterpret_cast<const char*>(data), size);
  std::vector<OverlayDirEntry> dir;
  if (ParseOverlayDirectory(image, dir)) {
    for (const OverlayDirEntry& e : dir)
      if (uint64_t{e.Offset} + e.Size > image.size()) std::abort();
  } else if (!dir.empty()) {
    std::abort();
  }
  return 0;
}
