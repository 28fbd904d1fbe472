/*
 * Decides whether a save may go to a path and tells the user why when it refuses.
 */
#include "editor/ui/editorfiles.h"

#include "platform/dos/files.h"
#include "platform/dos/paths.h"

bool MayWrite(const std::string& dosPath) {
  if (dos::IsDir(dosPath)) {
    MsgBox("%s is a directory", {dosPath}, mfErrorOK);
    return false;
  }
  uint8_t attr = 0;
  // A path whose attributes cannot be read, such as a new file's, passes.
  if (dos::GetFAttr(dosPath, attr) == 0 && (attr & dos::faReadOnly)) {
    MsgBox("%s is read-only", {dos::NameOf(dosPath)}, mfErrorOK);
    return false;
  }
  return true;
}
