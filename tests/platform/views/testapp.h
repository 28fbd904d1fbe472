// A small application on the headless screen for the framework's tests: it
// records every command that reaches it and counts idle passes.
#pragma once
#include <string>
#include <vector>

#include "platform/views/views.h"

namespace viewtest {

using namespace tv;

enum : uint16_t {
  cmOpen = 1001,
  cmSave = 240 /* can be disabled */,
  cmExport = 1003,
  cmRepair = 1004,
  cmGone = 1005,
  cmExitItem = 1006,
  cmEditPlace = 255
};

class HintLine : public TStatusLine {
 public:
  using TStatusLine::TStatusLine;
  // Notes the context before answering, so a test can see what was asked for and in what order.
  // Context 201 gives "hint 201", and 0 gives an empty string.
  std::string Hint(uint16_t ctx) override {
    asked.push_back(ctx);
    return ctx ? "hint " + std::to_string(ctx) : "";
  }
  std::vector<uint16_t> asked;
};

class TestApp : public TApplication {
 public:
  // InitScreen is called from the body, when withMenu_ is set and virtual calls already reach this
  // class's overrides. Tests can therefore insert windows as soon as the object exists, before
  // Run.
  explicit TestApp(bool withMenu = true) : withMenu_(withMenu) { InitScreen(); }
  TMenuBar* InitMenuBar(TRect r) override {
    r.b.y = r.a.y + 1;
    // Without a menu there is still a bar, holding an empty menu, so the caller gets an object and
    // not null.
    if (!withMenu_) return new TMenuBar(r, NewMenu(nullptr));
    // Each item takes its successor as the last argument, so the list is built from the inside out
    // and reads in screen order.
    TMenu* file = NewMenu(
        NewItem("~O~pen", "F3", kbF3, cmOpen, 201,
                NewItem("~S~ave", "F2", kbF2, cmSave, 202,
                        NewItem("~G~one", "", 0, 0, 203,  // refused: leaves no item
                                NewLine(NewItem("E~x~it", "Alt+X", kbAltX, cmExitItem, 149))))));
    TMenu* dbUtils = NewMenu(
        NewItem("~E~xport Data", "", 0, cmExport, 711, NewItem("~R~epair", "", 0, cmRepair, 714)));
    TMenu* utilities = NewMenu(NewSubMenu("~D~atabase Utils", 710, dbUtils));
    TMenu* window = NewMenu(NewItem("~C~lose", "Esc", kbEsc, cmClose, 138,
                                    NewItem("~Z~oom", "Alt+F5", kbAltF5, cmZoom, 140,
                                            NewItem("~N~ext", "Alt+F6", kbAltF6, cmNext, 141))));
    return new TMenuBar(
        r, NewMenu(NewSubMenu("~F~ile", 151, file,
                              NewItem("~E~dit", "", 0, cmEditPlace, 150,
                                      NewSubMenu("~U~tilities", 700, utilities,
                                                 NewSubMenu("~W~indow", 137, window))))));
  }
  TStatusLine* InitStatusLine(TRect r) override {
    // Keeps only the last row of the rectangle: a bottom edge of 25 gives row 24.
    r.a.y = r.b.y - 1;
    hints = new HintLine(r, NewStatusDef(0, 0xFFFF,
                                         NewStatusKey("~F1~ Help", kbF1, cmHelp,
                                                      NewStatusKey("~F10~ Menu", kbF10, cmMenu))));
    return hints;
  }
  // The base class goes first, so a command it has used up and cleared is missing from the list.
  // What is left is recorded, then cleared.
  void HandleEvent(TEvent& e) override {
    TApplication::HandleEvent(e);
    if (e.what == evCommand) {
      commands.push_back(e.message.command);
      ClearEvent(e);
    }
  }
  void Idle() override {
    TApplication::Idle();
    ++idles;
  }
  std::vector<uint16_t> commands;
  int idles = 0;
  // Null until InitStatusLine has run; it is the same object that was returned as the status line,
  // kept here to read its asked list.
  HintLine* hints = nullptr;

 private:
  bool withMenu_;
};

// A window that answers one broadcast and can refuse to close.
class Probe : public TWindow {
 public:
  // With answers 0 the window answers no broadcast.
  Probe(const TRect& r, std::string title, int number, uint16_t answers = 0)
      : TWindow(r, std::move(title), number), answers_(answers) {}
  void HandleEvent(TEvent& e) override {
    TWindow::HandleEvent(e);
    // Clearing the event is the answer: Message then returns this window to the sender.
    if (e.what == evBroadcast && answers_ && e.message.command == answers_) ClearEvent(e);
  }
  bool Valid(uint16_t command) override {
    if (command == cmClose && refuseClose) return false;
    return TWindow::Valid(command);
  }
  bool refuseClose = false;

 private:
  uint16_t answers_;
};

// Counts only direct children of the desktop that are windows. DeskTop must exist by then.
inline int WindowCount() {
  int n = 0;
  for (TView* v : DeskTop->Subviews())
    if (dynamic_cast<TWindow*>(v)) ++n;
  return n;
}

}  // namespace viewtest
