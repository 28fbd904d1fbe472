// Any bytes shrunk by the distribution packer come back unchanged through the
// installer's reader, which refuses the streams that readers of the method
// take apart (see unshrink.cpp), partial clears included. Each input is
// packed as it is and once more as runs, its bytes read as (length, byte)
// pairs: in runs the string before a partial clear is mostly the newest
// entry, a leaf the clear frees, which inputs taken as they are seldom reach
// within the fuzzer's lengths.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "install/memberio.h"
#include "install/zipwrite.h"

namespace {

constexpr size_t MaxRuns = 256 * 1024;  // a few partial clears, quickly

void ExpectRoundTrip(const std::string& input) {
  std::string packed = ShrinkBytes(input);
  int in = memfd_create("packed", 0), out = memfd_create("unpacked", 0);
  if (in < 0 || out < 0 || write(in, packed.data(), packed.size()) != ssize_t(packed.size()))
    std::abort();
  auto bits = std::make_unique<zipio::BitInput>(in, 0, uint32_t(packed.size()));
  std::function<bool(uint32_t, uint32_t)> progress;
  auto sink = std::make_unique<zipio::MemberOutput>(out, uint32_t(input.size()), &progress);
  if (!Unshrink(*bits, *sink) || !sink->Flush()) std::abort();
  std::string back(input.size(), '\0');
  if (pread(out, back.data(), back.size(), 0) != ssize_t(back.size()) || back != input)
    std::abort();
  close(in);
  close(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ExpectRoundTrip(std::string(reinterpret_cast<const char*>(data), size));
  std::string runs;
  for (size_t i = 0; i + 1 < size && runs.size() < MaxRuns; i += 2)
    runs.append(size_t(data[i]) + 1, char(data[i + 1]));
  ExpectRoundTrip(runs);
  return 0;
}
