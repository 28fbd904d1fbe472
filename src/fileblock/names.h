// The file names of a Fileblock: "data" or "data;index".
#pragma once
#include <string>
#include <string_view>

struct FbFileNames {
  std::string Data, Index, Journal;
};

// Blanks removed, extensions DB3/IX/DIA put in place of the name's own, each
// cut to 64 characters.
FbFileNames FbSplitName(std::string_view name);
std::string FbReplaceExtension(std::string_view name, std::string_view ext);
