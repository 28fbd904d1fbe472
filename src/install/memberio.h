// Input and output of one member while it is decoded: compressed bytes come in
// blocks of up to 4096 bytes, never beyond the member's compressed size, and
// are taken least significant bit first; decoded bytes go into the 8193-byte
// output buffer, which is also the sliding window of reduce and implode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "install/crc32.h"

namespace zipio {

constexpr uint32_t InputBlockSize = 4096;
constexpr uint32_t WindowSize = 8193;

// Reads the compressed data of one member from an open archive.
class BitInput {
 public:
  BitInput(int fd, uint64_t offset, uint32_t compressedSize)
      : Fd(fd), Offset(offset), Left(compressedSize) {}

  // Makes at least n (<= 32) bits available; false when the compressed data
  // are used up first (the bits that are there stay readable, padded with 0).
  bool Need(int n) {
    while (Count < n) {
      if (Pos == Filled && !Fill()) return false;
      Bits |= uint64_t(Block[Pos++]) << Count;
      Count += 8;
    }
    return true;
  }
  uint32_t Peek(int n) const { return uint32_t(Bits & ((uint64_t(1) << n) - 1)); }
  void Drop(int n) {
    Bits >>= n;
    Count -= n;
  }
  // Takes n bits; sets Exhausted when they are not all there.
  uint32_t Get(int n) {
    if (!Need(n)) {
      Exhausted = true;  // the decoder stops; what is left is dropped
      uint32_t v = Peek(n);
      Bits = 0;
      Count = 0;
      return v;
    }
    uint32_t v = Peek(n);
    Drop(n);
    return v;
  }
  // Remaining bytes in blocks, for stored members (bit buffer unused there).
  bool ReadBlock(const uint8_t*& data, uint32_t& size) {
    if (Pos == Filled && !Fill()) return false;
    data = Block + Pos;
    size = Filled - Pos;
    Pos = Filled;
    return true;
  }

  bool Exhausted = false;
  uint16_t IoError = 0;  // DOS error of a failed read, 100 for a short file
  int Count = 0;         // bits in the buffer

 private:
  bool Fill();

  int Fd;
  uint64_t Offset;
  uint32_t Left;
  uint64_t Bits = 0;
  uint32_t Pos = 0, Filled = 0;
  uint8_t Block[InputBlockSize];
};

// Collects decoded bytes in the window and writes each full window to the
// output file, running the CRC and the progress hook.
class MemberOutput {
 public:
  MemberOutput(int fd, uint32_t size, const std::function<bool(uint32_t, uint32_t)>* onProgress)
      : Size(size), Fd(fd), OnProgress(onProgress) {
    std::memset(Window, 0, sizeof Window);
  }

  bool Done() const { return Written >= Size || Status != 0; }
  void Put(uint8_t b) {
    Window[Pos++] = b;
    ++Written;
    if (Pos == WindowSize) Flush();
  }
  // Copies length bytes from distance back (1..8192); bytes before the start
  // of the file read as zero. Never writes past the member's size.
  void Copy(uint32_t distance, uint32_t length);
  // Writes what the window holds; false when the write failed or the
  // progress hook asked to stop (Status tells which).
  bool Flush();
  // A stored member's block: CRC, write and progress, as for a full window.
  bool WriteBlock(const uint8_t* data, uint32_t size);

  uint32_t Written = 0;
  uint32_t Crc = Crc32Init;
  uint16_t Status = 0;
  uint32_t Size;

 private:
  bool Emit(const uint8_t* data, uint32_t size);

  int Fd;
  const std::function<bool(uint32_t, uint32_t)>* OnProgress;
  uint32_t Pos = 0;
  uint8_t Window[WindowSize];
};

}  // namespace zipio

// Decoders of the compressed methods. Each runs until the output has the
// member's size, the compressed data are used up or a table built from the
// archive is invalid (false: the data are corrupt).
bool Unshrink(zipio::BitInput& in, zipio::MemberOutput& out);
bool Unreduce(zipio::BitInput& in, zipio::MemberOutput& out, int factor);
bool Explode(zipio::BitInput& in, zipio::MemberOutput& out, uint16_t flags);
