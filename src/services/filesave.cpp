#include "services/filesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"

namespace {

int WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return 0;
}

// The old file's permission bits; a new file gets what creat() would give.
mode_t ModeFor(const std::string& hostPath) {
  struct stat old {};
  if (::stat(hostPath.c_str(), &old) == 0) return old.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a symbolic link (or a chain of them) leads to; the path itself
// when it is none or leads nowhere yet.
std::string Target(const std::string& hostPath) {
  struct stat st {};
  if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return hostPath;
  char resolved[PATH_MAX];
  if (::realpath(hostPath.c_str(), resolved)) return resolved;
  return hostPath;
}

int CopyFile(const std::string& from, const std::string& to, mode_t mode) {
  int in = ::open(from.c_str(), O_RDONLY);
  if (in < 0) return errno;
  int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (out < 0) {
    int err = errno;
    ::close(in);
    return err;
  }
  std::vector<char> chunk(1 << 16);
  int err = 0;
  for (;;) {
    ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if ((err = WriteAll(out, chunk.data(), static_cast<std::size_t>(n))) != 0) break;
  }
  if (::close(out) != 0 && !err) err = errno;
  ::close(in);
  return err;
}

// Keeps the old file under the backup name beside it.
int KeepBackup(const std::string& hostPath, const std::string& dir, const std::string& name) {
  struct stat old {};
  if (::stat(hostPath.c_str(), &old) != 0) return 0;  // a new file has nothing to keep
  std::string backup = dir == "/" ? "/" + name : dir + "/" + name;
  if (backup == hostPath) return 0;
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return errno;
  if (::link(hostPath.c_str(), backup.c_str()) == 0) return 0;
  return CopyFile(hostPath, backup, old.st_mode & 07777);
}

}  // namespace

int SaveWholeFile(const std::string& dosPath, const void* data, std::size_t size,
                  const std::string& backupName) {
  std::optional<std::string> host = dos::ToHost(dosPath);
  if (!host) return dos::dePathNotFound;  // the drive has no folder behind it
  host = Target(*host);
  std::string::size_type slash = host->rfind('/');
  std::string dir = slash == 0 ? "/" : host->substr(0, slash);
  std::string temp = host->substr(0, slash + 1) + ".tav-save-XXXXXX";

  int fd = ::mkstemp(temp.data());
  if (fd < 0) return dos::DosErrorFromErrno(errno);
  int err = ::fchmod(fd, ModeFor(*host)) == 0 ? 0 : errno;
  struct stat old {};
  // Another user's file stays theirs where the host lets us; where not, it
  // becomes the saver's, as with any program that saves by renaming.
  if (!err && ::stat(host->c_str(), &old) == 0 &&
      (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)::fchown(fd, old.st_uid, old.st_gid);
  if (!err) err = WriteAll(fd, static_cast<const char*>(data), size);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && !backupName.empty()) err = KeepBackup(*host, dir, backupName);
  if (!err && ::rename(temp.c_str(), host->c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temp.c_str());
    return dos::DosErrorFromErrno(err);
  }
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);  // the rename itself reaches the disk
    ::close(dfd);
  }
  return 0;
}

TReadResult ReadWholeFile(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                          int& dosError) {
  int h = -1;
  int64_t size = 0;
  bytes.clear();
  dosError = dos::FileOpen(dosPath, dos::OpenMode::Read, h);
  if (dosError) return TReadResult::Failed;
  dosError = dos::FileSize(h, size);
  if (!dosError && static_cast<uint64_t>(size) > maxSize) {
    dos::FileClose(h);
    return TReadResult::TooLarge;
  }
  if (!dosError) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t total = 0;
    while (!dosError && total < bytes.size()) {
      std::size_t done = 0;
      dosError = dos::FileRead(h, bytes.data() + total, bytes.size() - total, done);
      if (done == 0) break;  // the file became shorter meanwhile
      total += done;
    }
    bytes.resize(total);
  }
  dos::FileClose(h);
  return dosError ? TReadResult::Failed : TReadResult::Ok;
}
