// tavdb: the command-line tool that looks inside and drives a Fileblock.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// Runs one command; returns the exit code. Failures print the record
// manager's error number and text on one line of err.
int TavdbRun(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err);
