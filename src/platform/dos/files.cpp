/*
 * Carries out DOS file calls on the host file system. A DOS path first goes through Resolve, or
 * through ResolveNew when its last name is to be created, and the host call's errno then becomes a
 * DOS error code. Opening a file records its drive under the handle number, so that a later read
 * or write that fails on the medium can tell the critical-error handler which drive is concerned;
 * FileClose wipes the record. Directory searches go through ScanDir, and FindFiles keeps a
 * snapshot of its results.
 */
#include "platform/dos/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/base/ascii.h"
#include "platform/base/dostime.h"
#include "platform/dos/critical.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"

namespace dos {

namespace {

constexpr int kRetries = 3;

// The drive of each open handle, for the critical-error handler.
char gHandleDrive[1024];
// The letter is taken from the expanded path at open time, so a later change of the current drive
// does not alter it. Handles of 1024 and above are not recorded, and DriveOfHandle answers 0 for
// them.
void Remember(int handle, std::string_view dosPath) {
  if (handle >= 0 && handle < 1024) gHandleDrive[handle] = FExpand(dosPath)[0];
}
char DriveOfHandle(int handle) { return handle >= 0 && handle < 1024 ? gHandleDrive[handle] : 0; }

// ENOENT means "file not found" only when the folder holding it exists.
int MissingError(const std::string& host) {
  std::size_t cut = host.rfind('/');
  std::string parent = cut == 0 ? "/" : host.substr(0, cut);
  struct stat st {};
  if (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return dePathNotFound;
  return deFileNotFound;
}

int ErrorFor(int err, const std::string& host) {
  if (err == ENOENT) return MissingError(host);
  return DosErrorFromErrno(err);
}

// The host path of a DOS path: deOk, 3 (no such drive, or one without a
// file system here) or 21 (the drive's folder is missing: not ready).
int Resolve(std::string_view dosPath, std::string& host) {
  if (dosPath.empty()) return dePathNotFound;
  auto h = ToHost(dosPath);
  if (!h) return dePathNotFound;
  // Tested after ToHost, so an unmapped letter gives 3 and a mapped one whose folder is gone gives
  // 21. The host path is stored just on success.
  if (!DriveReady(FExpand(dosPath)[0])) return deDriveNotReady;
  host = *h;
  return deOk;
}

// Resolve and stat a path that must exist: deOk, or DOS's reason why not.
int StatPath(std::string_view dosPath, std::string& host, struct stat& st) {
  if (int err = Resolve(dosPath, host)) return err;
  if (::stat(host.c_str(), &st) != 0) return ErrorFor(errno, host);
  return deOk;
}

// A name the system creates must be a name DOS could hold: no wildcards, no
// control characters, none of the characters DOS reserves.
bool ValidNewName(std::string_view dosPath) {
  std::string name = NameOf(FExpandKeepCase(dosPath));
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::strchr("*?\"<>|+,;=[]", c)) return false;
  }
  return true;
}

// Resolve for a path whose last name is about to be created.
bool ResolveNew(std::string_view dosPath, std::string& host, int& err) {
  if (!ValidNewName(dosPath)) {
    err = dePathNotFound;
    return false;
  }
  err = Resolve(dosPath, host);
  return err == deOk;
}

char DriveOf(std::string_view dosPath) {
  if (dosPath.size() >= 2 && dosPath[1] == ':') return base::UpCase(dosPath[0]);
  return CurrentDrive();
}

// Opens a regular file only: a folder, FIFO or device is "access denied".
int OpenRegular(const std::string& host, int flags, mode_t mode, int& handle) {
  // O_NONBLOCK keeps the open from waiting for the other end of a FIFO, O_NOCTTY keeps a terminal
  // from becoming the controlling one, and O_CLOEXEC keeps the handle out of programs started
  // later. Non-blocking mode is taken off again once the file has proved to be a regular one.
  int fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
  if (fd < 0) return ErrorFor(errno, host);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return deAccessDenied;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  handle = fd;
  return deOk;
}

uint8_t AttrOf(const std::string& name, const struct stat& st) {
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode))
    a |= faDirectory;
  else
    a |= faArchive;
  if (!(st.st_mode & S_IWUSR)) a |= faReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= faHidden;
  return a;
}

