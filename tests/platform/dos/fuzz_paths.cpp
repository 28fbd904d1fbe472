// Path expansion and the alias scheme on arbitrary bytes: FExpand always gives
// a full path that expands to itself; the aliases of one folder are distinct,
// valid DOS names, and the same whatever the order of the listing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool init = [] {
    std::vector<dos::Drive> d;
    std::string err;
    dos::ParseDriveTable("C=/tmp;D=/", d, err);
    dos::SetDriveTable(d);
    return true;
  }();
  (void)init;
  std::string in(reinterpret_cast<const char*>(data), size);

  std::string full = dos::FExpand(in);
  if (full.size() < 3 || full[1] != ':' || full[2] != '\\') std::abort();
  if (full.find("\\\\") != std::string::npos) std::abort();
  if (full.size() > 3 && full.back() == '\\') std::abort();
  if (dos::FExpand(full) != full) std::abort();

  std::vector<std::string> names;
  std::set<std::string> seen;
  std::size_t pos = 0;
  while (pos <= in.size() && names.size() < 200) {
    std::size_t end = in.find('\n', pos);
    if (end == std::string::npos) end = in.size();
    std::string n = in.substr(pos, end - pos);
    pos = end + 1;
    if (n.empty() || n == "." || n == ".." || n.find('/') != std::string::npos ||
        n.find('\0') != std::string::npos)
      continue;
    if (seen.insert(n).second) names.push_back(n);
  }
  std::vector<std::string> dosNames = dos::AssignDosNames(names);
  std::set<std::string> distinct(dosNames.begin(), dosNames.end());
  if (distinct.size() != names.size()) std::abort();
  for (const std::string& d : dosNames)
    if (!dos::FitsDosName(d)) std::abort();
  std::vector<std::string> rev(names.rbegin(), names.rend());
  std::vector<std::string> back = dos::AssignDosNames(rev);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (back[names.size() - 1 - i] != dosNames[i]) std::abort();
  return 0;
}
