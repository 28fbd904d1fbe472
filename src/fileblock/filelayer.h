// The record manager's file layer: handle calls with the error mapping of the
// DOS original, 32-bit offsets, commit by fsync, and a fault plan that lets a
// test stop the layer after its N-th write or sync.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct FbFile {
  int Handle = -1;
  std::string Path;
};

// Creates (emptying an existing file only after the lock is held) or opens
// the file for reading and writing.
bool FileCreate(FbFile& f);
bool FileOpen(FbFile& f);
bool FileClose(FbFile& f);
bool FileDelete(const std::string& path);  // fails with 9903 when absent
bool FileRead(const FbFile& f, std::int64_t offset, void* buf, std::int64_t count);
bool FileWrite(const FbFile& f, std::int64_t offset, const void* buf, std::int64_t count);
bool FileFill(const FbFile& f, std::int64_t offset, std::int64_t count);  // zero bytes
bool FileTruncate(const FbFile& f, std::int64_t size);
bool FileCommit(const FbFile& f);
// Commits two files at once: the device's cache flushes of both overlap.
bool FileCommitBoth(const FbFile& a, const FbFile& b);
bool FileSize(const FbFile& f, std::int64_t& size);
// Takes the single-user lock of the file; another holder gives 10330.
bool FileLock(const FbFile& f);
// Commits the directory holding path (makes a created file's name durable).
bool DirCommit(const std::string& path);

// Crash simulation. After StopAfter writes and syncs the layer "loses power":
// the writes pending since each file's last sync are dropped, kept, or kept
// with the last one torn (its first 512-byte sector lands, the rest is
// garbage), and every later call fails.
enum class FaultMode { Drop, Keep, Garble };

struct FbFaultPlan {
  long StopAfter = -1;  // -1: never
  long FailWrite = -1;  // the write with this number (syncs not counted) fails as disk full
  long Writes = 0;
  bool NotReady = false;  // every call finds the drive not ready (door open)
  FaultMode Mode = FaultMode::Drop;
  long Count = 0;       // writes and syncs seen so far
  bool Crashed = false;
  struct Undo {
    std::int64_t Offset;
    std::int64_t OldSize;
    std::vector<unsigned char> Old;
    std::int64_t Written;  // bytes of the write (0 for a truncation)
  };
  std::map<std::string, std::vector<Undo>> Pending;
};

extern FbFaultPlan* FbFaults;
