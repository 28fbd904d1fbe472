/*
 * Keeps one process-wide handler pointer, which installing replaces and raising an error calls.
 */
#include "platform/dos/critical.h"

namespace dos {

namespace {
CriticalErrorHandler gHandler = nullptr;
}

CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler) {
  CriticalErrorHandler old = gHandler;
  gHandler = handler;
  return old;
}

CriticalErrorHandler GetCriticalErrorHandler() { return gHandler; }

CriticalAction RaiseCriticalError(char drive, int dosError, bool writing) {
  // The handler runs once per raise and its answer goes back unchanged.
  return gHandler ? gHandler(drive, dosError, writing) : CriticalAction::Fail;
}

}  // namespace dos
