/*
 * Reads a member's compressed bytes in blocks and sends the unpacked bytes to the output file.
 * Copied matches collect in a circular window that Flush hands to Emit, while stored data skip the
 * window. Emit updates the CRC, writes and reports progress. The first error stays in IoError or
 * Status and stops further work.
 */
#include "install/memberio.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/base/doserrors.h"

namespace zipio {

bool BitInput::Fill() {
  if (Left == 0 || IoError != 0) return false;
  uint32_t want = std::min(Left, InputBlockSize);
  ssize_t got;
  do {
    got = pread(Fd, Block, want, off_t(Offset));
  } while (got < 0 && errno == EINTR);
  if (got <= 0) {
    IoError =
        got < 0 ? base::IoResultFromErrno(errno) : 100;  // 100: read beyond the end of the file
    return false;
  }
  Offset += uint64_t(got);
  Left -= uint32_t(got);
  Pos = 0;
  Filled = uint32_t(got);
  return true;
}

void MemberOutput::Copy(uint32_t distance, uint32_t length) {
  // Cuts a match at the member's size: with 10 bytes left, length 15 becomes 10. The inner min
  // keeps the unsigned subtraction from wrapping.
  length = std::min(length, Size - std::min(Size, Written));
  uint32_t src = Pos >= distance ? Pos - distance : Pos + WindowSize - distance;
  while (length > 0 && Status == 0) {
    uint32_t n = std::min({length, WindowSize - src, WindowSize - Pos});
    if (src > Pos || src + n <= Pos) {
      std::memmove(Window + Pos, Window + src, n);  // no byte is read after it is written
    } else {
      // Here the source runs into bytes being written: distance 1, length 5 must repeat one byte
      // five times, which memmove would not do.
      for (uint32_t i = 0; i < n; ++i) Window[Pos + i] = Window[src + i];
    }
    Pos += n;
    src += n;
    Written += n;
    length -= n;
    if (src == WindowSize) src = 0;
    if (Pos == WindowSize) Flush();
  }
}

bool MemberOutput::Flush() {
  if (Status != 0) return false;
  uint32_t n = Pos;
  // The window's bytes stay, so later matches can still reach back to them.
  Pos = 0;
  return Emit(Window, n);
}

bool MemberOutput::WriteBlock(const uint8_t* data, uint32_t size) {
  Written += size;
  return Emit(data, size);
}

bool MemberOutput::Emit(const uint8_t* data, uint32_t size) {
  Crc = Crc32Update(Crc, data, size);
  uint32_t done = 0;
  while (done < size) {
    ssize_t put = write(Fd, data + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      Status = put < 0 ? base::IoResultFromErrno(errno) : 101;
      return false;
    }
    done += uint32_t(put);
  }
  if (OnProgress && *OnProgress && !(*OnProgress)(Written, Size)) {
    Status = 2926;
    return false;
  }
  return true;
}

}  // namespace zipio
