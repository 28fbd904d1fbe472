#pragma once
// Runs dates_oracle.py (the independent answers) and reads its output.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

struct OraclePipeCloser {
  void operator()(FILE* f) const { pclose(f); }
};
using OraclePipe = std::unique_ptr<FILE, OraclePipeCloser>;

inline std::string OracleScript() {
  const char* src = std::getenv("TAV_SOURCE_DIR");
  return std::string(src ? src : TAV_SOURCE_DIR) + "/tests/services/dates_oracle.py";
}

// "python3 dates_oracle.py args", its standard output open for reading.
inline OraclePipe RunOracle(const std::string& args) {
  return OraclePipe(popen(("python3 '" + OracleScript() + "' " + args).c_str(), "r"));
}

// Reads one line without its line end; false at the end.
inline bool ReadOracleLine(FILE* f, std::string& line) {
  char buf[256];
  line.clear();
  while (std::fgets(buf, sizeof buf, f)) {
    line += buf;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      return true;
    }
  }
  return !line.empty();
}
