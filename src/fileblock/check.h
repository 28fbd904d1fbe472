// The checker and the dump of a Fileblock's files.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "fileblock/fileblock.h"

// Every invariant of the data file and the indexes: key order, page fill
// 31..62 outside the root, equal leaf depth, entry counts, freed chains
// covering exactly the unused slots and pages, index entries naming live
// records. Returns one line per problem; empty when the files are sound.
std::vector<std::string> FbCheck(Fileblock Fb);
// Headers, every record (its bytes escaped as keys are) and every page,
// one line each.
void FbDump(Fileblock Fb, std::ostream& out);
// Key bytes as text: printable ASCII as is, others and the backslash \xHH.
std::string FbEscapeKey(std::string_view bytes);
