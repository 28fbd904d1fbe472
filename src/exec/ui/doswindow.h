// The DOS command window: a small dialog in which the user types DOS
// commands; they run through RunDosCommand while the desktop is suspended.
// While it is active the current directory follows the file manager's origin
// (or StartDir); when it is left or closed every hard drive goes back to its
// root and the current directory to StartDir.
#pragma once

#include <cstdint>
#include <string>

#include "platform/stream/stream.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/streamtypes.h"

constexpr uint16_t hiDosCommand = 134;  // history of the input line

class DosWindow : public tv::TDialog {
 public:
  DosWindow();
  ~DosWindow() override;  // resets the drives

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;

  // The 30 characters of the directory line, as its view draws them.
  std::string DirectoryLine();

  bool SyncDir = true;
  std::string DirPath;  // at most 79
  std::string Command;  // at most 80
  tv::TInputLine* Input = nullptr;

 private:
  void Run(bool shell);
};

// Plugs command 55000 into the shell's dispatch and wires the DOS command
// layer (main calls it at start-up).
void RegisterDosWindowRoutines();
// The DOS window in the platform's object streams (type 55000).
class StoredDosWindow : public tv::TStreamable {
 public:
  int16_t X = 0, Y = 0;  // origin on the desktop
  std::string DirPath;   // at most 79
  std::string Command;   // at most 80
  uint16_t StreamType() const override { return DosWindowType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);
  // What a window stores: a directory on a floppy drive is replaced by
  // StartDir (without trailing backslash), as the floppy may be gone.
  static StoredDosWindow From(const DosWindow& window);
  // A new window as stored: the command in its input line, the directory
  // taken over when it is first drawn.
  DosWindow* Restore() const;
};
void RegisterDosWindowType();

// Command 55000: selects the DOS window or opens one.
void OpenDosWindow();
// Closes the DOS window when there is one (log-off: the next user may not
// have the right to it).
void CloseDosWindow();
// Every listed hard drive back to its root, then StartDir current.
void ResetDrives();

// Fills the hooks of the DOS command layer that are still empty with the
// shell's screen, configuration and message boxes: the suspend and resume of
// the desktop (broadcast 54002, everything redrawn), swap mode and SwapDir
// from ConfigRecord, StartDir, error boxes, and after a failed swap the
// message, swap mode switched off and TAV.CFG saved.
void WireDosCommandLayer();
// What happens after a failed swap (exposed for tests).
void SwapFailedSaveConfig();

// How the window runs a command; RunDosCommand unless a test replaces it.
using DosCommandRunner = void (*)(const std::string& command, bool pause);
void SetDosCommandRunner(DosCommandRunner runner);