// The 11-character form of a name or pattern ("*" fills its field with '?').
std::string FcbForm(std::string_view s) {
  std::string out(11, ' ');
  std::size_t dot = s.find('.');
  std::string_view base = s.substr(0, dot),
                   ext = dot == std::string_view::npos ? "" : s.substr(dot + 1);
  auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        for (std::size_t k = i; k < width; ++k) out[at + k] = '?';
        return;
      }
      out[at + i] = base::UpCase(part[i]);
    }
  };
  fill(base, 0, 8);
  fill(ext, 8, 3);
  return out;
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  // The two folder entries have no usable 8 + 3 form, since their dots would be taken as the
  // separator, so they are compared as text.
  if (name == "." || name == "..") return pattern == "*.*" || pattern == "*" || pattern == name;
  if (pattern == "*.*") return true;  // every field '?': the common case, without the forms
  std::string n = FcbForm(name), p = FcbForm(pattern);
  // A '?' also accepts a blank, which lets "A?.TXT" match "A.TXT", while "*" leaves the extension
  // blank and so refuses "A.TXT".
  for (int i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

std::string WildcardName(std::string_view name, std::string_view pattern) {
  // Position by position in the 8 + 3 form: '?' (and what '*' fills) takes
  // the name's character there, anything else is the pattern's own.
  std::string n = FcbForm(name), p = FcbForm(pattern), out(11, ' ');
  for (int i = 0; i < 11; ++i) out[i] = p[i] == '?' ? n[i] : p[i];
  auto part = [&](int at, int width) {
    return std::string(base::TrimRight(std::string_view(out).substr(at, width), " "));
  };
  std::string base = part(0, 8), ext = part(8, 3);
  return ext.empty() ? base : base + "." + ext;
}

int FileOpen(std::string_view dosPath, OpenMode mode, int& handle) {
  std::string host;
  if (int err = Resolve(dosPath, host)) return err;
  int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  int err = OpenRegular(host, flags, 0, handle);
  if (err == deOk) Remember(handle, dosPath);
  return err;
}

int FileCreate(std::string_view dosPath, uint8_t attr, int& handle) {
  std::string host;
  int err = 0;
  if (!ResolveNew(dosPath, host, err)) return err;
  err = OpenRegular(host, O_RDWR | O_CREAT | O_TRUNC, 0666, handle);
  if (err == deOk) Remember(handle, dosPath);
  // The mode changes after the open, so the handle just returned can still write to the file it
  // has made read-only for later opens.
  if (err == deOk && (attr & faReadOnly)) ::fchmod(handle, 0444);
  return err;
}

int FileCreateNew(std::string_view dosPath, int& handle) {
  std::string host;
  int err = 0;
  if (!ResolveNew(dosPath, host, err)) return err;
  err = OpenRegular(host, O_RDWR | O_CREAT | O_EXCL, 0666, handle);
  if (err == deOk) Remember(handle, dosPath);
  return err;
}

int FileRead(int handle, void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  for (int attempt = 0;; ++attempt) {
    ssize_t n = ::read(handle, buffer, count);
    if (n >= 0) {
      done = static_cast<std::size_t>(n);
      return deOk;
    }
    if (errno == EINTR) continue;
    int err = DosErrorFromErrno(errno);
    if ((errno == EIO || errno == ENOMEDIUM) && attempt < kRetries &&
        RaiseCriticalError(DriveOfHandle(handle), err, false) == CriticalAction::Retry)
      continue;
    return errno == EIO ? deReadFault : err;
  }
}

int FileWrite(int handle, const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  // Short writes are continued from where they stopped, so success means that all count bytes went
  // out. Progress does not reset the attempt count, which bounds the retries for the whole call;
  // on an error, done tells how much was written.
  for (int attempt = 0; done < count;) {
    ssize_t n = ::write(handle, p + done, count - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) return deHandleDiskFull;
    int err = DosErrorFromErrno(errno);
    if ((errno == EIO || errno == ENOMEDIUM) && attempt++ < kRetries &&
        RaiseCriticalError(DriveOfHandle(handle), err, true) == CriticalAction::Retry)
      continue;
    return errno == EIO ? deWriteFault : err;
  }
  return deOk;
}

int FileSeek(int handle, int64_t offset, int whence, int64_t& position) {
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : -1;
  if (w < 0) return deInvalidFunction;
  off_t r = ::lseek(handle, static_cast<off_t>(offset), w);
  if (r < 0) return DosErrorFromErrno(errno);
  position = r;
  return deOk;
}

int FileClose(int handle) {
  // The host reuses handle numbers, so the drive is forgotten before the number is given up;
  // otherwise a handle opened elsewhere under that number would be charged to this drive.
  if (handle >= 0 && handle < 1024) gHandleDrive[handle] = 0;
  return ::close(handle) == 0 ? deOk : DosErrorFromErrno(errno);
}
int FileFlush(int handle) { return ::fsync(handle) == 0 ? deOk : DosErrorFromErrno(errno); }

int FileSize(int handle, int64_t& size) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return DosErrorFromErrno(errno);
  size = st.st_size;
  return deOk;
}

