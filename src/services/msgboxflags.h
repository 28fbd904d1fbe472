// Flags of MsgBox: the title in bits 0-1, one button per bit from 0100h. The
// installer's own message box takes the same flags.
#pragma once

#include <cstdint>

enum : uint16_t {
  mfWarning = 0x0000,
  mfError = 0x0001,
  mfInformation = 0x0002,
  mfConfirm = 0x0003,
  mfYesButton = 0x0100,
  mfNoButton = 0x0200,
  mfOKButton = 0x0400,
  mfRetryButton = 0x0800,
  mfCancelButton = 0x1000,
  mfErrorOK = mfError | mfOKButton,  // 0401h, every error message
};
