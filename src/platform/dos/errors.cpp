/*
 * Turns a host errno into a DOS error code by searching a fixed table, where several host errors
 * share one DOS code. It keeps no state, and callers that need finer answers, such as telling a
 * missing file from a missing folder, must decide before asking.
 */
#include "platform/dos/errors.h"

#include <cerrno>

namespace dos {

namespace {
struct ErrnoRow {
    int Errno;
    int Dos;
};
// The order matters only for readability; lookups are linear over a few rows.
constexpr ErrnoRow kErrnoTable[] = {
    {ENOENT, deFileNotFound},
    {ENOTDIR, dePathNotFound},
    {ENAMETOOLONG, dePathNotFound},
    {ELOOP, dePathNotFound},
    {EMFILE, deTooManyOpenFiles},
    {ENFILE, deTooManyOpenFiles},
    {EACCES, deAccessDenied},
    {EPERM, deAccessDenied},
    {EISDIR, deAccessDenied},
    {ENOTEMPTY, deAccessDenied},
    {EBUSY, deAccessDenied},
    {ETXTBSY, deAccessDenied},
    {EBADF, deInvalidHandle},
    {ENOMEM, deNotEnoughMemory},
    {E2BIG, deBadEnvironment},
    {ENOEXEC, deBadFormat},
    {EINVAL, deInvalidAccess},
    {ENODEV, deInvalidDrive},
    {ENXIO, deInvalidDrive},
    {EXDEV, deNotSameDevice},
    {EROFS, deWriteProtect},
    {ENOMEDIUM, deDriveNotReady},
    {ESPIPE, deSeekError},
    {EIO, deGeneralFailure},
    {EAGAIN, deSharingViolation},
    {ENOSPC, deHandleDiskFull},
    {EDQUOT, deHandleDiskFull},
    {EFBIG, deHandleDiskFull},
    {EEXIST, deFileExists},
};
}  // namespace

int DosErrorFromErrno(int err) {
    // Success has to be answered first, because zero has no row and would fall through to the
    // general failure below.
    if (err == 0) return deOk;
    for (const ErrnoRow& row : kErrnoTable)
        if (row.Errno == err) return row.Dos;
    return deGeneralFailure;
}

}  // namespace dos
