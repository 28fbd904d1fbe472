#include "fileblock/filelayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <thread>

#include "fileblock/critical.h"
#include "fileblock/status.h"
#include "platform/dos/errors.h"

FbFaultPlan* FbFaults = nullptr;

namespace {

// DOS function numbers, kept in FbDosFunction with an unexpected error.
enum : std::uint8_t {
  DosCreate = 0x3C, DosOpen = 0x3D, DosClose = 0x3E, DosRead = 0x3F,
  DosWrite = 0x40, DosDelete = 0x41, DosSeek = 0x42, DosCommit = 0x45,
};

constexpr std::int64_t MaxTransfer = 65520;

std::uint16_t DosErrorOf(int err) {
  switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EROFS: return 5;
    case EBADF: return 6;
    case EINVAL: return 12;
    default: return 31;  // general failure
  }
}

// A medium that is gone or a failing transfer is a critical error: the
// handler hears of it first (the record manager's own marks drive not ready).
dos::CriticalAction RaiseCritical(int err, bool writing) {
  return dos::RaiseCriticalError(0, err == ENOMEDIUM ? dos::deDriveNotReady : writing ? dos::deWriteFault
                                                                                      : dos::deReadFault,
                                 writing);
}

// Whether a failed transfer is to be tried again: the handler asked for it,
// at most MaxRetries times.
constexpr int MaxRetries = 3;
bool Retry(int err, bool writing, int& attempt) {
  if (err != ENOMEDIUM && err != EIO) return false;
  return RaiseCritical(err, writing) == dos::CriticalAction::Retry && ++attempt <= MaxRetries;
}

void Fail(std::uint8_t function, int err) {
  if (err == ENOMEDIUM && function != DosRead && function != DosWrite) RaiseCritical(err, false);
  // Drive not ready as the handler saw it, or as the system reports it.
  if (FbTakeDriveNotReady() || err == ENOMEDIUM) return FbFail(FbErrNotReady);
  const std::uint16_t dos = DosErrorOf(err);
  if (function == DosCreate && dos == 3) return FbFail(FbErrInvalidPath);
  if ((function == DosCreate || function == DosOpen) && dos == 4) return FbFail(FbErrTooManyFiles);
  if ((function == DosOpen || function == DosDelete) && (dos == 2 || dos == 3))
    return FbFail(FbErrFileNotFound);
  if (function == DosCreate && dos == 2) return FbFail(FbErrInvalidPath);
  if (function == DosOpen && dos == 12) return FbFail(FbErrAccessMode);
  if (function != DosCreate && function != DosOpen && function != DosDelete && dos == 6)
    return FbFail(FbErrBadHandle);
  FbDosError = dos;
  FbDosFunction = function;
  FbFail(FbErrDos);
}

bool Dead(std::uint8_t function) {
  if (FbFaults && FbFaults->Crashed) {
    Fail(function, EIO);
    return true;
  }
  if (FbFaults && FbFaults->NotReady) {
    if (function == DosRead || function == DosWrite) RaiseCritical(ENOMEDIUM, function == DosWrite);
    Fail(function, ENOMEDIUM);
    return true;
  }
  return false;
}

void Restore(const std::string& path, const FbFaultPlan::Undo& u) {
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return;
  if (!u.Old.empty()) (void)!::pwrite(fd, u.Old.data(), u.Old.size(), u.Offset);
  (void)!::ftruncate(fd, u.OldSize);
  ::close(fd);
}

// A torn write: sectors are written whole, so the first sector of the write
// lands and the later ones hold garbage; a write within one sector is lost.
constexpr std::int64_t SectorSize = 512;

void Garble(const std::string& path, const FbFaultPlan::Undo& u) {
  const std::int64_t firstEnd = (u.Offset / SectorSize + 1) * SectorSize;
  if (u.Offset + u.Written <= firstEnd) return Restore(path, u);
  int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return;
  std::vector<unsigned char> junk(static_cast<std::size_t>(u.Offset + u.Written - firstEnd), 0xA5);
  (void)!::pwrite(fd, junk.data(), junk.size(), firstEnd);
  ::close(fd);
}

void PowerLoss() {
  FbFaultPlan& p = *FbFaults;
  p.Crashed = true;
  for (auto& [path, undos] : p.Pending) {
    if (undos.empty()) continue;
    if (p.Mode == FaultMode::Drop) {
      for (auto it = undos.rbegin(); it != undos.rend(); ++it) Restore(path, *it);
    } else if (p.Mode == FaultMode::Garble && undos.back().Written > 0) {
      Garble(path, undos.back());
    }
  }
  p.Pending.clear();
}

// Counts a write or sync; the StopAfter-th is the last before the power loss.
void Tick() {
  if (FbFaults && ++FbFaults->Count == FbFaults->StopAfter) PowerLoss();
}

// Keeps what a write or truncation replaces, so that a simulated power loss
// can take it back.
void Remember(const FbFile& f, std::int64_t from, std::int64_t to, std::int64_t written) {
  if (!FbFaults) return;
  struct stat st {};
  if (::fstat(f.Handle, &st) != 0) return;
  FbFaultPlan::Undo u{from, st.st_size, {}, written};
  const std::int64_t end = std::min<std::int64_t>(st.st_size, to);
  if (end > from) {
    u.Old.resize(static_cast<std::size_t>(end - from));
    if (::pread(f.Handle, u.Old.data(), u.Old.size(), from) != static_cast<ssize_t>(u.Old.size()))
      u.Old.clear();
  }
  FbFaults->Pending[f.Path].push_back(std::move(u));
}

