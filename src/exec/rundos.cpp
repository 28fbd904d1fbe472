#include "exec/rundos.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "exec/commandline.h"
#include "exec/returncommands.h"
#include "exec/swapexec.h"
#include "platform/base/ascii.h"
#include "platform/dos/batch.h"
#include "platform/dos/console.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/dos/spawn.h"

DosCommandHooks DosCommandLayer;

namespace {

SwapExecEntry gSwapExec = nullptr;

int16_t EngineEntry(const std::string& command, bool useShell, void (*progress)(uint8_t, uint16_t),
                    const std::string& swapFile) {
  return SwapExec(command, useShell, progress, swapFile);
}

void Write(int fd, const std::string& s) {
  std::size_t at = 0;
  while (at < s.size()) {
    ssize_t n = ::write(fd, s.data() + at, s.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

void RunHost(const HostCommand& hc) {
  ExportDriveTable();
  int status = 0;
  dos::SpawnWait(hc.Program, hc.Args,
                 status);  // a failed start is not reported: the desktop comes back
}

void RunPlain(const std::string& command) { RunHost(ShellCommandFor(command)); }

void WaitForKey() {
  auto& h = DosCommandLayer;
  Write(1, std::string("\r\n") + PressAnyKeyText);
  if (h.WaitKey)
    h.WaitKey();
  else
    dos::ReadKey();
  // The next output, the next command's included, starts on a line of its own.
  Write(1, "\r\n");
}

}  // namespace

void BindSwapEngine(SwapExecEntry entry, bool* useEmsSwap) {
  gSwapExec = entry;
  (void)useEmsSwap;  // the engine's UseEmsSwap is the one global; the pointer is kept for the
                     // call's shape
}

std::string SwapFilePath() {
  std::string dir = DosCommandLayer.SwapDir ? DosCommandLayer.SwapDir() : std::string();
  if (dir.empty()) dir = DosCommandLayer.StartDir ? DosCommandLayer.StartDir() : dos::CurrentDir();
  return dos::DirPrefix(dir) + SwapFileName;
}

void RunDosCommand(const std::string& command, bool pause) {
  auto& h = DosCommandLayer;
  if (command.size() > CommandMax) {
    if (h.Error) h.Error(CommandTooLongText);
    return;
  }
  bool swapMode = h.SwapMode && h.SwapMode();
  SwapExecEntry swap = gSwapExec ? gSwapExec : &EngineEntry;
  if (h.SuspendScreen) h.SuspendScreen();
  int result = 0;
  bool swapped = false;
  if (pause) {
    // The DOS window: the line runs here, so what it changes (CD, a drive,
    // SET, a batch file's CDs) stays, as on DOS; never swapped. An empty
    // line is the command shell's to run, and the user sees the result
    // before the desktop comes back.
    if (command.empty())
      RunHost({dos::ComSpecHost(), {"-c", ""}});
    else
      dos::RunCommandLine(command, dos::BatchOptions{});
    WaitForKey();
  } else if (!command.empty()) {
    if (swapMode) {
      std::string path = SwapFilePath();
      result = path.size() > SwapPathMax ? -5 : swap(command, true, nullptr, path);
      swapped = true;
    } else {
      RunPlain(command);
    }
  } else {
    Write(1, std::string(ShellBannerText) + "\r\n");
    ReturnCommands back;  // EXIT, as the banner says
    if (swapMode) {
      std::string path = SwapFilePath();
      result = path.size() > SwapPathMax ? -5 : swap(std::string(), true, nullptr, path);
      swapped = true;
    } else {
      RunPlain(std::string());
    }
  }
  if (h.ResumeScreen) h.ResumeScreen();
  if (swapped && result < 0) {
    if (h.SwapFailed) h.SwapFailed();
  } else if (swapped && result == 1 && SwapImageSaveFailed() && h.Error) {
    // A save that failed ran nothing: say so instead of coming back silently.
    h.Error("Unable to save the swap image");
  } else if (swapped && result == 1 && SwapCommandRefused() && h.Error) {
    // Only the command shell's path can be too long here: the line was checked above.
    h.Error(ComSpecTooLongText);
  }
}

void RunRestartBatchFile(const std::string& batchPath) {
  RunDosCommand(batchPath, false);
  // It has had its run: left behind, the launcher would run the entry once
  // more when the shell is left later.
  if (dos::IsFile(batchPath)) dos::DeleteFile(batchPath);
}
