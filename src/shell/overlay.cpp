// TAV.OVR, little-endian:
//
//   offset  size    meaning
//        0     8    signature "TAVOVR", 1Ah, 00h
//        8     2    format version, 1
//       10     2    entry count N (at most OvrMaxEntries)
//       12  N*12    directory, one entry each:
//                     +0  2  resource number
//                     +2  2  reserved, 0
//                     +4  4  offset of the data from the start of the file
//                     +8  4  size of the data
//   12+N*12  ...    the data of the entries, in directory order
//
// Every entry must lie wholly inside the file; the manager refuses the file
// otherwise, which start-up reports as it does any overlay set-up failure.
#include "shell/overlay.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>

#include "platform/base/littleendian.h"

namespace {

constexpr char OvrSignature[8] = {'T', 'A', 'V', 'O', 'V', 'R', 0x1A, 0x00};
constexpr uint16_t OvrVersion = 1;
constexpr std::size_t OvrHeaderSize = 12;
constexpr std::size_t OvrEntrySize = 12;
constexpr uint16_t OvrMaxEntries = 256;
constexpr uint32_t OvrMaxFileSize = 1u << 20;
// Signature, version and count make the header; an entry is id, reserved,
// offset and size.
static_assert(OvrHeaderSize == sizeof OvrSignature + 2 + 2);
static_assert(OvrEntrySize == 2 + 2 + 4 + 4);

bool ReadWhole(const std::string& hostPath, std::string& out, uint32_t limit) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= limit;
  if (ok) {
    out.assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (ok && done < out.size()) {
      ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n <= 0)
        ok = false;
      else
        done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

struct OverlayManager {
  bool Ready = false;
  bool Ems = false;
  std::string Path;
  std::vector<OverlayDirEntry> Dir;
  std::map<uint16_t, std::string> Cache;
};
OverlayManager Ovr;

}  // namespace

std::string BuildOverlayImage(const std::vector<OverlayEntry>& entries) {
  std::string out(OvrSignature, sizeof OvrSignature);
  base::AppendWord(out, OvrVersion);
  base::AppendWord(out, static_cast<uint16_t>(entries.size()));
  uint32_t offset = static_cast<uint32_t>(OvrHeaderSize + entries.size() * OvrEntrySize);
  for (const OverlayEntry& e : entries) {
    base::AppendWord(out, e.Id);
    base::AppendWord(out, 0);
    base::AppendLong(out, offset);
    base::AppendLong(out, static_cast<uint32_t>(e.Data.size()));
    offset += static_cast<uint32_t>(e.Data.size());
  }
  for (const OverlayEntry& e : entries) out += e.Data;
  return out;
}

bool ParseOverlayDirectory(const std::string& image, std::vector<OverlayDirEntry>& dir) {
  dir.clear();
  if (image.size() < OvrHeaderSize || image.size() > OvrMaxFileSize) return false;
  if (std::memcmp(image.data(), OvrSignature, sizeof OvrSignature) != 0) return false;
  if (base::GetWord(image.data() + 8) != OvrVersion) return false;
  uint16_t count = base::GetWord(image.data() + 10);
  if (count > OvrMaxEntries) return false;
  std::size_t dirEnd = OvrHeaderSize + std::size_t{count} * OvrEntrySize;
  if (dirEnd > image.size()) return false;
  for (uint16_t i = 0; i < count; ++i) {
    std::size_t at = OvrHeaderSize + std::size_t{i} * OvrEntrySize;
    const char* entry = image.data() + at;
    OverlayDirEntry e{base::GetWord(entry), base::GetLong(entry + 4), base::GetLong(entry + 8)};
    // Compared in 64 bits so that offset + size cannot wrap.
    if (e.Offset < dirEnd || uint64_t{e.Offset} + e.Size > image.size()) {
      dir.clear();
      return false;
    }
    dir.push_back(e);
  }
  return true;
}

bool OvrInit(const std::string& hostPath) {
  OvrDone();
  std::string image;
  if (!ReadWhole(hostPath, image, OvrMaxFileSize)) return false;
  if (!ParseOverlayDirectory(image, Ovr.Dir)) return false;
  Ovr.Path = hostPath;
  Ovr.Ready = true;
  return true;
}

void OvrInitEms() { Ovr.Ems = true; }

bool OvrLoad(uint16_t id, std::string& data) {
  data.clear();
  if (!Ovr.Ready) return false;
  if (auto hit = Ovr.Cache.find(id); hit != Ovr.Cache.end()) {
    data = hit->second;
    return true;
  }
  // Read afresh, as an overlay is loaded on demand; the directory is checked
  // again because the file may have changed since start-up.
  std::string image;
  std::vector<OverlayDirEntry> dir;
  if (!ReadWhole(Ovr.Path, image, OvrMaxFileSize) || !ParseOverlayDirectory(image, dir))
    return false;
  for (const OverlayDirEntry& e : dir) {
    if (e.Id != id) continue;
    data = image.substr(e.Offset, e.Size);
    if (Ovr.Ems) Ovr.Cache[id] = data;
    return true;
  }
  return false;
}

void OvrDone() { Ovr = OverlayManager{}; }
