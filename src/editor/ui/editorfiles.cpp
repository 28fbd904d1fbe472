#include "editor/ui/editorfiles.h"

#include "platform/dos/files.h"
#include "platform/dos/paths.h"

TReadResult ReadWholeFile(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                          int& dosError) {
  int h = -1;
  int64_t size = 0;
  bytes.clear();
  dosError = dos::FileOpen(dosPath, dos::OpenMode::Read, h);
  if (dosError) return TReadResult::Failed;
  dosError = dos::FileSize(h, size);
  if (!dosError && static_cast<uint64_t>(size) > maxSize) {
    dos::FileClose(h);
    return TReadResult::TooLarge;
  }
  if (!dosError) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t total = 0;
    while (!dosError && total < bytes.size()) {
      std::size_t done = 0;
      dosError = dos::FileRead(h, bytes.data() + total, bytes.size() - total, done);
      if (done == 0) break;  // the file became shorter meanwhile
      total += done;
    }
    bytes.resize(total);
  }
  dos::FileClose(h);
  return dosError ? TReadResult::Failed : TReadResult::Ok;
}

bool ReadFileOrTell(const std::string& dosPath, uint64_t maxSize, std::string& bytes,
                    MsgFormat tooLarge) {
  int e = 0;
  switch (ReadWholeFile(dosPath, maxSize, bytes, e)) {
    case TReadResult::TooLarge: MsgBox(tooLarge, {dos::NameOf(dosPath)}, mfErrorOK); return false;
    case TReadResult::Failed:
      MsgBox("Unable to read %s (DOS error %s)", {dosPath, std::to_string(e)}, mfErrorOK);
      return false;
    case TReadResult::Ok: break;
  }
  return true;
}

bool MayWrite(const std::string& dosPath) {
  if (dos::IsDir(dosPath)) {
    MsgBox("%s is a directory", {dosPath}, mfErrorOK);
    return false;
  }
  uint8_t attr = 0;
  if (dos::GetFAttr(dosPath, attr) == 0 && (attr & dos::faReadOnly)) {
    MsgBox("%s is read-only", {dos::NameOf(dosPath)}, mfErrorOK);
    return false;
  }
  return true;
}