bool OpenWith(FbFile& f, int flags, std::uint8_t function) {
  if (Dead(function)) return false;
  int fd = ::open(f.Path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    Fail(function, errno);
    return false;
  }
  f.Handle = fd;
  return true;
}

}  // namespace

bool FileCreate(FbFile& f) { return OpenWith(f, O_RDWR | O_CREAT, DosCreate); }

bool FileOpen(FbFile& f) { return OpenWith(f, O_RDWR, DosOpen); }

bool FileClose(FbFile& f) {
  if (f.Handle < 0) return true;
  int fd = f.Handle;
  f.Handle = -1;
  if (::close(fd) != 0) {
    Fail(DosClose, errno);
    return false;
  }
  return true;
}

bool FileDelete(const std::string& path) {
  if (Dead(DosDelete)) return false;
  if (::unlink(path.c_str()) != 0) {
    Fail(DosDelete, errno);
    return false;
  }
  if (FbFaults) FbFaults->Pending.erase(path);
  return true;
}

bool FileRead(const FbFile& f, std::int64_t offset, void* buf, std::int64_t count) {
  if (Dead(DosRead)) return false;
  if (offset < 0 || count < 0 || offset > INT32_MAX || count > INT32_MAX) {
    FbFail(FbErrRead);
    return false;
  }
  auto* p = static_cast<unsigned char*>(buf);
  int attempt = 0;
  while (count > 0) {
    const std::int64_t part = std::min(count, MaxTransfer);
    ssize_t got = ::pread(f.Handle, p, part, offset);
    if (got < 0) {
      if (errno == EINTR || Retry(errno, false, attempt)) continue;
      Fail(DosRead, errno);
      return false;
    }
    if (got != part) {
      FbFail(FbErrRead);
      return false;
    }
    p += part, offset += part, count -= part;
  }
  return true;
}

bool FileWrite(const FbFile& f, std::int64_t offset, const void* buf, std::int64_t count) {
  if (Dead(DosWrite)) return false;
  if (offset < 0 || count < 0 || offset + count > INT32_MAX) {
    FbFail(FbErrWrite);
    return false;
  }
  if (FbFaults && ++FbFaults->Writes == FbFaults->FailWrite) {
    FbFail(FbErrWrite);
    return false;
  }
  Remember(f, offset, offset + count, count);
  auto* p = static_cast<const unsigned char*>(buf);
  std::int64_t at = offset, left = count;
  int attempt = 0;
  while (left > 0) {
    const std::int64_t part = std::min(left, MaxTransfer);
    ssize_t put = ::pwrite(f.Handle, p, part, at);
    if (put < 0) {
      if (errno == EINTR || Retry(errno, true, attempt)) continue;
      if (errno == ENOSPC || errno == EFBIG) FbFail(FbErrWrite); else Fail(DosWrite, errno);
      return false;
    }
    if (put != part) {
      FbFail(FbErrWrite);
      return false;
    }
    p += part, at += part, left -= part;
  }
  Tick();
  return true;
}

bool FileFill(const FbFile& f, std::int64_t offset, std::int64_t count) {
  // One write per fill keeps the crash points of a change few and countable.
  static const unsigned char zeros[4096] = {};
  if (count <= static_cast<std::int64_t>(sizeof zeros)) return FileWrite(f, offset, zeros, count);
  std::vector<unsigned char> block(static_cast<std::size_t>(count), 0);
  return FileWrite(f, offset, block.data(), count);
}

bool FileTruncate(const FbFile& f, std::int64_t size) {
  if (Dead(DosWrite)) return false;
  Remember(f, size, INT64_MAX, 0);
  if (::ftruncate(f.Handle, size) != 0) {
    Fail(DosWrite, errno);
    return false;
  }
  Tick();
  return true;
}

bool FileCommit(const FbFile& f) {
  if (Dead(DosCommit)) return false;
  if (::fdatasync(f.Handle) != 0) {
    Fail(DosCommit, errno);
    return false;
  }
  if (FbFaults) FbFaults->Pending.erase(f.Path);
  Tick();
  return true;
}

bool FileCommitBoth(const FbFile& a, const FbFile& b) {
  // The fault plan counts every sync one after the other.
  if (FbFaults) return FileCommit(a) && FileCommit(b);
  int errA = 0;
  std::thread other([&] { errA = ::fdatasync(a.Handle) == 0 ? 0 : errno; });
  const int errB = ::fdatasync(b.Handle) == 0 ? 0 : errno;
  other.join();
  if (errA) Fail(DosCommit, errA);
  if (errB) Fail(DosCommit, errB);
  return !errA && !errB;
}

bool FileSize(const FbFile& f, std::int64_t& size) {
  if (Dead(DosSeek)) return false;
  struct stat st {};
  if (::fstat(f.Handle, &st) != 0) {
    Fail(DosSeek, errno);
    return false;
  }
  size = st.st_size;
  return true;
}

bool FileLock(const FbFile& f) {
  if (::flock(f.Handle, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK || errno == EAGAIN) FbFail(FbErrLockFailed); else Fail(DosOpen, errno);
    return false;
  }
  return true;
}

bool DirCommit(const std::string& path) {
  if (Dead(DosCommit)) return false;
  std::string dir = ".";
  if (auto slash = path.rfind('/'); slash != std::string::npos) dir = slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to commit through
  ::fsync(fd);
  ::close(fd);
  return true;
}
