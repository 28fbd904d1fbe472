/*
 * Carries reads, writes, commits and other file calls to the DOS layer and turns its error numbers
 * into the record manager's status through Fail. With a fault plan set, most operations first ask
 * Dead whether the simulated drive still answers. Writes and truncations then pass through
 * Remember, which stores what they replace, and end in Tick, which counts them and may set off
 * PowerLoss. A commit empties the file's Pending list, so that list holds just the changes a power
 * loss can still take back.
 */
#include "fileblock/filelayer.h"

#include <algorithm>
#include <thread>

#include "fileblock/critical.h"
#include "fileblock/status.h"
#include "platform/dos/critical.h"
#include "platform/dos/errors.h"

namespace fb {

// Null means no simulation, so every use tests the pointer first. The plan is not owned here.
FaultPlan* Faults = nullptr;

namespace {

// DOS function numbers, kept in FbDosFunction with an unexpected error.
enum : std::uint8_t {
  DosCreate = 0x3C,
  DosOpen = 0x3D,
  DosClose = 0x3E,
  DosRead = 0x3F,
  DosWrite = 0x40,
  DosDelete = 0x41,
  DosSeek = 0x42,
  DosCommit = 0x45,
};

// FileRead and FileWrite loop over parts of at most this size: 100000 bytes go as 65520 and then
// 34480.
constexpr std::int64_t MaxTransfer = 65520;

// The record manager's number for a DOS error of a call. The DOS layer's
// reads and writes tell the critical-error handler of a missing medium
// themselves; for the other calls it is told here, so that drive not ready
// is one thing whichever call meets it.
void Fail(std::uint8_t function, int dosError) {
  if (dosError == dos::deDriveNotReady && function != DosRead && function != DosWrite)
    dos::RaiseCriticalError(0, dos::deDriveNotReady, false);
  // Tested before the other cases, so a drive that is not ready wins over whatever error number
  // the call came back with.
  if (TakeDriveNotReady() || dosError == dos::deDriveNotReady) return FbFail(FbErrNotReady);
  const bool create = function == DosCreate, open = function == DosOpen;
  // A create cannot fail for want of the file itself, so both "not found" errors point to the path
  // here, while for open and delete they mean a missing file.
  if (create && (dosError == dos::dePathNotFound || dosError == dos::deFileNotFound))
    return FbFail(FbErrInvalidPath);
  if ((create || open) && dosError == dos::deTooManyOpenFiles) return FbFail(FbErrTooManyFiles);
  if ((open || function == DosDelete) &&
      (dosError == dos::deFileNotFound || dosError == dos::dePathNotFound))
    return FbFail(FbErrFileNotFound);
  if (open && dosError == dos::deInvalidAccess) return FbFail(FbErrAccessMode);
  if (!create && !open && function != DosDelete && dosError == dos::deInvalidHandle)
    return FbFail(FbErrBadHandle);
  if (function == DosWrite && dosError == dos::deHandleDiskFull) return FbFail(FbErrWrite);
  // Set for unmapped errors alone; after any other status these two still hold the values of an
  // earlier failure.
  FbDosError = static_cast<std::uint16_t>(dosError);
  FbDosFunction = function;
  FbFail(FbErrDos);
}

bool Dead(std::uint8_t function) {
  if (Faults && Faults->Crashed) {
    Fail(function, dos::deGeneralFailure);
    return true;
  }
  if (Faults && Faults->NotReady) {
    // Fail leaves reads and writes out when it raises the critical error, because the DOS layer
    // does so for them. No DOS call is made here, so it has to be raised by hand.
    if (function == DosRead || function == DosWrite)
      dos::RaiseCriticalError(0, dos::deDriveNotReady, function == DosWrite);
    Fail(function, dos::deDriveNotReady);
    return true;
  }
  return false;
}

// Puts the old bytes back, then the old length. Example: 300 bytes written at 900 into a file of
// 1000 leave 100 old bytes to rewrite, and the cut to 1000 removes the rest. It calls the DOS
// layer directly, since Dead would refuse once Crashed is set.
void Restore(const std::string& path, const FaultPlan::Undo& u) {
  int h = -1;
  if (dos::FileOpen(path, dos::OpenMode::ReadWrite, h) != dos::deOk) return;
  std::size_t done = 0;
  if (!u.Old.empty()) dos::FileWriteAt(h, u.Offset, u.Old.data(), u.Old.size(), done);
  dos::FileTruncate(h, u.OldSize);
  dos::FileClose(h);
}

// A torn write: sectors are written whole, so the first sector of the write
// lands and the later ones hold garbage; a write within one sector is lost.
constexpr std::int64_t SectorSize = 512;

void Garble(const std::string& path, const FaultPlan::Undo& u) {
  // End of the sector the write starts in. A write of 1000 bytes at 700 gives 1024: bytes 700 to
  // 1023 stay as written and the 676 from 1024 to 1699 become junk. 100 bytes at 700 end at 800,
  // within the sector, and are undone.
  const std::int64_t firstEnd = (u.Offset / SectorSize + 1) * SectorSize;
  if (u.Offset + u.Written <= firstEnd) return Restore(path, u);
  int h = -1;
  if (dos::FileOpen(path, dos::OpenMode::ReadWrite, h) != dos::deOk) return;
  std::vector<unsigned char> junk(static_cast<std::size_t>(u.Offset + u.Written - firstEnd), 0xA5);
  std::size_t done = 0;
  dos::FileWriteAt(h, firstEnd, junk.data(), junk.size(), done);
  dos::FileClose(h);
}

void PowerLoss() {
  FaultPlan& p = *Faults;
  p.Crashed = true;
  for (auto& [path, undos] : p.Pending) {
    if (undos.empty()) continue;
    if (p.Mode == FaultMode::Drop) {
      // Newest first: each entry describes the file just before its own write, so only the reverse
      // order leads back to the state of the last sync.
      for (auto it = undos.rbegin(); it != undos.rend(); ++it) Restore(path, *it);
    } else if (p.Mode == FaultMode::Garble && undos.back().Written > 0) {
      Garble(path, undos.back());
    }
  }
  p.Pending.clear();
}

// Counts a write or sync; the StopAfter-th is the last before the power loss.
void Tick() {
  // Count starts at 0 and only grows, so a StopAfter of -1 is never met. The call that reaches the
  // limit still returns true; the next one fails.
  if (Faults && ++Faults->Count == Faults->StopAfter) PowerLoss();
}

// Keeps what a write or truncation replaces, so that a simulated power loss
// can take it back.
void Remember(const File& f, std::int64_t from, std::int64_t to, std::int64_t written) {
  if (!Faults) return;
  std::int64_t size = 0;
  if (dos::FileSize(f.Handle, size) != dos::deOk) return;
  FaultPlan::Undo u{from, size, {}, written};
  // Only bytes that exist can be saved. A truncation passes INT64_MAX as its end and so saves the
  // whole tail, while a plain append saves nothing and is undone by length alone.
  const std::int64_t end = std::min<std::int64_t>(size, to);
  if (end > from) {
    u.Old.resize(static_cast<std::size_t>(end - from));
    std::size_t done = 0;
    if (dos::FileReadAt(f.Handle, from, u.Old.data(), u.Old.size(), done) != dos::deOk ||
        done != u.Old.size())
      u.Old.clear();
  }
  Faults->Pending[f.Path].push_back(std::move(u));
}

}  // namespace

bool FileCreate(File& f, bool& created) {
  created = false;
  if (Dead(DosCreate)) return false;
  int err = dos::FileCreateNew(f.Path, f.Handle);
  created = err == dos::deOk;
  // Creating first and opening second lets created tell a new file from an existing one. A failure
  // of this open is still reported as a create error.
  if (err == dos::deFileExists) err = dos::FileOpen(f.Path, dos::OpenMode::ReadWrite, f.Handle);
  if (err != dos::deOk) {
    f.Handle = -1;
    Fail(DosCreate, err);
    return false;
  }
  return true;
}

bool FileOpen(File& f) {
  if (Dead(DosOpen)) return false;
  if (int err = dos::FileOpen(f.Path, dos::OpenMode::ReadWrite, f.Handle); err != dos::deOk) {
    f.Handle = -1;
    Fail(DosOpen, err);
    return false;
  }
  return true;
}

bool FileClose(File& f) {
  if (f.Handle < 0) return true;
  const int h = f.Handle;
  // Cleared before the close, so a second call does nothing even if this one fails. Dead is not
  // asked, so handles are released after a simulated crash too.
  f.Handle = -1;
  if (int err = dos::FileClose(h); err != dos::deOk) {
    Fail(DosClose, err);
    return false;
  }
  return true;
}

bool FileDelete(const std::string& path) {
  if (Dead(DosDelete)) return false;
  if (int err = dos::DeleteFile(path); err != dos::deOk) {
    Fail(DosDelete, err);
    return false;
  }
  // Otherwise the old entries would be applied to a new file made later under the same name.
  if (Faults) Faults->Pending.erase(path);
  return true;
}

void FileDiscard(const std::string& path) {
  // Dead would set the status, which this call must leave alone, so the flags are read directly.
  if (Faults && (Faults->Crashed || Faults->NotReady)) return;
  if (dos::DeleteFile(path) == dos::deOk && Faults) Faults->Pending.erase(path);
}

std::int64_t FileLength(const std::string& path) {
  int h = -1;
  if (dos::FileOpen(path, dos::OpenMode::Read, h) != dos::deOk) return -1;
  std::int64_t size = -1;
  if (dos::FileSize(h, size) != dos::deOk) size = -1;
  dos::FileClose(h);
  return size;
}

bool FileRead(const File& f, std::int64_t offset, void* buf, std::int64_t count) {
  if (Dead(DosRead)) return false;
  if (offset < 0 || count < 0 || offset > INT32_MAX || count > INT32_MAX) {
    FbFail(FbErrRead);
    return false;
  }
  auto* p = static_cast<unsigned char*>(buf);
  while (count > 0) {
    const std::int64_t part = std::min(count, MaxTransfer);
    std::size_t got = 0;
    if (int err = dos::FileReadAt(f.Handle, offset, p, static_cast<std::size_t>(part), got);
        err != dos::deOk) {
      Fail(DosRead, err);
      return false;
    }
    // A range that runs past the end of the file shows up as a short count and is an error; the
    // buffer may then be partly filled.
    if (static_cast<std::int64_t>(got) != part) {
      FbFail(FbErrRead);
      return false;
    }
    p += part, offset += part, count -= part;
  }
  return true;
}

bool FileWrite(const File& f, std::int64_t offset, const void* buf, std::int64_t count) {
  if (Dead(DosWrite)) return false;
  if (offset < 0 || count < 0 || offset + count > INT32_MAX) {
    FbFail(FbErrWrite);
    return false;
  }
  // Numbered from 1 and tested before Remember, so a refused write changes neither the file nor
  // Pending nor Count.
  if (Faults && ++Faults->Writes == Faults->FailWrite) {
    FbFail(FbErrWrite);
    return false;
  }
  // Has to run before the first transfer, while the old bytes and length can still be read.
  Remember(f, offset, offset + count, count);
  auto* p = static_cast<const unsigned char*>(buf);
  while (count > 0) {
    const std::int64_t part = std::min(count, MaxTransfer);
    std::size_t put = 0;
    if (int err = dos::FileWriteAt(f.Handle, offset, p, static_cast<std::size_t>(part), put);
        err != dos::deOk) {
      Fail(DosWrite, err);
      return false;
    }
    // A short count without an error gets the same status as a full disk.
    if (static_cast<std::int64_t>(put) != part) {
      FbFail(FbErrWrite);
      return false;
    }
    p += part, offset += part, count -= part;
  }
  // Outside the loop: a write split into several transfers is one crash point.
  Tick();
  return true;
}

bool FileFill(const File& f, std::int64_t offset, std::int64_t count) {
  // One write per fill keeps the crash points of a change few and countable.
  static const unsigned char zeros[4096] = {};
  if (count <= static_cast<std::int64_t>(sizeof zeros)) return FileWrite(f, offset, zeros, count);
  std::vector<unsigned char> block(static_cast<std::size_t>(count), 0);
  return FileWrite(f, offset, block.data(), count);
}

bool FileTruncate(const File& f, std::int64_t size) {
  if (Dead(DosWrite)) return false;
  Remember(f, size, INT64_MAX, 0);
  if (int err = dos::FileTruncate(f.Handle, size); err != dos::deOk) {
    Fail(DosWrite, err);
    return false;
  }
  Tick();
  return true;
}

bool FileCommit(const File& f) {
  if (Dead(DosCommit)) return false;
  if (int err = dos::FileCommit(f.Handle); err != dos::deOk) {
    Fail(DosCommit, err);
    return false;
  }
  // Done before Tick, so a power loss on this very sync leaves the file's committed data in place.
  if (Faults) Faults->Pending.erase(f.Path);
  Tick();
  return true;
}

bool FileCommitBoth(const File& a, const File& b) {
  // The fault plan counts every sync one after the other.
  if (Faults) return FileCommit(a) && FileCommit(b);
  int errA = dos::deOk;
  std::thread other([&] { errA = dos::FileCommit(a.Handle); });
  const int errB = dos::FileCommit(b.Handle);
  other.join();
  // Errors are reported after the join and on the calling thread, so the status is not set from
  // two threads at once. Both commits have been tried by then, even if one failed.
  if (errA != dos::deOk) Fail(DosCommit, errA);
  if (errB != dos::deOk) Fail(DosCommit, errB);
  return errA == dos::deOk && errB == dos::deOk;
}

bool FileSize(const File& f, std::int64_t& size) {
  if (Dead(DosSeek)) return false;
  if (int err = dos::FileSize(f.Handle, size); err != dos::deOk) {
    Fail(DosSeek, err);
    return false;
  }
  return true;
}

bool FileLock(const File& f) {
  const int err = dos::FileLock(f.Handle);
  // Another holder of the lock appears as a sharing violation and has its own status; other errors
  // go through Fail.
  if (err == dos::deSharingViolation)
    FbFail(FbErrLockFailed);
  else if (err != dos::deOk)
    Fail(DosOpen, err);
  return err == dos::deOk;
}

bool FileIdentify(const File& f, dos::FileId& id) {
  if (int err = dos::GetFileId(f.Handle, id); err != dos::deOk) {
    Fail(DosOpen, err);
    return false;
  }
  return true;
}

bool DirCommit(const std::string& path) {
  if (Dead(DosCommit)) return false;
  // A folder that cannot be committed through leaves nothing to wait for.
  dos::CommitDirEntry(path);
  return true;
}

}  // namespace fb