int FileTruncate(int handle, int64_t size) {
  return ::ftruncate(handle, static_cast<off_t>(size)) == 0 ? deOk : DosErrorFromErrno(errno);
}

namespace {

// A positioned transfer of the whole count, tried again when the
// critical-error handler asks for it; done < count only at the end of the
// file (reading) or on a full disk (writing).
template <typename Call>
int TransferAt(int handle, bool writing, std::size_t count, std::size_t& done, Call call) {
  done = 0;
  // Example: asked for 8192 bytes where 5000 remain, the first call moves 5000, the second returns
  // 0, and a read ends with deOk and done at 5000. The call is given the bytes done so far and
  // must add them to its own buffer and offset.
  for (int attempt = 0; done < count;) {
    ssize_t n = call(done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return writing ? deHandleDiskFull : deOk;
    if (errno == EINTR) continue;
    const int fault = writing ? deWriteFault : deReadFault;
    int err = errno == EIO ? fault : DosErrorFromErrno(errno);
    if ((errno == EIO || errno == ENOMEDIUM) && attempt++ < kRetries &&
        RaiseCriticalError(DriveOfHandle(handle), err, writing) == CriticalAction::Retry)
      continue;
    return err;
  }
  return deOk;
}

}  // namespace

int FileReadAt(int handle, int64_t offset, void* buffer, std::size_t count, std::size_t& done) {
  auto* p = static_cast<uint8_t*>(buffer);
  return TransferAt(handle, false, count, done, [&](std::size_t at) {
    return ::pread(handle, p + at, count - at,
                   static_cast<off_t>(offset + static_cast<int64_t>(at)));
  });
}

int FileWriteAt(int handle, int64_t offset, const void* buffer, std::size_t count,
                std::size_t& done) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  return TransferAt(handle, true, count, done, [&](std::size_t at) {
    return ::pwrite(handle, p + at, count - at,
                    static_cast<off_t>(offset + static_cast<int64_t>(at)));
  });
}

int FileCommit(int handle) { return ::fdatasync(handle) == 0 ? deOk : DosErrorFromErrno(errno); }

int FileLock(int handle) {
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, the same value as EAGAIN on Linux,
  // which the table turns into deSharingViolation. A second handle opened on the file in this
  // process is refused the lock as well.
  return ::flock(handle, LOCK_EX | LOCK_NB) == 0 ? deOk : DosErrorFromErrno(errno);
}

int GetFileId(int handle, FileId& id) {
  struct stat st {};
  if (::fstat(handle, &st) != 0) return DosErrorFromErrno(errno);
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return deOk;
}

int CommitDirEntry(std::string_view dosPath) {
  std::string host;
  if (int err = Resolve(dosPath, host)) return err;
  std::size_t cut = host.rfind('/');
  std::string dir = cut == std::string::npos ? "." : cut == 0 ? "/" : host.substr(0, cut);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return ErrorFor(errno, dir);
  // Syncing a file need not store the name that leads to it, so the folder itself is opened and
  // synced.
  int err = ::fsync(fd) == 0 ? deOk : DosErrorFromErrno(errno);
  ::close(fd);
  return err;
}

