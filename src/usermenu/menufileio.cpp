// Reading and saving whole menu files by DOS path.
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "services/filesave.h"
#include "usermenu/menufile.h"

namespace {
// No menu file is larger than this; anything bigger is not one of ours.
constexpr int64_t MaxMenuFileSize = 16384;

std::string DosErrorReason(const char* what, int code) {
  return std::string(what) + ": " + dos::DosErrorReport(code);
}
}  // namespace

bool LoadMenuFile(const std::string& dosPath, MenuFileData& data, std::string& why) {
  int h = -1;
  if (int e = dos::FileOpen(dosPath, dos::OpenMode::Read, h)) {
    why = DosErrorReason("cannot open the file", e);
    return false;
  }
  int64_t size = 0;
  std::string bytes;
  int e = dos::FileSize(h, size);
  // Checked before the buffer is sized, so an oversized file is never read into memory; a full
  // menu file has at most 8028 + 20 = 8048 bytes. This return skips the shared close below, so it
  // closes the handle itself.
  if (!e && size > MaxMenuFileSize) {
    dos::FileClose(h);
    why = "file too long";
    return false;
  }
  if (!e) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    e = dos::FileRead(h, bytes.data(), bytes.size(), done);
    // Cut to what was really read, so a short read reaches DecodeMenuFile as a short file and is
    // refused there instead of being padded with zeros.
    bytes.resize(done);
  }
  // Closed before e is looked at, so a failed size query or read gives the handle back too.
  dos::FileClose(h);
  if (e) {
    why = DosErrorReason("cannot read the file", e);
    return false;
  }
  return DecodeMenuFile(bytes, data, why);
}

bool SaveMenuFile(const std::string& dosPath, const MenuFileData& data, std::string& why) {
  const std::string bytes = EncodeMenuFile(data);
  if (int e = SaveWholeFile(dosPath, bytes.data(), bytes.size())) {
    why = DosErrorReason("cannot write the file", e);
    return false;
  }
  return true;
}
