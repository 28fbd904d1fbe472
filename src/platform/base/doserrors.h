// DOS error codes, the one table that maps host errno values onto them and
// the one table of their texts, for every layer above the host (the DOS
// layer offers them as its own).
#pragma once

#include <cstdint>
#include <string>

namespace base {

enum DosError : int {
  deOk = 0,
  deInvalidFunction = 1,
  deFileNotFound = 2,
  dePathNotFound = 3,
  deTooManyOpenFiles = 4,
  deAccessDenied = 5,
  deInvalidHandle = 6,
  deNotEnoughMemory = 8,
  deBadEnvironment = 10,
  deBadFormat = 11,
  deInvalidAccess = 12,
  deInvalidDrive = 15,
  deCurrentDirectory = 16,
  deNotSameDevice = 17,
  deNoMoreFiles = 18,
  deWriteProtect = 19,
  deDriveNotReady = 21,
  deSeekError = 25,
  deWriteFault = 29,
  deReadFault = 30,
  deGeneralFailure = 31,
  deSharingViolation = 32,
  deHandleDiskFull = 39,
  deFileExists = 80,
  deFailOnCritical = 83,
};

// errno -> DOS error code; 0 maps to 0, unknown values to deGeneralFailure.
int DosErrorFromErrno(int err);

// DOS's text for a code ("Access denied"); a code without one reads
// "DOS error N".
std::string DosErrorText(int dosError);
// The text with its number, as a box says it: "Access denied (DOS error 5)".
std::string DosErrorReport(int dosError);

// The run time's I/O result for a DOS error code, the numbering its status
// texts are kept under: the critical errors (write-protected disk .. general
// failure) as 150..162, a full disk as 101, the codes of a failed open or
// search as they are, anything else as 162.
uint16_t IoResultOf(int dosError);
inline uint16_t IoResultFromErrno(int err) { return IoResultOf(DosErrorFromErrno(err)); }

}  // namespace base
