// The single-user rule: databases are refused on a network drive.
#pragma once
#include <ostream>
#include <string>

// Start-up of the record manager: refuses a start directory (a DOS path such
// as C:\TAVORA) on a network drive, then FbInit and the Pagestack. False
// after writing the reason to out.
bool FbStartUp(const std::string& startDir, int buffers, std::ostream& out);
