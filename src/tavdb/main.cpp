#include <iostream>
#include <string>
#include <vector>

#include "database/recordkeys.h"
#include "fileblock/tavdb.h"

int main(int argc, char** argv) {
  // The databases' files are checked against the keys their forms build,
  // and repaired to the shape of their forms.
  SetTavdbKeysOf(DatabaseRecordKeys);
  SetTavdbRepairShapeOf(DatabaseRepairShape);
  return TavdbRun(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
