// Files the installer writes under a temporary name, .tav followed by six
// letters or digits, in the folder of the file they become, and rename once
// whole. The one being written is removed when the program is ended by
// SIGHUP, SIGTERM or SIGINT; leftovers of another run (killed outright, or
// a power loss) are removed by the next.
#pragma once

#include <string>

// Creates a new, empty partial file in folder (a host path) for writing
// and reading; returns its descriptor and sets path, or -1 with errno.
// From here until PartialFileDone the signals above remove it.
int CreatePartialFile(const std::string& folder, std::string& path);
// The partial file got its name or was removed.
void PartialFileDone();
// Removes the regular files of folder whose names follow the pattern, and
// returns how many went.
int RemovePartialFiles(const std::string& folder);
// Whether a file name follows the pattern.
bool IsPartialFileName(const std::string& name);
