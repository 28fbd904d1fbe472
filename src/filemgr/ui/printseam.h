// The printing seam: the lines of every print command of the file manager
// come here. Printing itself arrives later and plugs in with
// SetPrintRoutine; until then the user writes the lines to a file or looks
// at them.
#pragma once

#include <functional>
#include <string>
#include <vector>

using PrintRoutine =
    std::function<void(const std::string& title, const std::vector<std::string>& lines)>;
void SetPrintRoutine(PrintRoutine routine);
void PrintLines(const std::string& title, const std::vector<std::string>& lines);
