// The single-user rule: databases are refused on a network drive.
#pragma once
#include <ostream>
#include <string>

// Whether the directory lies on a file system shared over a network.
bool FbIsRemoteDir(const std::string& dir);
// Start-up of the record manager: refuses a network start directory (a DOS
// path such as C:\TAVORA by its drive, a host path by its folder), then
// FbInit and the Pagestack. False after writing the reason to out.
bool FbStartUp(const std::string& startDir, int buffers, std::ostream& out);
