#include "fileblock/critical.h"

#include "platform/dos/errors.h"

namespace {

dos::CriticalErrorHandler Previous = nullptr;
bool Installed = false;
bool DriveNotReady = false;

}  // namespace

void FbInstallCriticalHandler() {
  // FbInit may run again: the handler kept is the one from before the first.
  if (Installed && dos::GetCriticalErrorHandler() == FbCriticalError) return;
  Previous = dos::SetCriticalErrorHandler(FbCriticalError);
  Installed = true;
}

void FbRestoreCriticalHandler() {
  if (!Installed) return;
  if (dos::GetCriticalErrorHandler() == FbCriticalError) dos::SetCriticalErrorHandler(Previous);
  Installed = false;
  Previous = nullptr;
}

dos::CriticalAction FbCriticalError(char drive, int dosError, bool writing) {
  if (dosError == dos::deDriveNotReady) {
    DriveNotReady = true;
    return dos::CriticalAction::Fail;
  }
  return Previous ? Previous(drive, dosError, writing) : dos::CriticalAction::Fail;
}

bool FbTakeDriveNotReady() {
  const bool was = DriveNotReady;
  DriveNotReady = false;
  return was;
}
