#include "install/sysfiles.h"

#include "install/textfile.h"

namespace {

// Rewrites one start-up file: a new one when missing, else backup first
// (kept when one exists) and the changed lines written over the original.
bool ChangeFile(const std::string& bootRoot, const char* name, const char* backupName,
                const std::function<std::vector<std::string>(const std::vector<std::string>&)>&
                    rewrite) {
  std::string path = FindNoCase(bootRoot, name);
  TextFile file;
  if (!IsRegularFile(path)) {
    file.Lines = rewrite({});
    return WriteTextFile(path, file);
  }
  if (!ReadTextFile(path, file)) return false;
  std::vector<std::string> lines = rewrite(file.Lines);
  if (lines == file.Lines) return true;
  std::string backup = FindNoCase(bootRoot, backupName);
  if (!IsRegularFile(backup) && !CopyFileBytes(path, backup)) return false;
  file.Lines = std::move(lines);
  return WriteTextFile(path, file);
}

}  // namespace

bool ModifySystemFiles(const std::string& bootRoot, const std::string& installPath,
                       const std::function<void(const std::string&)>& showError) {
  if (!ChangeFile(bootRoot, "AUTOEXEC.BAT", "AUTOEXEC.BAK",
                  [&](const std::vector<std::string>& lines) {
                    return RewriteAutoexec(lines, installPath);
                  }))
    return false;
  return ChangeFile(bootRoot, "CONFIG.SYS", "CONFIG.BAK",
                    [&](const std::vector<std::string>& lines) {
                      ConfigRewrite r = RewriteConfigSys(lines);
                      if (showError)
                        for (const std::string& m : r.Messages) showError(m);
                      return r.Lines;
                    });
}
