// Private to the DOS layer: the drive table and current directories.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/drives.h"

namespace dos::detail {

struct DriveState {
  std::array<std::optional<Drive>, 26> Drives;
  std::array<std::string, 26> CurDir;  // per drive, "\" or "\DIR\SUB"
  char Current = 0;                    // 0 until a table is loaded
};

DriveState& State();

// Host folder of a DOS directory/file, given its components in DOS form.
std::string HostJoin(const std::string& a, const std::string& b);
// Splits an expanded DOS path "C:\A\B" into drive letter and components.
bool SplitExpanded(const std::string& full, char& drive, std::vector<std::string>& parts);

}  // namespace dos::detail
