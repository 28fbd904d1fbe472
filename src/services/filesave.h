// Whole-file saves (configuration, menus, the stored tree): the new contents
// go to a temporary file in the same folder, are flushed and renamed over the
// old file, so a failure at any point leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>

// Returns 0 or the DOS error code of the step that failed.
int SaveWholeFile(const std::string& dosPath, const void* data, std::size_t size);
