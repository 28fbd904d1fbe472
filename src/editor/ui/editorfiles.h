// The files the editors read and write, through the DOS layer.
#pragma once

#include <cstdint>
#include <string>

#include "services/filesave.h"
#include "services/ui/msgbox.h"

// A file a save may replace: not a directory, not read-only (else the user
// is told so).
bool MayWrite(const std::string& dosPath);
