// The keys of a database record as its form builds them, for tools that
// check the files (tavdb check).
#pragma once
#include <string>
#include <vector>

// For the files of a database kind (baseName "TAVGEN", any case) and a
// record of its length: the key of each index in keys, and in problem what
// is wrong with the record itself (a record in use whose reserved bytes are
// not zero). False for other files.
bool DatabaseRecordKeys(const std::string& baseName, const std::string& record,
                        std::vector<std::string>& keys, std::string& problem);
