// The File Manager window's three status lines.
#pragma once

#include <cstdint>
#include <string>

// "Origin: " (or "Target: ") and "%-35s %9d bytes %5d files   ": the
// directory, a backslash and the filter shortened to 35 characters, the
// sum of the sizes and the count of the list's entries.
std::string ListStatusRow(const char* label, const std::string& dir, const std::string& filter,
                          int64_t bytes, int files);
// "Sort:   %-9s %10d free on target %9d bytes %5d tagged  " while files are
// tagged, else the first part and blanks to 63 characters. A number too
// wide for its field is shown in K, M, G or T; free space is never below 0.
std::string SortStatusRow(uint16_t sortMode, int64_t freeOnTarget, int tagged, int64_t taggedBytes);
