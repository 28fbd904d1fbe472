/*
 * Carries stream operations to DOS file calls, directly in TDosStream and through a write buffer
 * in TBufStream. Read and Write of the base class check Status and then reach DoRead and DoWrite
 * here; the other operations check it themselves. The buffered class sends pending bytes to the
 * file before it reads, seeks, measures or truncates, so that file position and size count them.
 */
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/stream/stream.h"

namespace tv {

TDosStream::TDosStream(std::string_view dosPath, int mode) {
  int err;
  switch (mode) {
    case stCreate: err = dos::FileCreate(dosPath, 0, handle_); break;
    case stOpenRead: err = dos::FileOpen(dosPath, dos::OpenMode::Read, handle_); break;
    case stOpenWrite: err = dos::FileOpen(dosPath, dos::OpenMode::Write, handle_); break;
    case stOpen: err = dos::FileOpen(dosPath, dos::OpenMode::ReadWrite, handle_); break;
    default: err = dos::deInvalidFunction; break;
  }
  if (err != 0) {
    // The destructor closes any handle that is not negative, so a failed open must leave -1 here.
    handle_ = -1;
    Error(stInitError, err);
  }
}

TDosStream::~TDosStream() {
  if (handle_ >= 0) dos::FileClose(handle_);
}

int64_t TDosStream::GetPos() {
  int64_t pos = -1;
  if (Status != stOk || dos::FileSeek(handle_, 0, 1, pos) != 0) return -1;
  return pos;
}

int64_t TDosStream::GetSize() {
  int64_t size = -1;
  if (Status != stOk || dos::FileSize(handle_, size) != 0) return -1;
  return size;
}

void TDosStream::Seek(int64_t pos) {
  int64_t got;
  if (Status == stOk && dos::FileSeek(handle_, pos, 0, got) != 0) Error(stError, 0);
}

void TDosStream::Truncate() {
  int64_t pos = GetPos();
  if (Status == stOk && dos::FileTruncate(handle_, pos) != 0) Error(stError, 0);
}

void TDosStream::Flush() {
  if (Status == stOk && dos::FileFlush(handle_) != 0) Error(stError, 0);
}

std::size_t TDosStream::DoRead(void* buffer, std::size_t count) {
  std::size_t total = 0;
  // One call may deliver less than asked, so reading goes on until a call fails or yields nothing;
  // TStream::Read turns the shortfall into zeros and stReadError.
  while (total < count) {
    std::size_t done = 0;
    if (dos::FileRead(handle_, static_cast<uint8_t*>(buffer) + total, count - total, done) != 0 ||
        done == 0)
      break;
    total += done;
  }
  return total;
}

bool TDosStream::DoWrite(const void* buffer, std::size_t count) {
  std::size_t done = 0;
  return dos::FileWrite(handle_, buffer, count, done) == 0 && done == count;
}

// --- buffered: writes collect in the buffer; any other operation flushes it ---

TBufStream::TBufStream(std::string_view dosPath, int mode, std::size_t bufSize)
    : TDosStream(dosPath, mode), cap_(std::max<std::size_t>(bufSize, 1)) {
  buf_.reserve(cap_);
}

// Runs before the base destructor closes the handle, so pending bytes can still be written.
TBufStream::~TBufStream() { FlushBuffer(); }

bool TBufStream::FlushBuffer() {
  if (buf_.empty()) return true;
  bool ok = Status == stOk && TDosStream::DoWrite(buf_.data(), buf_.size());
  // Cleared on failure too: the bytes are dropped, and the error shows up at the operation that
  // forced the flush, not at the Write that queued them.
  buf_.clear();
  if (!ok) Error(stWriteError, 0);
  return ok;
}

int64_t TBufStream::GetPos() {
  FlushBuffer();
  return TDosStream::GetPos();
}

int64_t TBufStream::GetSize() {
  FlushBuffer();
  return TDosStream::GetSize();
}

void TBufStream::Seek(int64_t pos) {
  FlushBuffer();
  TDosStream::Seek(pos);
}

void TBufStream::Truncate() {
  FlushBuffer();
  TDosStream::Truncate();
}

void TBufStream::Flush() {
  if (FlushBuffer()) TDosStream::Flush();
}

std::size_t TBufStream::DoRead(void* buffer, std::size_t count) {
  if (!FlushBuffer()) return 0;
  return TDosStream::DoRead(buffer, count);
}

bool TBufStream::DoWrite(const void* buffer, std::size_t count) {
  // With a capacity of 1024 and 1000 bytes pending, a write of 100 flushes first and is then
  // buffered. A write of 2000 flushes and goes straight to the file, so the bytes keep their
  // order.
  if (buf_.size() + count > cap_ && !FlushBuffer()) return false;
  if (count >= cap_) return TDosStream::DoWrite(buffer, count);
  const auto* p = static_cast<const uint8_t*>(buffer);
  buf_.insert(buf_.end(), p, p + count);
  return true;
}

}  // namespace tv
