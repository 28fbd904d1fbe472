// Any bytes shrunk by the distribution packer come back unchanged through the
// installer's decoder, partial clears included.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "install/memberio.h"
#include "install/zipwrite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string packed = ShrinkBytes(input);
  int in = memfd_create("packed", 0), out = memfd_create("unpacked", 0);
  if (in < 0 || out < 0 || write(in, packed.data(), packed.size()) != ssize_t(packed.size()))
    std::abort();
  auto bits = std::make_unique<zipio::BitInput>(in, 0, uint32_t(packed.size()));
  std::function<bool(uint32_t, uint32_t)> progress;
  auto sink = std::make_unique<zipio::MemberOutput>(out, uint32_t(size), &progress);
  if (!Unshrink(*bits, *sink) || !sink->Flush()) std::abort();
  std::string back(size, '\0');
  if (pread(out, back.data(), size, 0) != ssize_t(size) || back != input) std::abort();
  close(in);
  close(out);
  return 0;
}
