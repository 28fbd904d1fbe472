// The files the editors read and write, through the DOS layer.
#pragma once

#include <cstdint>
#include <string>

#include "services/ui/msgbox.h"

enum class TReadResult { Ok, TooLarge, Failed };

// Reads the file when it has at most maxSize bytes; dosError holds the
// failing step's code for Failed.
TReadResult ReadWholeFile(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                          int& dosError);
// The same, telling the user why it could not: `tooLarge` with the file's
// name, or the DOS error. True when the bytes are there.
bool ReadFileOrTell(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                    MsgFormat tooLarge);
// A file a save may replace: not a directory, not read-only (else the user
// is told so).
bool MayWrite(const std::string& dosPath);
