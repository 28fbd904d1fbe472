// Files and directories by DOS path. Every call returns a DOS error code
// (0 = success) taken from errno through DosErrorFromErrno.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// File attribute bits as DOS reports them.
enum : uint8_t {
  faReadOnly = 0x01,  // host: no write permission for the owner
  faHidden = 0x02,    // host: name starts with '.'
  faSysFile = 0x04,   // never set on the host
  faVolumeID = 0x08,  // never set on the host
  faDirectory = 0x10,
  faArchive = 0x20,  // every regular file
  faAnyFile = 0x3F,
};

enum class OpenMode { Read, Write, ReadWrite };

int FileOpen(std::string_view dosPath, OpenMode mode, int& handle);
// Creates or truncates; attr faReadOnly makes the file read-only after closing.
int FileCreate(std::string_view dosPath, uint8_t attr, int& handle);
// Creates a new file only; an existing one gives deFileExists (80).
int FileCreateNew(std::string_view dosPath, int& handle);
int FileRead(int handle, void* buffer, std::size_t count, std::size_t& done);
int FileWrite(int handle, const void* buffer, std::size_t count, std::size_t& done);
// whence: 0 start, 1 current, 2 end.
int FileSeek(int handle, int64_t offset, int whence, int64_t& position);
int FileClose(int handle);
int FileFlush(int handle);  // fsync
int FileSize(int handle, int64_t& size);
int FileTruncate(int handle, int64_t size);

// For files kept open across operations (the record manager's): transfers at
// an offset that leave the file pointer alone. A read that meets the end of
// the file returns with done < count; a write that finds the disk full gives
// deHandleDiskFull.
int FileReadAt(int handle, int64_t offset, void* buffer, std::size_t count, std::size_t& done);
int FileWriteAt(int handle, int64_t offset, const void* buffer, std::size_t count,
                std::size_t& done);
// DOS commit: the file's data and size reach the disk (FileFlush also its times).
int FileCommit(int handle);
// The single-user lock: exclusive, without waiting; deSharingViolation while
// another process holds the file. Released when the handle is closed.
int FileLock(int handle);
// Which file a handle reaches, so that two names of one file (a link) are told apart.
struct FileId {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const FileId&) const = default;
};
int GetFileId(int handle, FileId& id);
// Makes a created file's directory entry durable (commits the folder holding it).
int CommitDirEntry(std::string_view dosPath);

int DeleteFile(std::string_view dosPath);
int RenameFile(std::string_view from, std::string_view to);  // fails when `to` exists, as on DOS
// Atomically puts `from` in place of `to` (whole-file saves: temporary file, then this).
int ReplaceFile(std::string_view from, std::string_view to);
int MkDir(std::string_view dosPath);
int RmDir(std::string_view dosPath);
int GetFAttr(std::string_view dosPath, uint8_t& attr);
int SetFAttr(std::string_view dosPath, uint8_t attr);  // only read-only is kept
// DOS packed date/time (date in the high word) of a file.
int GetFTime(std::string_view dosPath, uint32_t& packed);
int SetFTime(std::string_view dosPath, uint32_t packed);

// One entry of a directory search.
struct SearchRec {
  uint8_t Attr = 0;
  uint32_t Time = 0;     // packed DOS date/time
  uint64_t Size = 0;     // bytes
  std::string Name;      // DOS name (alias for long host names)
  std::string HostName;  // the host name behind it
};

// Find-first/next over one directory. The pattern is a DOS path whose last
// component may hold '*' and '?' (8.3 rules: "*.*" matches all, "*" names
// without extension). Entries with hidden, system or directory bits are returned
// only when Attr asks for them; "." and ".." appear for directories below a root.
class FindFiles {
 public:
  // Returns 0 and fills rec, or 18 (no more files), 3 (path not found), ...
  int First(std::string_view pattern, uint8_t attr, SearchRec& rec);
  int Next(SearchRec& rec);

 private:
  std::vector<SearchRec> entries_;
  std::size_t next_ = 0;
};

// The same search as one pass: visit sees each matching entry in the order
// FindFiles gives them and returns false to stop. Returns 0, 18 when nothing
// matched, or the DOS error that kept the directory from being read.
int ScanDir(std::string_view pattern, uint8_t attr,
            const std::function<bool(const SearchRec&)>& visit);

// Wildcard match of one DOS name against an 8.3 pattern.
bool MatchesPattern(std::string_view name, std::string_view pattern);
// The name a pattern makes of a name, as COPY and REN give it ("*.BAK" makes
// "NOTES.BAK" of "NOTES.TXT", "??X*" makes "NOXES" of "NOTES").
std::string WildcardName(std::string_view name, std::string_view pattern);

}  // namespace dos
