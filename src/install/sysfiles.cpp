/*
 * Changes the two start-up files in the boot folder, CONFIG.SYS only after AUTOEXEC.BAT has
 * succeeded. Once both have passed the write check, each goes to ChangeFile with a function that
 * turns its old lines into new ones. ChangeFile gets the backup's path from SetAsideBackup, copies
 * the file there and then writes the new lines. A failure at the second file does not undo the
 * first.
 */
#include "install/sysfiles.h"

#include <cstdio>

#include "install/partialfile.h"
#include "install/textfile.h"

namespace {

// Rewrites one start-up file: a new one when missing, else the backup first
// and the changed lines written over the original.
bool ChangeFile(
    const std::string& bootRoot, const char* name, const char* backupName, const char* stem,
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& rewrite,
    std::vector<KeptBackup>& kept) {
  std::string path = FindNoCase(bootRoot, name);
  TextFile file;
  if (!IsRegularFile(path)) {
    // A missing file is built from no lines, needs no backup and gets CR LF ends, the default of
    // TextFile.
    file.Lines = rewrite({});
    return WriteTextFile(path, file);
  }
  if (!ReadTextFile(path, file)) return false;
  const std::string backup = SetAsideBackup(bootRoot, backupName, stem, path, kept);
  if (backup.empty() || (!SameFileBytes(path, backup) && !CopyFileBytes(path, backup)))
    return false;
  std::vector<std::string> lines = rewrite(file.Lines);
  // Without a write the file also keeps what follows a Ctrl-Z, which reading cuts off.
  if (lines == file.Lines) return true;
  file.Lines = std::move(lines);
  return WriteTextFile(path, file);
}

}  // namespace

std::string SetAsideBackup(const std::string& folder, const std::string& backupName,
                           const std::string& stem, const std::string& current,
                           std::vector<KeptBackup>& kept) {
  const std::string backup = FindNoCase(folder, backupName);
  // A missing backup also comes this way, and its path is returned for the new copy.
  if (!IsRegularFile(backup) || SameFileBytes(current, backup)) {
    if (IsRegularFile(backup) || !FileOrLinkExists(backup)) return backup;
    return "";  // a folder or a device in the way
  }
  const std::string moved = FreeNumberedName(folder, stem);
  if (moved.empty() || std::rename(backup.c_str(), (folder + "/" + moved).c_str()) != 0) return "";
  // Noted at once, so the caller learns of the move even when a later step fails.
  kept.push_back({backup.substr(backup.rfind('/') + 1), moved});
  // The old spelling went with the rename: "autoexec.bak" is now "AUTOEXEC.001", and the new
  // backup is "AUTOEXEC.BAK".
  return folder + "/" + backupName;
}

bool ModifySystemFiles(const std::string& bootRoot, const std::string& installPath,
                       const std::function<void(const std::string&)>& showError,
                       std::vector<KeptBackup>& kept) {
  RemovePartialFiles(bootRoot);
  for (const char* name : {"AUTOEXEC.BAT", "CONFIG.SYS"}) {
    const std::string path = FindNoCase(bootRoot, name);
    if (IsRegularFile(path) && !WritableFile(path)) return false;
  }
  if (!ChangeFile(
          bootRoot, "AUTOEXEC.BAT", "AUTOEXEC.BAK", "AUTOEXEC",
          [&](const std::vector<std::string>& lines) {
            return RewriteAutoexec(lines, installPath);
          },
          kept))
    return false;
  return ChangeFile(
      bootRoot, "CONFIG.SYS", "CONFIG.BAK", "CONFIG",
      [&](const std::vector<std::string>& lines) {
        ConfigRewrite r = RewriteConfigSys(lines);
        if (showError)
          for (const std::string& m : r.Messages) showError(m);
        return r.Lines;
      },
      kept);
}
