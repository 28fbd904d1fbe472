// DOS error codes and the one table that maps host errno values onto them.
#pragma once

namespace dos {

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

}  // namespace dos
