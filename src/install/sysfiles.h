// The changes to the boot drive's AUTOEXEC.BAT and CONFIG.SYS that make the
// shell start with the computer: the installation directory on the PATH, the
// launcher line M at the end, at least 20 FILES and 20 BUFFERS.
#pragma once

#include <functional>
#include <string>
#include <vector>

// True when the line sets the PATH ("PATH x", "PATH=x", "SET PATH=x", with
// blanks and case as DOS allows); valueStart is where its value begins.
bool IsPathCommand(const std::string& line, size_t* valueStart = nullptr);

// AUTOEXEC.BAT rewritten for installPath (upper case, no trailing
// backslash): the directory put in front of every PATH command that lacks it
// (a PATH line added at the top when there is none), launcher lines "KV" of
// an earlier version dropped, "M" added at the end unless there.
std::vector<std::string> RewriteAutoexec(const std::vector<std::string>& lines,
                                         const std::string& installPath);

struct ConfigRewrite {
  std::vector<std::string> Lines;
  std::vector<std::string> Messages;  // for error boxes: values that could not be read
};

// CONFIG.SYS with FILES and BUFFERS raised to 20 where lower, added when
// missing; a BUFFERS line keeps its secondary count (15,0 -> 20,0).
ConfigRewrite RewriteConfigSys(const std::vector<std::string>& lines);

// An older backup moved aside, so that nothing it held is lost: names in
// its folder ("AUTOEXEC.BAK", "AUTOEXEC.001").
struct KeptBackup {
  std::string Was, Now;
};

// Makes room for a new backup of the file current (host paths) under
// backupName in folder: an older backup with other bytes moves to the first
// free stem.001 .. stem.999 (kept tells), one with the same bytes stays. The
// path the new backup goes to, or "" on failure.
std::string SetAsideBackup(const std::string& folder, const std::string& backupName,
                           const std::string& stem, const std::string& current,
                           std::vector<KeptBackup>& kept);

// Applies both rewrites to AUTOEXEC.BAT and CONFIG.SYS in bootRoot (the host
// folder of the boot drive's root). Each existing file is first copied byte
// for byte to AUTOEXEC.BAK / CONFIG.BAK, an older backup set aside as above;
// the new file is written beside it and renamed over it. A file that would
// not change is not written. A read-only AUTOEXEC.BAT or CONFIG.SYS is
// refused before anything is changed, as DOS refuses to write it. showError
// gets the CONFIG.SYS messages. False on any I/O failure.
bool ModifySystemFiles(const std::string& bootRoot, const std::string& installPath,
                       const std::function<void(const std::string&)>& showError,
                       std::vector<KeptBackup>& kept);
