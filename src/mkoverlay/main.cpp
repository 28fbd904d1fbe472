// Builds TAV.OVR from the About text, the release line and the order form
// that the About window prints:
//   tav_mkoverlay OUT.OVR ABOUT.TXT "release line" [ORDER.TXT]
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "shell/overlay.h"

namespace {

bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "tav_mkoverlay: cannot read " << path << "\n";
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: tav_mkoverlay OUT ABOUT-TEXT RELEASE [ORDER-TEXT]\n";
    return 2;
  }
  std::string text, order;
  if (!ReadText(argv[2], text) || (argc == 5 && !ReadText(argv[4], order))) return 1;
  std::vector<OverlayEntry> entries = {{ovrAboutText, text}, {ovrReleaseText, argv[3]}};
  if (argc == 5) entries.push_back({ovrOrderForm, order});
  std::string image = BuildOverlayImage(entries);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::cerr << "tav_mkoverlay: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
