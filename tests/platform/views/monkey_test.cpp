// Random keys and mouse actions over menus, windows and dialogs: whatever
// the user does, nothing crashes, nothing leaks and the run ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>

#include "testapp.h"

namespace {

using namespace viewtest;

// A window with controls that opens a modal dialog on a command.
class Busy : public TWindow {
 public:
  Busy(const TRect& r, int n) : TWindow(r, "Busy", n) {
    Options |= ofTileable;
    auto* in = new TInputLine(TRect(2, 2, 20, 3), 30);
    Insert(in);
    Insert(new THistory(TRect(20, 2, 23, 3), in, 9));
    auto* bar = StandardScrollBar(sbVertical);
    auto* list = new TListBox(TRect(2, 4, Size.x - 2, Size.y - 1), 2, bar);
    Insert(list);
    list->NewList({"one", "two", "three", "four", "five", "six", "seven", "eight"});
  }
  void HandleEvent(TEvent& e) override {
    TWindow::HandleEvent(e);
    if (e.what == evKeyDown && e.keyDown.keyCode == kbF9) {
      ClearEvent(e);
      // Owned here: the end of the script may unwind through the modal run.
      std::unique_ptr<TDialog> owned(new TDialog(TRect(0, 0, 40, 10), "Ask"));
      TDialog* d = owned.get();
      d->Options |= ofCentered;
      d->Insert(new TStaticText(TRect(2, 2, 38, 4), "\x03Really?"));
      d->Insert(new TCheckBoxes(TRect(2, 4, 20, 6), {"~A~", "~B~"}));
      d->Insert(new TButton(TRect(5, 7, 15, 9), "~Y~es", cmYes, bfDefault));
      d->Insert(new TButton(TRect(20, 7, 30, 9), "~N~o", cmNo, bfNormal));
      Owner->ExecView(d);
    }
  }
};

// TAV_MONKEY_SEEDS / TAV_MONKEY_STEPS make a longer hunt by hand.
unsigned Seeds() { return getenv("TAV_MONKEY_SEEDS") ? std::atoi(getenv("TAV_MONKEY_SEEDS")) : 6; }
int Steps() { return getenv("TAV_MONKEY_STEPS") ? std::atoi(getenv("TAV_MONKEY_STEPS")) : 400; }

TEST(Monkey, RandomInputNeverBreaksTheFramework) {
  const uint16_t keys[] = {kbEsc,   kbEnter, kbTab,  kbShiftTab, kbUp,   kbDown,  kbLeft,  kbRight,
                           kbHome,  kbEnd,   kbPgUp, kbPgDn,     kbDel,  kbBack,  kbF10,   kbF2,
                           kbF3,    kbF9,    kbAltF, kbAltU,     kbAltW, kbAltF5, kbAltF6, kbIns,
                           kbSpace, 0x1E61,  0x2D78, kbCtrlY,    kbAltE};
  for (unsigned seed = 1; seed <= Seeds(); ++seed) {
    std::mt19937 rng(seed);
    THeadless& h = UseHeadless();
    for (int i = 0; i < Steps(); ++i) {
      int kind = static_cast<int>(rng() % 10);
      int x = static_cast<int>(rng() % 80), y = static_cast<int>(rng() % 25);
      if (kind < 6) {
        h.Key(keys[rng() % std::size(keys)], (rng() % 4 == 0) ? bios::kbLeftShift : 0);
      } else if (kind < 8) {
        h.Click(x, y);
      } else if (kind == 8) {
        h.MouseDown(x, y)
            .MouseMove(static_cast<int>(rng() % 80), static_cast<int>(rng() % 25), mbLeftButton)
            .MouseUp(x, y);
      } else {
        static const uint16_t commands[] = {cmClose, cmZoom, cmNext, cmPrev, cmResize, cmMenu};
        h.Command(commands[rng() % std::size(commands)]);
      }
      if (i % 50 == 0)
        h.Check([] {
          if (DeskTop && WindowCount() < 3)
            Application->InsertWindow(new Busy(TRect(3, 2, 45, 15), 1));
        });
    }
    TestApp app;
    app.InsertWindow(new Busy(TRect(10, 3, 60, 18), 2));
    app.Run();
    EXPECT_TRUE(h.ScriptDone()) << seed;  // the run ended with the script, not before
  }
}

}  // namespace
