// Builds TAV.OVR from the About text and the release line:
//   tav_mkoverlay OUT.OVR ABOUT.TXT "release line"
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "shell/overlay.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: tav_mkoverlay OUT ABOUT-TEXT RELEASE\n";
    return 2;
  }
  std::ifstream about(argv[2], std::ios::binary);
  if (!about) {
    std::cerr << "tav_mkoverlay: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(about)), std::istreambuf_iterator<char>());
  std::string image = BuildOverlayImage({{ovrAboutText, text}, {ovrReleaseText, argv[3]}});
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    std::cerr << "tav_mkoverlay: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
