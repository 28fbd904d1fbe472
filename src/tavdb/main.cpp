#include <iostream>
#include <string>
#include <vector>

#include "database/recordkeys.h"
#include "fileblock/tavdb.h"

int main(int argc, char** argv) {
  // The databases' files are checked against the keys their forms build.
  SetTavdbKeysOf(DatabaseRecordKeys);
  return TavdbRun(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
