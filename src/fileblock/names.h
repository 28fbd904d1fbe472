// The file names of a Fileblock: "data" or "data;index".
#pragma once
#include <string>
#include <string_view>

namespace fb {

struct FileNames {
  std::string Data, Index, Journal;
};

// Blanks removed, extensions DB3/IX/DIA put in place of the name's own, each
// cut to MaxPathLen characters.
FileNames SplitName(std::string_view name);
std::string ReplaceExtension(std::string_view name, std::string_view ext);

}  // namespace fb