int DeleteFile(std::string_view dosPath) {
  std::string host;
  if (int err = Resolve(dosPath, host)) return err;
  struct stat st {};
  // lstat looks at a link itself, so deleting a link removes the link and leaves its target, even
  // when the target is a folder or read-only.
  if (::lstat(host.c_str(), &st) != 0) return ErrorFor(errno, host);
  if (S_ISDIR(st.st_mode)) return deAccessDenied;
  // The host lets a read-only file be unlinked when its folder is writable, so the refusal has to
  // be made here.
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
    return deAccessDenied;  // read-only, as on DOS
  return ::unlink(host.c_str()) == 0 ? deOk : ErrorFor(errno, host);
}

int RenameFile(std::string_view from, std::string_view to) {
  std::string a, b;
  int err = 0;
  if (int e = Resolve(from, a)) return e;
  if (!ResolveNew(to, b, err)) return err;
  // Two letters may stand for folders on one host file system, where rename would succeed, so the
  // letters themselves are compared.
  if (DriveOf(FExpand(from)) != DriveOf(FExpand(to))) return deNotSameDevice;
  struct stat st {};
  if (::lstat(a.c_str(), &st) != 0) return ErrorFor(errno, a);
  // rename would silently replace an existing target, so it is looked for first. The same host
  // path on both sides is let through, and renaming a path to itself changes nothing.
  if (::lstat(b.c_str(), &st) == 0 && a != b) return deAccessDenied;
  return ::rename(a.c_str(), b.c_str()) == 0 ? deOk : ErrorFor(errno, a);
}

int ReplaceFile(std::string_view from, std::string_view to) {
  std::string a, b;
  int err = 0;
  if (int e = Resolve(from, a)) return e;
  if (!ResolveNew(to, b, err)) return err;
  // rename replaces the target in one step, so a program opening the name gets the old file or the
  // new one. Both paths must lie on one host file system, else the result is deNotSameDevice.
  return ::rename(a.c_str(), b.c_str()) == 0 ? deOk : ErrorFor(errno, a);
}

int MkDir(std::string_view dosPath) {
  std::string host;
  int err = 0;
  if (!ResolveNew(dosPath, host, err)) return err;
  if (::mkdir(host.c_str(), 0777) == 0) return deOk;
  if (errno == EEXIST) return deAccessDenied;
  return errno == ENOENT ? dePathNotFound : DosErrorFromErrno(errno);
}

int RmDir(std::string_view dosPath) {
  std::string full = FExpand(dosPath);
  // A folder that is the current directory of some mapped drive, not just of the current one, is
  // refused; the host could remove it and leave that drive pointing at nothing.
  for (char d : MappedDrives())
    if (CurrentDir(d) == full) return deCurrentDirectory;
  std::string host;
  if (int err = Resolve(dosPath, host)) return err;
  if (::rmdir(host.c_str()) == 0) return deOk;
  return errno == ENOENT || errno == ENOTDIR ? dePathNotFound : DosErrorFromErrno(errno);
}

int GetFAttr(std::string_view dosPath, uint8_t& attr) {
  std::string host;
  struct stat st {};
  if (int err = StatPath(dosPath, host, st); err != deOk) return err;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return deFileNotFound;
  std::size_t cut = host.rfind('/');
  attr = AttrOf(host.substr(cut + 1), st);
  return deOk;
}

int SetFAttr(std::string_view dosPath, uint8_t attr) {
  std::string host;
  struct stat st {};
  if (int err = StatPath(dosPath, host, st); err != deOk) return err;
  if (S_ISDIR(st.st_mode)) return deOk;
  // Setting read-only takes write permission from everybody, while clearing it gives the
  // permission back to the owner alone: 0664 becomes 0444 and then 0644.
  mode_t mode = st.st_mode & 07777;
  if (attr & faReadOnly)
    mode &= ~static_cast<mode_t>(0222);
  else
    mode |= S_IWUSR;
  return ::chmod(host.c_str(), mode) == 0 ? deOk : DosErrorFromErrno(errno);
}

