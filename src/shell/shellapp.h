// The application object: main menu, status line, F1 help, the dispatch of
// the main menu's commands, idle duties and the ways out.
#pragma once

#include <functional>

#include "platform/views/menu.h"
#include "platform/views/program.h"

class ShellApp : public tv::TApplication {
 public:
  // Builds the screen, the menus and the status line, applies the stored
  // palette, starts the session and greets a first start with the About
  // window. StartDir and ConfigRecord must be set up before.
  ShellApp();
  // Releases the record manager's cache (through the shutdown routines)
  // before the platform goes; closes the windows and saves TAV.CFG when its
  // record changed (RecentMenus, LastActivity, ...) or the file is missing.
  ~ShellApp() override;

  void GetEvent(tv::TEvent& event) override;
  void HandleEvent(tv::TEvent& event) override;
  void Idle() override;
  tv::TMenuBar* InitMenuBar(tv::TRect r) override;
  tv::TStatusLine* InitStatusLine(tv::TRect r) override;
  void OutOfMemory() override;

  bool FirstStart() const { return firstStart_; }

 private:
  bool Help();
  void SaveSettings();
  void ExitCommand(tv::TEvent& event);
  void RebuildMenuBar();
  void KeepUserMenuOpen();

  bool firstStart_ = false;
  bool helpActive_ = false;
  // The idle reopening of a user menu: posted, dispatched, and given up
  // after a dispatch that left no window (until one is seen again).
  bool reopenPosted_ = false;
  bool reopenDispatched_ = false;
  bool reopenFailed_ = false;
};

// Routines the shell runs without knowing their modules; src/tav/main.cpp
// sets them. UseEmsSwap is told the option bit 0080h at construction; the
// shutdown routines run first in the destructor (the page cache release);
// the log-off routines run when a user logs off without leaving the program,
// before the next session starts (windows the next user may not be allowed).
void SetUseEmsSwapRoutine(std::function<void(bool)> routine);
void AddShutdownRoutine(std::function<void()> routine);
void AddLogOffRoutine(std::function<void()> routine);
void ClearShellRoutines();

// The menu bar's type: the clock bar of the shell when one is plugged in,
// else the platform's bar.
using MenuBarFactory = std::function<tv::TMenuBar*(const tv::TRect&, tv::TMenu*)>;
void SetMenuBarFactory(MenuBarFactory factory);
