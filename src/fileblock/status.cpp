#include "fileblock/status.h"

#include "fileblock/critical.h"

bool FbOk = true;
std::uint16_t FbErrorCode = 0;
std::uint16_t FbDosError = 0;
std::uint8_t FbDosFunction = 0;

void FbResetStatus() {
  FbOk = true;
  FbErrorCode = 0;
  // A drive-not-ready seen by another module's call is not this operation's.
  fb::TakeDriveNotReady();
}

void FbFail(std::uint16_t code) {
  if (FbOk) FbErrorCode = code;
  FbOk = false;
}
