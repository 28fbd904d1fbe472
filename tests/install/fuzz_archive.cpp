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

void EmptyFolder(const std::string& folder) {
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        unlink((folder + "/" + e->d_name).c_str());
    closedir(d);
  }
}

}  // namespace

// Each input gets its own folder, removed again afterwards (libFuzzer ends
// without running exit handlers).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string dir = "/tmp/tavzipfuzzXXXXXX";
  if (!mkdtemp(dir.data())) std::abort();
  std::string archive = dir + "/in.zip", out = dir + "/out";
  mkdir(out.c_str(), 0755);
  int fd = open(archive.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, data, size) != ssize_t(size)) std::abort();
  close(fd);
  ArchiveHooks hooks;
  hooks.OnFileDone = [](const ZipMember&, const std::string&, uint16_t) { return true; };
  ExtractArchive(archive, out, hooks);
  EmptyFolder(out);
  rmdir(out.c_str());
  unlink(archive.c_str());
  rmdir(dir.c_str());
  return 0;
}
