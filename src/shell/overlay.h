// The overlay file TAV.OVR: the resources of the overlaid utilities, loaded
// on demand from the file found at start-up (and kept in memory after the
// first load when EMS caching is on).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Resource numbers kept in the overlay file.
constexpr uint16_t ovrAboutText = 1;    // the About window's text, CP437, lines by CR LF
constexpr uint16_t ovrReleaseText = 2;  // the release line shown in the About window
constexpr uint16_t ovrOrderForm =
    3;  // the order form the About window prints, lines by CR LF or LF

struct OverlayEntry {
  uint16_t Id = 0;
  std::string Data;
};

// The whole file for these entries, in the layout overlay.cpp gives.
std::string BuildOverlayImage(const std::vector<OverlayEntry>& entries);

// Checks the directory of an overlay image; false for any damage (bad
// signature or version, an entry outside the file, too many entries).
struct OverlayDirEntry {
  uint16_t Id = 0;
  uint32_t Offset = 0;
  uint32_t Size = 0;
};
bool ParseOverlayDirectory(const std::string& image, std::vector<OverlayDirEntry>& dir);

// The overlay manager. OvrInit opens the file (a host path), reads and checks
// its directory and closes it again; false means the manager could not be set
// up. OvrInitEms keeps every resource in memory once it has been loaded.
bool OvrInit(const std::string& hostPath);
void OvrInitEms();
// The resource's bytes, read from the file now (or from the cache); false
// when the file no longer holds it.
bool OvrLoad(uint16_t id, std::string& data);
// Forgets the file and the cache (tests start afresh with it).
void OvrDone();
