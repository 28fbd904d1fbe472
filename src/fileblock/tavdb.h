// tavdb: the command-line tool that looks inside and drives a Fileblock.
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "fileblock/fileblock.h"

// Runs one command; returns the exit code. Failures print the record
// manager's error number and text on one line of err.
int TavdbRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);

// Files whose records do not start with their keys: given the files' base
// name (no folder, no extension) and a record in use, the key it has in each
// index and, when the record itself is wrong, a problem; false when the files
// are not of such a layout. The databases plug theirs in (src/tavdb), so that
// check holds their records against the keys their forms build.
using TavdbKeysOf = std::function<bool(const std::string& baseName, const std::string& record,
                                       std::vector<std::string>& keys, std::string& problem)>;
void SetTavdbKeysOf(TavdbKeysOf keysOf);

// The shape a repair holds files of another layout to (their record length,
// key table, live records and key rules), given the files' base name; false
// for files of the tavdb layout, whose shape the files themselves tell.
using TavdbRepairShapeOf = std::function<bool(const std::string& baseName, RepairShape& shape)>;
void SetTavdbRepairShapeOf(TavdbRepairShapeOf shapeOf);
