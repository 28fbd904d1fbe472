// The critical-error handler: called when a drive fails in a way DOS would have
// raised its critical error for (device not ready, read/write fault, media gone).
// A module installs its own and restores the previous one when it is done.
#pragma once

namespace dos {

enum class CriticalAction { Ignore = 0, Retry = 1, Fail = 3 };

// drive 'A'..'Z' (0 when not known), DOS error code, writing or reading.
using CriticalErrorHandler = CriticalAction (*)(char drive, int dosError, bool writing);

// Installs handler (nullptr = the default, which fails the call); returns the one before.
CriticalErrorHandler SetCriticalErrorHandler(CriticalErrorHandler handler);
CriticalErrorHandler GetCriticalErrorHandler();

// Called by the layer; Retry is honoured a bounded number of times by the caller.
CriticalAction RaiseCriticalError(char drive, int dosError, bool writing);

}  // namespace dos
