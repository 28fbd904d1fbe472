#include "install/doserror.h"

#include "platform/dos/errors.h"

uint16_t DosErrorOf(int hostErrno) {
  int e = dos::DosErrorFromErrno(hostErrno);
  // The critical errors (write-protected disk .. general failure) carry the
  // run-time numbers 150..162 that the status texts are kept under.
  if (e >= dos::deWriteProtect && e <= dos::deGeneralFailure) return uint16_t(e + 131);
  switch (e) {
    case dos::deFileNotFound:
    case dos::dePathNotFound:
    case dos::deTooManyOpenFiles:
    case dos::deAccessDenied:
    case dos::deInvalidHandle:
    case dos::deNotEnoughMemory:
    case dos::deInvalidDrive:
    case dos::deNoMoreFiles:
      return uint16_t(e);
    case dos::deHandleDiskFull: return 101;  // "Disk is full"
    case dos::deFileExists: return 5;        // a name that cannot be taken
    default: return 162;                     // "General failure"
  }
}
