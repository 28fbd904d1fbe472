#include <iostream>
#include <string>
#include <vector>

#include "fileblock/tavdb.h"

int main(int argc, char** argv) {
  return TavdbRun(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
