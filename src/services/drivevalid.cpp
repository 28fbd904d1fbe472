// Apart from the path routines: these ask the DOS layer about real drives.
#include "platform/dos/critical.h"
#include "platform/dos/disk.h"
#include "services/config.h"
#include "services/paths.h"
#include "services/strings.h"

namespace {
dos::CriticalAction FailAtOnce(char, int, bool) { return dos::CriticalAction::Fail; }

// Puts the previous critical-error handler back on every way out.
struct HandlerSwap {
  dos::CriticalErrorHandler previous = dos::SetCriticalErrorHandler(FailAtOnce);
  ~HandlerSwap() { dos::SetCriticalErrorHandler(previous); }
};
}  // namespace

bool DriveValid(char letter) {
  char l = UpCaseChar(letter);
  if (l < 'A' || l > 'Z') return false;
  HandlerSwap swap;
  return dos::DiskFree(l) != -1;
}

bool DriveValidIfListed(char letter, const std::string& driveList) {
  if (UpperStr(driveList).find(UpCaseChar(letter)) == std::string::npos) return false;
  return DriveValid(letter);
}

bool DriveValidIfListed(char letter) {
  return DriveValidIfListed(letter, ConfigRecord.DriveList());
}
