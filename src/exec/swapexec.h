// The swap-and-exec engine: runs a program while the shell's arena is written
// out (to the EMS stand-in or to TAV.SWP) and its pages are given back to the
// kernel; afterwards the image is read back to the same addresses.
#pragma once

#include <cstdint>
#include <string>

namespace dos {
class Arena;
}

// Settings (plain globals, as the engine keeps them).
extern bool UseEmsSwap;       // EMS may be used (the shell sets it from option 0x0080)
extern bool QuietEmsSwap;     // an EMS swap switches the messages off for the rest of the run
extern bool AllowFloppySwap;  // a swap file may be put on a floppy drive
extern bool HiddenSwapFile;   // kept for the settings' sake: a host file has no hidden bit

// The EMS stand-in: memory outside the process (a sealed memory file) of this
// many 16 KB pages; 0 = no EMS driver. Set from $TAV_EMS_KB by InitSwapEngine
// (or at the first swap), or by the caller before that.
extern uint32_t EmsStandInPages;

// The arena that is swapped (the process arena unless a caller chooses another).
extern dos::Arena* SwapArena;

// Progress phases: 0 start, 1 interactive shell (value: KB it will have),
// 2 child ended, 3 done.
using SwapProgressProc = void (*)(uint8_t phase, uint16_t value);

// Result: -5 no place for the image (nothing run); 1 the image could not be
// saved or the command was refused (nothing run); else the DOS EXEC code of the
// run (0 = the child ran). With useShell (or an empty command) the command runs
// through the command shell; without it the first word is the program (a full
// path) and the rest its arguments.
int16_t SwapExec(const std::string& command, bool useShell, SwapProgressProc progress,
                 const std::string& swapFile);

// The reason for the last result that was not 0 (the tests show it when a
// run fails).
const std::string& SwapExecError();
// True when the last SwapExec could not save the image (result 1, nothing run).
bool SwapImageSaveFailed();
// True when the last SwapExec refused a command or command shell path longer
// than its field (result 1, nothing run): it is never cut.
bool SwapCommandRefused();

void SetShowMessages(bool show);
bool ShowMessages();

// Reads $TAV_EMS_KB and installs the exit and signal handlers that remove a
// swap file and free the stand-in pages on every way out. SwapExec calls it too; calling it at
// start makes sure it is there before anything is swapped.
void InitSwapEngine();

constexpr std::size_t SwapPathMax = 79;
constexpr std::size_t CommandMax = 255;
constexpr std::size_t ComSpecMax = 127;
