// Gather Files and Locate Text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "filemgr/filecollection.h"

// Gather: the files matching pattern in dir and every directory below it
// (symbolic links to directories are not followed), in one list. Entries
// of dir itself are the list's own (directory reference 0), the others
// name their directory through the collection's Dirs. The list lasts until
// it is next loaded from a directory. progress gets the directories read so
// far and returns false to stop. False when the memory reserve stopped it.
bool GatherFiles(TFileCollection& list, const std::string& dir, const std::string& pattern,
                 bool systemFiles, const std::function<bool(int)>& progress);

// Locate: whether the file holds the bytes (text compared with or without
// regard to the case of the letters a-z). 1 found, 0 not found, or minus a
// DOS error code.
int FileContains(const std::string& path, const std::string& bytes, bool matchCase);
