// RunDosCommand: the one routine through which the shell runs a DOS command
// or an interactive command shell while the desktop is suspended, with or
// without swapping; and the run of TAVCPROG.BAT for commands 65022/65023.
#pragma once

#include <functional>
#include <string>

#include "services/startdir.h"

// What the command layer needs of the rest of the program; main wires these
// (each may stay empty: it is then skipped, or a plain default is used).
struct DosCommandHooks {
  std::function<void()> SuspendScreen;    // tv::SuspendScreen
  std::function<void()> ResumeScreen;     // tv::ResumeScreen, broadcast 54002, redraw all
  std::function<bool()> SwapMode;         // ConfigRecord option 0x0200
  std::function<std::string()> SwapDir;   // ConfigRecord SwapDir
  std::function<std::string()> StartDir;  // StartDir
  // After a failed swap: MsgBox(SwapFailedText, 0401h), clear option 0x0200, save TAV.CFG.
  std::function<void()> SwapFailed;
  // An error box for a refused command (too long, ...): MsgBox(text, 0401h).
  std::function<void(const std::string&)> Error;
  // Waits for a key with a non-zero character code (the pause); default reads the terminal.
  std::function<void()> WaitKey;
};
extern DosCommandHooks DosCommandLayer;

inline constexpr const char* SwapFailedText =
    "Unable to perform memory swap, Swapping Mode disabled";
inline constexpr const char* ShellBannerText = "Type EXIT to return to Tavora...";
inline constexpr const char* PressAnyKeyText = "Press any key...";
inline constexpr const char* CommandTooLongText = "Command line too long";
inline constexpr const char* ComSpecTooLongText = "Command shell path too long";

// The swap engine entry, bound by the program's main once the engine is set
// up, so that the command layer needs no knowledge of it; unbound (as in the
// tests) RunDosCommand calls the engine of this folder. useEmsSwap is not
// kept: the engine reads its UseEmsSwap setting itself.
using SwapExecEntry = int16_t (*)(const std::string& command, bool useShell,
                                  void (*progress)(uint8_t, uint16_t), const std::string& swapFile);
void BindSwapEngine(SwapExecEntry entry, bool* useEmsSwap);

// Runs Command (empty without Pause: an interactive shell); Pause waits for a
// key afterwards (and never swaps; an empty command then runs as an empty -c line). The screen is
// back and redrawn when it returns.
void RunDosCommand(const std::string& command, bool pause);

// The swap file path: SwapDir (or StartDir) with a backslash, then TAV.SWP.
std::string SwapFilePath();

// Commands 65022/65023: StartDir's TAVCPROG.BAT through RunDosCommand without
// pause (in swap mode through SwapExec with the command shell).
void RunRestartBatchFile(const std::string& batchPath);
