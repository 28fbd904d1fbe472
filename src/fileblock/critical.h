// The record manager's critical-error handler. Drive not ready fails the DOS
// call at once and is remembered, so that the file layer reports 10110 and
// the caller may retry (close again once the disk is back); every other
// critical error goes on to the handler that was installed before.
#pragma once
#include "platform/dos/critical.h"

namespace fb {

// Installs the handler, keeping the one before (FbInit does this).
void InstallCriticalHandler();
// Puts the handler kept back in place.
void RestoreCriticalHandler();
dos::CriticalAction CriticalError(char drive, int dosError, bool writing);
// Whether the handler saw drive not ready since the last call; clears it.
bool TakeDriveNotReady();

}  // namespace fb
