// Reading a whole file through the DOS layer, for the editors.
#pragma once

#include <cstdint>
#include <string>

enum class TReadResult { Ok, TooLarge, Failed };

// Reads the file when it has at most maxSize bytes; dosError holds the
// failing step's code for Failed.
TReadResult ReadWholeFile(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                          int& dosError);
