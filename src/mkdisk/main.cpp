// tav_mkdisk ARCHIVE FILE...: packs files into a distribution archive under
// their own names (upper case, as DOS shows them), shrunk where that helps.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "install/zipwrite.h"
#include "platform/base/ascii.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tav_mkdisk ARCHIVE FILE...\n");
    return 2;
  }
  std::vector<ZipInput> members;
  for (int i = 2; i < argc; ++i) {
    std::string path = argv[i];
    struct stat st;
    std::ifstream in(path, std::ios::binary);
    if (!in || stat(path.c_str(), &st) != 0) {
      std::fprintf(stderr, "tav_mkdisk: cannot read %s\n", path.c_str());
      return 1;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ZipInput m;
    m.Name = path.substr(path.find_last_of('/') + 1);
    m.Name = base::UpperCase(m.Name);
    m.Data = bytes.str();
    m.UnixMode = st.st_mode & 0777;
    m.ModTime = st.st_mtime;
    members.push_back(std::move(m));
  }
  std::string error;
  if (!WriteZipArchive(argv[1], members, error)) {
    std::fprintf(stderr, "tav_mkdisk: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
