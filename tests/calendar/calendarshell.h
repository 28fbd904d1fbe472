// The whole shell on the headless screen in a start directory of its own,
// with the calendar and the editors plugged in as main does it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "calendar/ui/calendardialog.h"
#include "calendar/ui/todowindow.h"
#include "database/database.h"
#include "editor/ui/editors.h"
#include "platform/bios/clock.h"
#include "platform/views/views.h"
#include "services/config.h"
#include "services/ui/broadcasts.h"
#include "support/shellstart.h"

class CalendarShell : public shelltest::StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
    // The record manager as main starts it, for the appointment book.
    FbInit();
    PagestackInit();
    LockWaitPauseMs = 1;
  }
  void TearDown() override {
    FbCloseAll();
    PagestackRelease();
    StartDirTest::TearDown();
  }
  // After the test has set ConfigRecord: the start-up, the routines.
  void Start() {
    StartWithConfig();
    RegisterCalendarRoutines();
    SetSessionEndCheck(CalendarAgreesToEnd);
    AddLogOffRoutine(CloseCalendarWindows);
    InstallEditors();
    SetCommandRoutine(cmTextEditor, [](uint16_t, void* info) {
      OpenTextEditor(*static_cast<const std::string*>(info));
    });
  }
  // The headless screen with the clock frozen on a day of the test's.
  tv::THeadless& Screen(int year = 2026, int month = 3, int day = 17) {
    auto& h = tv::UseHeadless();
    bios::DateTime at;
    at.year = static_cast<uint16_t>(year);
    at.month = static_cast<uint8_t>(month);
    at.day = static_cast<uint8_t>(day);
    at.hour = 9;
    bios::TheClock().Freeze(at);
    return h;
  }

  // The built tavdb run in the start folder: what it printed.
  std::string Tavdb(const std::string& args) const {
    return RunTool("cd '" + dir + "' && '" TAV_BINARY_DIR "/tavdb' " + args + " 2>&1");
  }
  std::string Read(const std::string& n) const { return ReadBytes(dir + "/" + n); }
  void Write(const std::string& n, const std::string& bytes) const {
    WriteBytes(dir + "/" + n, bytes);
  }
  bool Exists(const std::string& n) const { return HostExists(dir + "/" + n); }

  static CalendarDialog* Calendar() {
    return dynamic_cast<CalendarDialog*>(PresentWindow(cmCalendarPresent));
  }
  static TodoWindow* Todo() { return dynamic_cast<TodoWindow*>(PresentWindow(cmTodoListPresent)); }
  // A cell of the grid on the screen.
  static tv::TPoint GridPoint(int x, int y) { return Calendar()->Grid->MakeGlobal({x, y}); }
  // A row of the grid as code-page 437 bytes.
  static std::string GridRow(tv::THeadless& h, int y) {
    tv::TPoint at = GridPoint(0, y);
    return h.RowCp437(at.y).substr(static_cast<std::size_t>(at.x), GridWidth);
  }
  std::string dir;  // the start directory, drive C:
};

inline std::ostream& operator<<(std::ostream& os, const GridDay& d) {
  return os << d.Day << "/" << d.Month << "/" << d.Year;
}
