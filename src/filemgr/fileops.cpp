/*
 * Copies, moves, renames, zeroes and deletes files by DOS path and reports DOS error codes.
 * CopyOneFile checks the target, fills a temporary file beside it, optionally reads that back,
 * checks again, then renames it into place. MoveOneFile tries a rename first on the same drive and
 * otherwise makes a verified copy and deletes the source. RemoveDirectoryTree runs
 * ScanDirectoryTree beforehand, so a read-only file is found before the first deletion.
 */
#include "filemgr/fileops.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "install/crc32.h"
#include "platform/dos/drives.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

bool SamePath(const std::string& a, const std::string& b) {
  return dos::FExpand(a) == dos::FExpand(b);
}

bool IsReadOnly(const std::string& path) {
  uint8_t attr = 0;
  return dos::GetFAttr(path, attr) == dos::deOk && (attr & dos::faReadOnly);
}

bool IsDirectory(const std::string& path) {
  uint8_t attr = 0;
  return dos::GetFAttr(path, attr) == dos::deOk && (attr & dos::faDirectory);
}

// Whether the target may be written: deOk, deFileExists or deAccessDenied.
int TargetFree(const std::string& to, bool replace) {
  if (!dos::IsFileOrDir(to)) return dos::deOk;
  if (IsDirectory(to)) return dos::deAccessDenied;
  if (!replace) return dos::deFileExists;
  if (IsReadOnly(to)) return dos::deAccessDenied;
  return dos::deOk;
}

// A new file beside the target, under a name of its own ("TAV$0001.$$$").
int CreateTemporary(const std::string& to, std::string& temp, int& handle) {
  std::string dir = dos::DirOf(dos::FExpandKeepCase(to));
  for (int n = 1; n < 0x10000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "TAV$%04X.$$$", n);
    temp = dos::JoinPath(dir, name);
    int e = dos::FileCreateNew(temp, handle);
    // A taken name leads to the next number. Access denied counts as taken only when something
    // stands at that path; otherwise the error is returned at once instead of after 65535 tries.
    if (e != dos::deFileExists && e != dos::deAccessDenied) return e;
    if (e == dos::deAccessDenied && !dos::IsFileOrDir(temp)) return e;
  }
  return dos::deAccessDenied;
}

void RemoveTemporary(const std::string& temp) {
  // The copy may already carry a read-only source's mode bits, and a read-only file would not be
  // deleted.
  dos::SetFAttr(temp, 0);
  dos::DeleteFile(temp);
}

// Reads a file whole into its CRC-32; a DOS error code.
int CrcOfFile(const std::string& path, uint32_t& crc) {
  int h = -1;
  if (int e = dos::FileOpen(path, dos::OpenMode::Read, h)) return e;
  std::vector<uint8_t> block(BlockSize);
  crc = Crc32Init;
  int err = 0;
  for (;;) {
    std::size_t got = 0;
    if ((err = dos::FileRead(h, block.data(), block.size(), got)) || got == 0) break;
    crc = Crc32Update(crc, block.data(), got);
  }
  dos::FileClose(h);
  return err;
}

}  // namespace

int CopyOneFile(const std::string& from, const std::string& to, bool replace, bool verify) {
  if (SamePath(from, to)) return dos::deAccessDenied;
  if (int e = TargetFree(to, replace)) return e;
  int in = -1;
  if (int e = dos::FileOpen(from, dos::OpenMode::Read, in)) return e;
  struct stat source {};
  ::fstat(in, &source);
  std::string temp;
  int out = -1;
  if (int e = CreateTemporary(to, temp, out)) {
    dos::FileClose(in);
    return e;
  }
  std::vector<uint8_t> block(BlockSize);
  uint32_t crc = Crc32Init;
  int err = 0;
  for (;;) {
    std::size_t got = 0, put = 0;
    if ((err = dos::FileRead(in, block.data(), block.size(), got)) || got == 0) break;
    crc = Crc32Update(crc, block.data(), got);
    if ((err = dos::FileWrite(out, block.data(), got, put))) break;
  }
  dos::FileClose(in);
  // Flushed before the time stamp is set, since a later write would change it again.
  if (!err) err = dos::FileFlush(out);
  if (!err) {
    // The source's time, to the nanosecond, and its mode bits.
    struct timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(out, times);
    ::fchmod(out, source.st_mode & 07777);
  }
  if (int e = dos::FileClose(out); e && !err) err = e;
  // The CRC gathered while reading the source is compared with that of the temporary file, so a
  // mismatch shows before the target is touched.
  if (!err && verify) {
    uint32_t back = 0;
    err = CrcOfFile(temp, back);
    if (!err && back != crc) err = dos::deWriteFault;
  }
  if (!err) err = TargetFree(to, replace);  // still so after the copy took its time
  if (!err) err = dos::ReplaceFile(temp, to);
  // Until the rename succeeds the target keeps its old contents, so only the temporary file has to
  // go.
  if (err) RemoveTemporary(temp);
  return err;
}

