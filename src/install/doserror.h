// The archive reader's status for a failed host file operation: the DOS
// layer's error number, in the run-time numbering of the status texts
// (101 disk full, 150..162 the critical errors, anything else 162).
#pragma once

#include <cstdint>

uint16_t DosErrorOf(int hostErrno);
