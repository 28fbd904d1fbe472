#include "database/fileblockname.h"

#include <filesystem>
#include <system_error>

#include "fileblock/fileblock.h"
#include "platform/dos/paths.h"

std::string FileblockNameOf(const std::string& dosBase) {
  std::optional<std::string> host = dos::ToHost(dosBase);
  if (!host) return dosBase;
  // The record manager keeps 64 characters of a name: a deep folder is
  // named from the current directory instead when that is shorter.
  if (host->size() + 4 >= FbMaxPathLen) {
    std::error_code ec;
    std::string relative = std::filesystem::relative(*host, ec).string();
    if (!ec && !relative.empty() && relative.size() < host->size()) return relative;
  }
  return *host;
}
