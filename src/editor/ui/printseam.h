// Where the editors' print commands send their lines. The printing routines
// plug in here; until they do, the user is offered to write the lines to a
// file.
#pragma once

#include <functional>
#include <string>
#include <vector>

using PrintLinesRoutine = std::function<void(const std::vector<std::string>& lines)>;
void SetPrintLinesRoutine(PrintLinesRoutine routine);
void PrintLines(const std::vector<std::string>& lines);
