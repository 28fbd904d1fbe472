// The keys and the shape of a database's records, for the tools that check
// and repair its files (tavdb check, tavdb repair, Repair & Condense).
#pragma once
#include <string>
#include <vector>

#include "database/kinds.h"
#include "fileblock/fileblock.h"

// For the files of a database kind (baseName "TAVGEN", any case) and a
// record of its length: the key of each index in keys, and in problem what
// is wrong with the record itself (a record in use whose reserved bytes are
// not zero). False for other files.
bool DatabaseRecordKeys(const std::string& baseName, const std::string& record,
                        std::vector<std::string>& keys, std::string& problem);

// What a repair holds a kind's files to: the form's record length and key
// table; a record is in use when its reserved prefix is zero (a freed slot
// holds the record manager's link there, never zero), whatever the freed
// chain says; the keys are built by the form's key rules.
RepairShape RepairShapeOf(const DatabaseKind& kind);
// The same by the files' base name; false for files of no kind.
bool DatabaseRepairShape(const std::string& baseName, RepairShape& shape);
