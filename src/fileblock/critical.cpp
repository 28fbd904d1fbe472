/*
 * Chains a handler into DOS critical-error handling and keeps one flag between it and the file
 * layer: CriticalError sets the flag, TakeDriveNotReady reads and clears it. Installing saves the
 * earlier handler, which restoring puts back.
 */
#include "fileblock/critical.h"

#include "platform/dos/errors.h"

namespace fb {

namespace {

dos::CriticalErrorHandler Previous = nullptr;
bool Installed = false;
bool DriveNotReady = false;

}  // namespace

void InstallCriticalHandler() {
  // FbInit may run again: the handler kept is the one from before the first.
  if (Installed && dos::GetCriticalErrorHandler() == CriticalError) return;
  Previous = dos::SetCriticalErrorHandler(CriticalError);
  Installed = true;
}

void RestoreCriticalHandler() {
  if (!Installed) return;
  // A handler that someone else has set since then stays in place.
  if (dos::GetCriticalErrorHandler() == CriticalError) dos::SetCriticalErrorHandler(Previous);
  Installed = false;
  Previous = nullptr;
}

dos::CriticalAction CriticalError(char drive, int dosError, bool writing) {
  if (dosError == dos::deDriveNotReady) {
    DriveNotReady = true;
    return dos::CriticalAction::Fail;
  }
  // With no earlier handler the call fails.
  return Previous ? Previous(drive, dosError, writing) : dos::CriticalAction::Fail;
}

bool TakeDriveNotReady() {
  const bool was = DriveNotReady;
  DriveNotReady = false;
  return was;
}

}  // namespace fb
