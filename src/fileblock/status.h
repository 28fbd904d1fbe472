// Status of the last record manager call: every operation resets it first.
#pragma once
#include <cstdint>

extern bool FbOk;
extern std::uint16_t FbErrorCode;
extern std::uint16_t FbDosError;
extern std::uint8_t FbDosFunction;

// Starts an operation: FbOk true, FbErrorCode 0.
void FbResetStatus();
// Records a failure; the first error of an operation is the one kept.
void FbFail(std::uint16_t code);

// The error numbers the record manager raises.
enum : std::uint16_t {
  FbErrInvalidPath = 9900,
  FbErrTooManyFiles = 9901,
  FbErrFileNotFound = 9903,
  FbErrBadHandle = 9904,
  FbErrAccessMode = 9908,
  FbErrPagestackSmall = 10000,
  FbErrSaveAdd = 10001,
  FbErrSaveDelete = 10002,
  FbErrSaveInsertKey = 10003,
  FbErrSaveRemoveKey = 10004,
  FbErrIndexCorrupt = 10010,
  FbErrAlreadyOpen = 10011,
  FbErrRecLen = 10020,
  FbErrOpenMemory = 10030,
  FbErrCreateMemory = 10040,
  FbErrKeyCount = 10050,
  FbErrCreateKeyLen = 10055,
  FbErrTooManyKeys = 10060,
  FbErrRead = 10070,
  FbErrWrite = 10075,
  FbErrNotOpen = 10080,
  FbErrCreateDescriptor = 10090,
  FbErrOpenDescriptor = 10100,
  FbErrNotReady = 10110,
  FbErrPageSize = 10120,
  FbErrKeyTooLong = 10125,
  FbErrWriteRecordZero = 10130,
  FbErrDeleteRecordZero = 10135,
  FbErrDos = 10140,
  FbErrNotClosed = 10160,
  FbErrKeyNoKeys = 10167,
  FbErrKeyNoReset = 10171,
  FbErrKeyNoNext = 10172,
  FbErrKeyNoPrev = 10173,
  FbErrKeyNoFind = 10174,
  FbErrKeyNoSearch = 10175,
  FbErrKeyNoInsert = 10178,
  FbErrKeyNoRemove = 10179,
  FbErrRepair = 10180,
  FbErrNoMatch = 10200,
  FbErrNoLarger = 10210,
  FbErrRemoveMissing = 10220,
  FbErrDuplicate = 10230,
  FbErrNextEnd = 10250,
  FbErrNextInvalid = 10255,
  FbErrPrevEnd = 10260,
  FbErrPrevInvalid = 10265,
  FbErrLockFailed = 10330,
  FbErrDataCorrupt = 10430,
};
