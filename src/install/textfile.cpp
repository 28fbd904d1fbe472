/*
 * Reads whole files into memory, splits them into lines and puts new contents in place by renaming
 * a temporary file. Text passes through ParseTextFile and RenderTextFile, with Crlf carrying the
 * kind of line end from one to the other; CopyFileBytes leaves both out, so the bytes stay as they
 * are. The other functions find names in any case and test what a path holds.
 */
#include "install/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "install/partialfile.h"
#include "services/strings.h"

namespace {

bool ReadAll(const std::string& path, std::string& bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buf[4096];
  bytes.clear();
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    // A signal that interrupts the read before any data came is no failure; the read is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(buf, size_t(n));
  }
  return close(fd) == 0;
}

// Writes bytes to a fresh file beside path and renames it over path.
bool ReplaceWith(const std::string& path, const std::string& bytes, mode_t mode) {
  const std::size_t slash = path.rfind('/');
  // The temporary file must be on the same file system as path, or rename fails. "X" gives ".",
  // "/X" gives "/" and "/boot/X" gives "/boot".
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  std::string temp;
  int fd = CreatePartialFile(folder, temp);
  if (fd < 0) return false;
  // mkostemp makes the file with mode 0600, which the finished file would otherwise keep.
  bool ok = fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write may take only a part: after 4096 of 10000 bytes the next one starts at 4096 with
    // 5904 to go. A result of 0 ends the loop as a failure.
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  // The data must be on disk before the rename, or a power loss could leave the name on an
  // incomplete file.
  ok = ok && fsync(fd) == 0;
  // close stands first so that it runs after an earlier failure too.
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  // Only now, since until the rename or unlink a signal must still remove the temporary file.
  PartialFileDone();
  return ok;
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0644;
}

}  // namespace

std::string FindNoCase(const std::string& folder, const std::string& name) {
  std::string exact = folder + "/" + name;
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return exact;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        std::string found = folder + "/" + e->d_name;
        closedir(d);
        return found;
      }
    }
    closedir(d);
  }
  return exact;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileOrLinkExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool ReadTextFile(const std::string& path, TextFile& file) {
  std::string bytes;
  if (!ReadAll(path, bytes)) return false;
  ParseTextFile(std::move(bytes), file);
  return true;
}

void ParseTextFile(std::string bytes, TextFile& file) {
  size_t eof = bytes.find('\x1A');
  if (eof != std::string::npos) bytes.resize(eof);
  // One CR LF is enough: a file with mixed ends is written back with CR LF throughout.
  file.Crlf = bytes.find('\n') == std::string::npos || bytes.find("\r\n") != std::string::npos;
  file.Lines = SplitLines(bytes);
  // Carriage returns that end a file of LF lines are its last line end: a
  // line ending in one could not be written back as an LF line.
  if (!file.Crlf && !file.Lines.empty())
    while (!file.Lines.back().empty() && file.Lines.back().back() == '\r')
      file.Lines.back().pop_back();
}

std::string RenderTextFile(const TextFile& file) {
  std::string bytes;
  for (const std::string& line : file.Lines) bytes += line + (file.Crlf ? "\r\n" : "\n");
  return bytes;
}

bool WriteTextFile(const std::string& path, const TextFile& file) {
  return ReplaceWith(path, RenderTextFile(file), ModeOf(path));
}

bool CopyFileBytes(const std::string& from, const std::string& to) {
  std::string bytes;
  return ReadAll(from, bytes) && ReplaceWith(to, bytes, ModeOf(from));
}

bool SameFileBytes(const std::string& a, const std::string& b) {
  std::string x, y;
  return ReadAll(a, x) && ReadAll(b, y) && x == y;
}

bool WritableFile(const std::string& path) {
  struct stat st;
  // The owner bit is tested by itself because access lets root write whatever the mode says.
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) && access(path.c_str(), W_OK) == 0;
}

std::string FreeNumberedName(const std::string& folder, const std::string& stem) {
  for (int n = 1; n <= 999; ++n) {
    char ext[8];
    std::snprintf(ext, sizeof ext, ".%03d", n);
    const std::string name = stem + ext;
    struct stat st;
    if (lstat(FindNoCase(folder, name).c_str(), &st) != 0) return name;
  }
  return "";
}
