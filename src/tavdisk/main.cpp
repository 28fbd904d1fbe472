/*
 * Passes the arguments after the program name to TavdiskRun and returns its result as the exit
 * code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "disk/tavdisk.h"

int main(int argc, char** argv) {
  return TavdiskRun(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
