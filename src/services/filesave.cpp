#include "services/filesave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "platform/dos/errors.h"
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

}  // namespace

int SaveWholeFile(const std::string& dosPath, const void* data, std::size_t size) {
  std::optional<std::string> host = dos::ToHost(dosPath);
  if (!host) return dos::dePathNotFound;  // the drive has no folder behind it
  std::string::size_type slash = host->rfind('/');
  std::string dir = slash == 0 ? "/" : host->substr(0, slash);
  std::string temp = host->substr(0, slash + 1) + ".tav-save-XXXXXX";

  int fd = ::mkstemp(temp.data());
  if (fd < 0) return dos::DosErrorFromErrno(errno);
  int err = ::fchmod(fd, ModeFor(*host)) == 0 ? 0 : errno;
  if (!err) err = WriteAll(fd, static_cast<const char*>(data), size);
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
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
