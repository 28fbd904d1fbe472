// The mapping between DOS paths and host paths on any bytes, over a small
// tree with long names, names that differ only in case, a link and a drive
// inside another: ToHost stays inside the drive it names and keeps no "."
// or ".." step; a host path it finds maps back through ToDos to itself; and
// FileSearch names a file or nothing. The input is a DOS path, or a name
// and a ';' list of folders after a line end.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/paths.h"

namespace {

std::string MakeTree() {
  char dir[] = "/tmp/tavfuzzpathXXXXXX";
  if (!::mkdtemp(dir)) std::abort();
  const std::string root = dir;
  namespace fs = std::filesystem;
  fs::create_directories(root + "/dir/sub");
  for (const char* f :
       {"Long File Name.txt", "long file name.TXT", "SHORT.TXT", "short.txt", "dir/sub/x",
        "dir/Another Long One.data", ".hidden", "caf\xc3\xa9", "A~1.TXT"})
    std::ofstream(root + "/" + f) << "x";
  fs::create_directory_symlink("dir", root + "/link");
  std::vector<dos::Drive> drives(2);
  drives[0].Letter = 'C';
  drives[0].Host = root;
  drives[1].Letter = 'D';
  drives[1].Host = root + "/dir";
  // The DOS layer follows its current directory on the host: the fuzzer's
  // own relative paths must go on working.
  const fs::path cwd = fs::current_path();
  dos::SetDriveTable(drives);
  dos::SetCurrentDrive('C');
  dos::ChDir("C:\\DIR");
  fs::current_path(cwd);
  return root;
}

bool StepFree(const std::string& host) {
  for (const char* step : {"/./", "/../", "//"})
    if (host.find(step) != std::string::npos) return false;
  return !host.ends_with("/.") && !host.ends_with("/..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::string root = MakeTree();
  const std::string in(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = in.find('\n');
  const std::string path = in.substr(0, nl);

  if (auto host = dos::ToHost(path)) {
    const std::string full = dos::FExpand(path);
    const dos::Drive* d = dos::FindDrive(full[0]);
    if (!d || host->compare(0, d->Host.size(), d->Host) != 0 || !StepFree(*host)) std::abort();
    struct stat st;
    if (host->find('\0') == std::string::npos && ::lstat(host->c_str(), &st) == 0) {
      const auto back = dos::ToDos(*host);
      if (!back) std::abort();
      const auto again = dos::ToHost(*back);
      if (!again || *again != *host) std::abort();
    }
  }
  if (nl != std::string::npos) {
    const std::string found = dos::FileSearch(path, in.substr(nl + 1));
    if (!found.empty() && !dos::IsFile(found)) std::abort();
  }
  return 0;
}
