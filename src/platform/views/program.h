// TProgram and TApplication: the desktop, the menu bar and the status line
// on the screen, the event loop, the command set and idle work. The loop
// wakes at least every 100 ms; Idle runs in every modal loop.
//
// Commands 0-255 can be disabled; all others are always enabled. A command
// event whose command is disabled is dropped before any view sees it.
#pragma once
#include <initializer_list>
#include <string>

#include "platform/views/group.h"

namespace tv {

class TMenuBar;
class TStatusLine;
class TDeskTop;
class TWindow;

class TBackground : public TView {
 public:
  TBackground(const TRect& bounds, uint8_t pattern);
  void Draw() override;
  TPalette GetPalette() const override;
  uint8_t Pattern;
};

class TDeskTop : public TGroup {
 public:
  explicit TDeskTop(const TRect& bounds);
  void HandleEvent(TEvent& event) override;  // cmNext, cmPrev
  // Follows the terminal: the windows re-lay by their grow modes, centred
  // ones stay centred, and none is left sticking out.
  void ChangeBounds(const TRect& bounds) override;
  // Arranges the tileable windows inside r (a window that cannot shrink to
  // its place is moved to lie inside r).
  void Cascade(const TRect& r);
  void Tile(const TRect& r);
  virtual void TileError() {}
  TBackground* Background = nullptr;
};

class TProgram : public TGroup {
 public:
  TProgram();
  ~TProgram() override;

  // Builds desktop, status line and menu bar through the Init virtuals.
  // A derived constructor calls it (Run calls it when nobody did).
  void InitScreen();
  virtual TStatusLine* InitStatusLine(TRect r);  // r: the whole screen
  virtual TMenuBar* InitMenuBar(TRect r);
  virtual TDeskTop* InitDeskTop(TRect r);

  // The loop until EndModal(cmQuit) or an ending script; exceptions that
  // escape a view end the program: terminal restored, message, exit 1.
  void Run();
  void GetEvent(TEvent& event) override;
  void PutEvent(const TEvent& event) override;
  void HandleEvent(TEvent& event) override;
  virtual void Idle();
  virtual void OutOfMemory() {}
  // True when the memory reserve is touched; the system asks its arena.
  virtual bool LowMemory() { return false; }
  // The view if it is valid (Valid(cmValid)) and memory is not low; else
  // frees it and returns nullptr (after OutOfMemory when memory is low).
  TView* ValidView(TView* view);
  // Inserts a valid window into the desktop; nullptr when refused.
  TWindow* InsertWindow(TWindow* window);
  uint16_t ExecuteDialog(TView* dialog, void* data = nullptr);
  void Redraw();  // everything again (after a palette change or a child program)
  TPalette GetPalette() const override;
  uint16_t GetHelpCtx() override;

  // The command set.
  static bool CommandEnabled(uint16_t command);
  static void EnableCommands(std::initializer_list<uint16_t> commands);
  static void DisableCommands(std::initializer_list<uint16_t> commands);
  static void EnableCommand(uint16_t command);
  static void DisableCommand(uint16_t command);

  // The help context of the view with the focus (of the open menu item
  // while a menu runs).
  uint16_t CurrentHelpCtx();

 protected:
  bool initialised_ = false;
  bool idledBeforeWait_ = false;
};

class TApplication : public TProgram {
 public:
  TApplication();
  ~TApplication() override;
  // Suspends the screen (for a child program) and takes it back, redrawn.
  void Suspend();
  void Resume();
};

// Takes the keys typed ahead (the key ring and what the device holds)
// without waiting; true when Esc was among them. Long jobs ask it between
// their steps, so that Esc ends them; the other keys are dropped, or kept
// for later in the key ring (without their shift state).
bool EscapeTyped(bool keepOtherKeys);

// The next key that waits (one put back, one of the key ring, one from the
// device), taken without waiting; other events before it are dropped. What
// the printing asks between characters: only the next key counts there.
bool TakeWaitingKey(TEvent& event);

// The one program and its parts (nullptr when not there).
extern TProgram* Application;
extern TDeskTop* DeskTop;
extern TMenuBar* MenuBar;
extern TStatusLine* StatusLine;

}  // namespace tv
