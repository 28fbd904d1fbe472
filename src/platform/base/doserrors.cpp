/*
 * Translates error numbers by linear search in two tables and by a switch. A host errno becomes a
 * DOS code through kErrnoTable, and that code then becomes either a text through kTextTable or a
 * run-time result in IoResultOf. Each lookup has a fallback, so an unlisted number still yields an
 * answer.
 */
#include "platform/base/doserrors.h"

#include <cerrno>

namespace base {

namespace {
struct ErrnoRow {
  int Errno;
  int Dos;
};
// The order matters only for readability; lookups are linear over a few rows.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, deFileNotFound},     {ENOTDIR, dePathNotFound},    {ENAMETOOLONG, dePathNotFound},
    {ELOOP, dePathNotFound},      {EMFILE, deTooManyOpenFiles}, {ENFILE, deTooManyOpenFiles},
    {EACCES, deAccessDenied},     {EPERM, deAccessDenied},      {EISDIR, deAccessDenied},
    {ENOTEMPTY, deAccessDenied},  {EBUSY, deAccessDenied},      {ETXTBSY, deAccessDenied},
    {EBADF, deInvalidHandle},     {ENOMEM, deNotEnoughMemory},  {E2BIG, deBadEnvironment},
    {ENOEXEC, deBadFormat},       {EINVAL, deInvalidAccess},    {ENODEV, deInvalidDrive},
    {ENXIO, deInvalidDrive},      {EXDEV, deNotSameDevice},     {EROFS, deWriteProtect},
    {ENOMEDIUM, deDriveNotReady}, {ESPIPE, deSeekError},        {EIO, deGeneralFailure},
    {EAGAIN, deSharingViolation}, {ENOSPC, deHandleDiskFull},   {EDQUOT, deHandleDiskFull},
    {EFBIG, deHandleDiskFull},    {EEXIST, deFileExists},
};

// DOS's texts of the codes the system meets.
struct TextRow {
  int Dos;
  const char* Text;
};
constexpr TextRow kTextTable[] = {
    {deOk, "No error"},
    {deInvalidFunction, "Invalid function"},
    {deFileNotFound, "File not found"},
    {dePathNotFound, "Path not found"},
    {deTooManyOpenFiles, "Too many open files"},
    {deAccessDenied, "Access denied"},
    {deInvalidHandle, "Invalid handle"},
    {deNotEnoughMemory, "Insufficient memory"},
    {deBadEnvironment, "Invalid environment"},
    {deBadFormat, "Invalid format"},
    {deInvalidAccess, "Invalid access code"},
    {deInvalidDrive, "Invalid drive"},
    {deCurrentDirectory, "Attempt to remove the current directory"},
    {deNotSameDevice, "Not same device"},
    {deNoMoreFiles, "No more files"},
    {deWriteProtect, "Disk is write-protected"},
    {deDriveNotReady, "Drive is not ready"},
    {deSeekError, "Seek error"},
    {deWriteFault, "Write fault"},
    {deReadFault, "Read fault"},
    {deGeneralFailure, "General failure"},
    {deSharingViolation, "Sharing violation"},
    {deHandleDiskFull, "Disk is full"},
    {deFileExists, "File exists"},
    {deFailOnCritical, "Failed on a critical error"},
};

const char* FindText(int dosError) {
  for (const TextRow& row : kTextTable)
    if (row.Dos == dosError) return row.Text;
  // Null tells both callers that there is no text, and they build one from the number.
  return nullptr;
}
}  // namespace

std::string DosErrorText(int dosError) {
  const char* text = FindText(dosError);
  return text ? text : "DOS error " + std::to_string(dosError);
}

std::string DosErrorReport(int dosError) {
  const std::string number = "DOS error " + std::to_string(dosError);
  const char* text = FindText(dosError);
  // deDriveNotReady gives "Drive is not ready (DOS error 21)", while an unlisted 99 gives "DOS
  // error 99" alone, so the number is not said twice.
  return text ? text + (" (" + number + ")") : number;
}

int DosErrorFromErrno(int err) {
  // Tested apart from the table, which has no row for 0; the fallback would otherwise report
  // success as a general failure.
  if (err == 0) return deOk;
  for (const ErrnoRow& row : kErrnoTable)
    if (row.Errno == err) return row.Dos;
  return deGeneralFailure;
}

uint16_t IoResultOf(int dosError) {
  // 19 to 31 shift to 150 to 162 as one range, so codes without a name here are carried along: 20
  // gives 151.
  if (dosError >= deWriteProtect && dosError <= deGeneralFailure) return uint16_t(dosError + 131);
  switch (dosError) {
    case deFileNotFound:
    case dePathNotFound:
    case deTooManyOpenFiles:
    case deAccessDenied:
    case deInvalidHandle:
    case deNotEnoughMemory:
    case deInvalidDrive:
    case deNoMoreFiles: return uint16_t(dosError);
    case deHandleDiskFull: return 101;  // "Disk is full"
    case deFileExists: return 5;        // a name that cannot be taken
    // deOk has no case and gives 162 too, so success must be told apart before the call.
    default: return 162;                // "General failure"
  }
}

}  // namespace base
