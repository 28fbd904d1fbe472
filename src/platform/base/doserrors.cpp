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
    if (err == 0) return deOk;
    for (const ErrnoRow& row : kErrnoTable)
        if (row.Errno == err) return row.Dos;
    return deGeneralFailure;
}

uint16_t IoResultOf(int dosError) {
    if (dosError >= deWriteProtect && dosError <= deGeneralFailure) return uint16_t(dosError + 131);
    switch (dosError) {
        case deFileNotFound:
        case dePathNotFound:
        case deTooManyOpenFiles:
        case deAccessDenied:
        case deInvalidHandle:
        case deNotEnoughMemory:
        case deInvalidDrive:
        case deNoMoreFiles:
            return uint16_t(dosError);
        case deHandleDiskFull: return 101;  // "Disk is full"
        case deFileExists: return 5;        // a name that cannot be taken
        default: return 162;                // "General failure"
    }
}

}  // namespace base
