// Feeds arbitrary bytes to ExtractArchive as an archive file; every table the
// decoders build from them must be checked (ASan and UBSan watch).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "install/archive.h"

namespace {

std::string Scratch() {
  static std::string dir = [] {
    std::string t = "/tmp/tavfuzzXXXXXX";
    if (!mkdtemp(t.data())) std::abort();
    mkdir((t + "/out").c_str(), 0755);
    return t;
  }();
  return dir;
}

void EmptyFolder(const std::string& folder) {
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
        unlink((folder + "/" + e->d_name).c_str());
    closedir(d);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string archive = Scratch() + "/in.zip";
  int fd = open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) std::abort();
  close(fd);
  ArchiveHooks hooks;
  hooks.OnFileDone = [](const ZipMember&, const std::string&, uint16_t) { return true; };
  ExtractArchive(archive, Scratch() + "/out", hooks);
  EmptyFolder(Scratch() + "/out");
  return 0;
}
