// The drive table from any bytes, as TAV_DRIVES or as the drives file: a
// table is refused with a message or holds distinct letters A..Z, each for
// an absolute host path (one that is not there is a drive not ready); the
// file gives the table the text does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/drives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string file = [] {
    char dir[] = "/tmp/tavfuzzdrvXXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    const std::string f = std::string(dir) + "/drives";
    ::setenv("TAV_DRIVES_FILE", f.c_str(), 1);
    ::unsetenv("TAV_DRIVES");
    return f;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<dos::Drive> drives;
  std::string error;
  const bool parsed = dos::ParseDriveTable(text, drives, error);
  if (!parsed && error.empty()) std::abort();
  std::set<char> letters;
  for (const dos::Drive& d : drives) {
    if (d.Letter < 'A' || d.Letter > 'Z' || !letters.insert(d.Letter).second) std::abort();
    if (d.Host.empty() || d.Host[0] != '/') std::abort();
  }
  // A NUL ends the file's text no sooner than the variable's would.
  if (text.find('\0') != std::string::npos) return 0;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  const bool loaded = dos::LoadDriveTable(error);
  if (loaded != (parsed && !drives.empty())) std::abort();
  if (loaded && dos::MappedDrives() != std::vector<char>(letters.begin(), letters.end()))
    std::abort();
  return 0;
}
