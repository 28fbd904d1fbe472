#include "fileblock/status.h"

bool FbOk = true;
std::uint16_t FbErrorCode = 0;
std::uint16_t FbDosError = 0;
std::uint8_t FbDosFunction = 0;

void FbResetStatus() {
  FbOk = true;
  FbErrorCode = 0;
}

void FbFail(std::uint16_t code) {
  if (FbOk) FbErrorCode = code;
  FbOk = false;
}
