// The record manager's files, on the DOS layer: its handle calls by DOS path
// with the error numbers of the record manager, 32-bit offsets and lengths
// split into transfers, commits, the single-user lock, and a fault plan that
// lets a test stop the layer after its N-th write or sync.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/files.h"

namespace fb {

struct File {
  int Handle = -1;
  std::string Path;  // a DOS path
};

// Opens the file for reading and writing, creating it when it is missing
// (created tells which). An existing file is not emptied: only the holder of
// the lock may do that.
bool FileCreate(File& f, bool& created);
bool FileOpen(File& f);
bool FileClose(File& f);
bool FileDelete(const std::string& path);  // fails with 9903 when absent
// Deletes a file if it is there; errors are ignored and the status is kept.
void FileDiscard(const std::string& path);
// The length of a file by name, or -1: a look that is no operation of its own.
std::int64_t FileLength(const std::string& path);
bool FileRead(const File& f, std::int64_t offset, void* buf, std::int64_t count);
bool FileWrite(const File& f, std::int64_t offset, const void* buf, std::int64_t count);
bool FileFill(const File& f, std::int64_t offset, std::int64_t count);  // zero bytes
bool FileTruncate(const File& f, std::int64_t size);
bool FileCommit(const File& f);
// Commits two files at once: the device's cache flushes of both overlap.
bool FileCommitBoth(const File& a, const File& b);
bool FileSize(const File& f, std::int64_t& size);
// Takes the single-user lock of the file; another holder gives 10330.
bool FileLock(const File& f);
bool FileIdentify(const File& f, dos::FileId& id);
// Commits the directory entry of a created file.
bool DirCommit(const std::string& path);

// Crash simulation. After StopAfter writes and syncs the layer "loses power":
// the writes pending since each file's last sync are dropped, kept, or kept
// with the last one torn (its first 512-byte sector lands, the rest is
// garbage), and every later call fails.
enum class FaultMode { Drop, Keep, Garble };

struct FaultPlan {
  long StopAfter = -1;  // -1: never
  long FailWrite = -1;  // the write with this number (syncs not counted) fails as disk full
  long Writes = 0;
  bool NotReady = false;  // every call finds the drive not ready (door open)
  FaultMode Mode = FaultMode::Drop;
  long Count = 0;  // writes and syncs seen so far
  bool Crashed = false;
  struct Undo {
    std::int64_t Offset;
    std::int64_t OldSize;
    std::vector<unsigned char> Old;
    std::int64_t Written;  // bytes of the write (0 for a truncation)
  };
  std::map<std::string, std::vector<Undo>> Pending;
};

extern FaultPlan* Faults;

}  // namespace fb