int GetFTime(std::string_view dosPath, uint32_t& packed) {
  std::string host;
  struct stat st {};
  if (int err = StatPath(dosPath, host, st); err != deOk) return err;
  packed = base::PackDosTime(st.st_mtime);
  return deOk;
}

int SetFTime(std::string_view dosPath, uint32_t packed) {
  std::string host;
  if (int err = Resolve(dosPath, host)) return err;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(base::UnpackDosTime(packed));
  times[1].tv_nsec = 0;
  return ::utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 ? deOk : ErrorFor(errno, host);
}

int ScanDir(std::string_view pattern, uint8_t attr,
            const std::function<bool(const SearchRec&)>& visit) {
  std::string full = FExpandKeepCase(pattern);
  std::string dir = DirOf(full), mask = NameOf(full);
  if (mask.empty()) mask = "*.*";
  std::string hostDir;
  if (int err = Resolve(dir, hostDir)) return err;
  int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    // errno is saved before close can change it. Once fdopendir succeeds the descriptor belongs to
    // d, and closedir below releases it.
    int err = errno;
    if (fd >= 0) ::close(fd);
    return err == ENOENT || err == ENOTDIR ? dePathNotFound : DosErrorFromErrno(err);
  }
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d))
    if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.emplace_back(e->d_name);
  // readdir gives no fixed order. Sorting makes the search order repeatable, and it comes before
  // AssignDosNames because the two lists are later read by the same index.
  std::sort(names.begin(), names.end());
  std::vector<std::string> dosNames = AssignDosNames(names);

  bool found = false, goOn = true;
  SearchRec r;
  auto consider = [&](const std::string& hostName, const std::string& dosName,
                      const struct stat& st) {
    uint8_t a = AttrOf(hostName, st);
    // An entry is skipped when it has a hidden, system or directory bit that the caller did not
    // ask for: a hidden file has 0x22, and with attr 0x10 the 0x02 is left over. Read-only and
    // archive bits do not hide an entry.
    if ((a & (faHidden | faSysFile | faDirectory)) & ~attr) return;
    // A name without wildcards finds its file by the host name too: a
    // long name, as the listings show it beside the alias.
    if (!MatchesPattern(dosName, mask) &&
        (mask.find_first_of("*?") != std::string::npos || !base::EqualNoCase(hostName, mask)))
      return;
    r.Attr = a;
    r.Time = base::PackDosTime(st.st_mtime);
    r.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
    r.Name = dosName;
    r.HostName = hostName;
    found = true;
    goOn = visit(r);
  };
  bool isRoot = dir.size() == 3 && dir[1] == ':';
  if (!isRoot) {
    struct stat st {};
    if (::fstat(::dirfd(d), &st) == 0) {
      consider(".", ".", st);
      if (goOn) consider("..", "..", st);
    }
  }
  for (std::size_t i = 0; goOn && i < names.size(); ++i) {
    struct stat st {};
    if (::fstatat(::dirfd(d), names[i].c_str(), &st, 0) != 0) continue;  // dangling link
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;          // FIFOs, sockets, devices
    consider(names[i], dosNames[i], st);
  }
  ::closedir(d);
  return found ? deOk : deNoMoreFiles;
}

int FindFiles::First(std::string_view pattern, uint8_t attr, SearchRec& rec) {
  entries_.clear();
  next_ = 0;
  // The whole directory is read at once, so files the caller creates or deletes between calls of
  // Next do not disturb the search.
  int err = ScanDir(pattern, attr, [this](const SearchRec& r) {
    entries_.push_back(r);
    return true;
  });
  // deNoMoreFiles is no reason to stop: the list is then empty and Next returns that same code.
  if (err != deOk && err != deNoMoreFiles) return err;
  return Next(rec);
}

int FindFiles::Next(SearchRec& rec) {
  if (next_ >= entries_.size()) return deNoMoreFiles;
  rec = entries_[next_++];
  return deOk;
}

}  // namespace dos