int MoveOneFile(const std::string& from, const std::string& to, bool replace) {
  if (SamePath(from, to)) return dos::deAccessDenied;
  if (int e = TargetFree(to, replace)) return e;
  if (!dos::IsFile(from)) return dos::deFileNotFound;
  if (dos::FExpand(from)[0] == dos::FExpand(to)[0]) {
    // Any result but deNotSameDevice is final, success included. The read-only test comes after
    // this because a rename may move such a file, while a copy would have to delete it.
    int e = dos::ReplaceFile(from, to);
    if (e != dos::deNotSameDevice) return e;  // one drive over two host file systems: copy
  }
  if (IsReadOnly(from)) return dos::deAccessDenied;
  if (int e = CopyOneFile(from, to, replace, true)) return e;
  // Should this fail, the finished copy stays and the file exists in both places.
  return dos::DeleteFile(from);
}

int DeleteOneFile(const std::string& path) { return dos::DeleteFile(path); }

int RenameOneFile(const std::string& path, const std::string& newName) {
  std::string to = dos::JoinPath(dos::DirOf(dos::FExpandKeepCase(path)), newName);
  // Tested before the existence check, which would otherwise find the file itself and report the
  // name as taken.
  if (SamePath(path, to)) return dos::deOk;
  if (dos::IsFileOrDir(to)) return dos::deFileExists;
  return dos::RenameFile(path, to);
}

int ZeroOutFile(const std::string& path) {
  if (IsReadOnly(path)) return dos::deAccessDenied;
  int h = -1;
  if (int e = dos::FileOpen(path, dos::OpenMode::ReadWrite, h)) return e;
  int64_t size = 0;
  int err = dos::FileSize(h, size);
  std::vector<uint8_t> zeros(BlockSize, 0);
  // 150000 bytes go out as 65536, 65536 and 18928. An error ends the loop and skips the delete,
  // leaving the file there, perhaps partly zeroed.
  for (int64_t left = size; !err && left > 0;) {
    std::size_t n = static_cast<std::size_t>(std::min<int64_t>(left, BlockSize)), put = 0;
    err = dos::FileWrite(h, zeros.data(), n, put);
    left -= static_cast<int64_t>(n);
  }
  if (!err) err = dos::FileFlush(h);
  if (int e = dos::FileClose(h); e && !err) err = e;
  if (!err) err = dos::DeleteFile(path);
  return err;
}

int SetReadOnly(const std::string& path, bool readOnly) {
  uint8_t attr = 0;
  if (int e = dos::GetFAttr(path, attr)) return e;
  return dos::SetFAttr(path, readOnly ? attr | dos::faReadOnly : attr & ~dos::faReadOnly);
}

bool SourceIsNewer(const std::string& from, const std::string& to) {
  uint32_t a = 0, b = 0;
  if (dos::GetFTime(to, b) != dos::deOk) return true;
  if (dos::GetFTime(from, a) != dos::deOk) return false;
  // The packed stamp has the year in its top bits and the seconds in its lowest, so comparing
  // numbers compares times; equal stamps are not newer.
  return a > b;
}

namespace {
// nftw hands its callback no user pointer, so the running scan leaves its result's address here;
// one per thread keeps parallel scans apart.
thread_local DirContents* Counting = nullptr;
}  // namespace

int ScanDirectoryTree(const std::string& dosDir, DirContents& contents) {
  contents = {};
  auto host = dos::ToHost(dosDir);
  if (!host || !dos::IsDir(dosDir)) return dos::dePathNotFound;
  Counting = &contents;
  int r = ::nftw(
      host->c_str(),
      [](const char*, const struct stat* st, int type, struct FTW*) {
        if (type == FTW_D || type == FTW_DNR) {
          ++Counting->Dirs;
        } else {
          ++Counting->Files;
          // Symbolic links count as files but their mode is ignored, and st holds nothing usable
          // for an entry that could not be examined.
          if (type == FTW_F && !(st->st_mode & S_IWUSR)) Counting->ReadOnly = true;
        }
        return 0;
      },
      16, FTW_PHYS);
  Counting = nullptr;
  --contents.Dirs;  // the directory itself
  return r == 0 ? dos::deOk : base::DosErrorFromErrno(errno);
}

int RemoveDirectoryTree(const std::string& dosDir) {
  std::string full = dos::FExpand(dosDir);
  for (char d : dos::MappedDrives()) {
    std::string cur = dos::CurrentDir(d);
    if (cur == full || cur.rfind(dos::DirPrefix(full), 0) == 0) return dos::deCurrentDirectory;
  }
  DirContents c;
  if (int e = ScanDirectoryTree(dosDir, c)) return e;
  if (c.ReadOnly) return dos::deAccessDenied;
  auto host = dos::ToHost(dosDir);
  int r = ::nftw(
      host->c_str(),
      [](const char* path, const struct stat*, int type, struct FTW*) {
        // FTW_DEPTH delivers a directory after its contents, as FTW_DP, so rmdir can find it
        // empty. The first failure stops the walk; what was removed before stays gone.
        return (type == FTW_DP ? ::rmdir(path) : ::unlink(path)) == 0 ? 0 : -1;
      },
      16, FTW_PHYS | FTW_DEPTH);
  return r == 0 ? dos::deOk : base::DosErrorFromErrno(errno);
}
