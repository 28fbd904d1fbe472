// The installation routine: the path dialog and its checks, the unpacking of
// both disks with the disk change, the launcher M.BAT, and the optional
// change of the boot drive's AUTOEXEC.BAT and CONFIG.SYS. The dialogs are
// behind InstallUi, so the same routine runs on the screen and in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/commands.h"
#include "services/msgboxflags.h"

// Dialog results.
enum : uint16_t { cmInstallOK = 10, cmInstallCancel = 11, cmInstallYes = 12, cmInstallNo = 13 };

class InstallUi {
 public:
  virtual ~InstallUi() = default;
  // "Select Installation Path": shows path, returns 10 (path edited) or 11.
  virtual uint16_t PathDialog(std::string& path) = 0;
  // The installer's message box; the command of the pressed button, 11 for Esc.
  virtual uint16_t MsgBox(const std::string& text, uint16_t flags) = 0;
  // "Installing Tavora": opened, written to (a text at column x, row y,
  // width columns wide) and closed.
  virtual void OpenProgress() = 0;
  virtual void ProgressText(int x, int y, int width, const std::string& text) = 0;
  virtual void CloseProgress() = 0;
  // "System File Modification Option": true for Yes.
  virtual bool SystemFileDialog(const std::string& installPath) = 0;
  // "Installation Complete", the short form after the automatic change or the
  // one listing the changes to make by hand; notes say where older backups
  // went, a line each.
  virtual void CompletionDialog(bool automatic, const std::string& installPath,
                                const std::vector<std::string>& notes) = 0;
};

struct InstallOutcome {
  int ExitCode = 0;       // 1 after AbortInstall
  bool WarmBoot = false;  // the system files were changed: start the boot drive
  std::string InstallPath;
};

// Runs the whole installation from the current directory (the distribution
// disk) on the DOS layer's drives.
InstallOutcome RunInstallation(InstallUi& ui);

// The default installation path: where KRV.EXE is found on the PATH (the
// current directory first), else C:\TAVORA.
std::string DefaultInstallPath();

// The checks of the path dialog's input. On success returns "" and sets
// installPath (upper case, trailing backslash); otherwise the message, with
// installPath set to the normalised input to show again. Creates the missing
// directories.
std::string CheckInstallPath(const std::string& input, std::string& installPath);

// The progress texts: "%3d%%" of written bytes (100% for an empty member).
std::string ProgressPercent(uint32_t written, uint32_t size);
