#include <gtest/gtest.h>

#include "platform/views/views.h"

namespace {

using namespace tv;

TEST(Program, RunEndsWhenTheScriptIsUsedUp) {
  THeadless& h = UseHeadless();
  bool checked = false;
  h.Idle().Check([&] { checked = true; });
  TApplication app;
  app.Run();
  EXPECT_TRUE(checked);
  EXPECT_TRUE(h.ScriptDone());
}

}  // namespace

namespace {

using namespace tv;

TEST(Program, ResizeMovesTheStatusLineAndRedraws) {
  THeadless& h = UseHeadless();
  h.Idle().Check([&] {
    EXPECT_EQ(Screen().Rows(), 25);
    EXPECT_NE(h.Row(24).find("Exit"), std::string::npos);
  });
  h.Resize(40).Idle().Check([&] {
    EXPECT_EQ(Screen().Rows(), 40);
    EXPECT_EQ(StatusLine->Origin.y, 39);
    EXPECT_EQ(DeskTop->Size.y, 38);
    EXPECT_NE(h.Row(39).find("Exit"), std::string::npos);
    EXPECT_EQ(h.Row(24).find("Exit"), std::string::npos);
  });
  // An 80x24 terminal keeps its status line on its last row.
  h.Resize(24).Idle().Check([&] {
    EXPECT_EQ(Screen().Rows(), 24);
    EXPECT_EQ(StatusLine->Origin.y, 23);
    EXPECT_NE(h.Row(23).find("Exit"), std::string::npos);
  });
  h.Resize(10).Idle().Check([&] { EXPECT_EQ(Screen().Rows(), MinTerminalRows); });
  TApplication app;
  app.Run();
}

TEST(Program, SuspendHandsTheScreenOverAndResumeRedrawsEverything) {
  THeadless& h = UseHeadless();
  TApplication* app = nullptr;
  int sentBefore = 0;
  h.Idle().Check([&] {
    sentBefore = h.CellsSent();
    app->Suspend();
    EXPECT_TRUE(h.Suspended());
    app->Resume();
    EXPECT_FALSE(h.Suspended());
  });
  h.Idle().Check([&] {
    EXPECT_EQ(h.Suspends(), 1);
    EXPECT_GE(h.CellsSent() - sentBefore, 80 * 25);  // the whole grid again
  });
  TApplication a;
  app = &a;
  a.Run();
}

TEST(Program, OnlyChangedCellsAreSent) {
  THeadless& h = UseHeadless();
  int before = 0;
  h.Idle().Check([&] { before = h.CellsSent(); });
  h.Idle(3).Check([&] { EXPECT_EQ(h.CellsSent(), before); });  // nothing changed
  h.Check([&] { Screen().Put(3, 3, {'x', 0x1F}); }).Idle().Check([&] {
    EXPECT_EQ(h.CellsSent(), before + 1);
  });
  TApplication app;
  app.Run();
}

TEST(Program, StuffedKeysArriveFirst) {
  THeadless& h = UseHeadless();
  std::vector<uint16_t> keys;
  struct Recorder : TView {
    explicit Recorder(std::vector<uint16_t>& k) : TView(TRect(0, 0, 1, 1)), keys(k) {
      Options |= ofPostProcess;
    }
    void HandleEvent(TEvent& e) override {
      if (e.what == evKeyDown) keys.push_back(e.keyDown.keyCode);
    }
    std::vector<uint16_t>& keys;
  };
  h.Check([] { bios::KeyRingPut(kbF7); }).Key(kbF8);
  TApplication app;
  app.InitScreen();
  DeskTop->Insert(new Recorder(keys));
  app.Run();
  EXPECT_EQ(keys, (std::vector<uint16_t>{kbF7, kbF8}));
}

TEST(Program, IdleRunsWhenNoEventComesAndTheClockCanBeAdvanced) {
  bios::DateTime noon;
  noon.year = 2026, noon.month = 5, noon.day = 4, noon.hour = 12;
  bios::TheClock().Freeze(noon);
  THeadless& h = UseHeadless();
  struct Counting : TApplication {
    void Idle() override {
      TApplication::Idle();
      seconds.push_back(bios::TheClock().Now().second);
    }
    std::vector<int> seconds;
  };
  h.Advance(1000).Advance(1000).Idle();
  Counting app;
  app.Run();
  // Each step is one idle pass; the frozen clock moved only by the advances.
  EXPECT_EQ(app.seconds, (std::vector<int>{1, 2, 2}));
}

}  // namespace

namespace {

using namespace tv;

TEST(Program, ValidViewRefusesWhenMemoryIsLowOrTheViewIsInvalid) {
  UseHeadless();
  struct Tight : TApplication {
    Tight() { InitScreen(); }
    bool LowMemory() override { return low; }
    void OutOfMemory() override { ++told; }
    bool low = false;
    int told = 0;
  };
  struct Invalid : TWindow {
    Invalid() : TWindow(TRect(0, 0, 20, 8), "Bad", 0) {}
    bool Valid(uint16_t c) override { return c != cmValid; }
  };
  Tight app;
  EXPECT_EQ(app.InsertWindow(new Invalid), nullptr);  // freed: no leak under ASan
  EXPECT_EQ(app.told, 0);
  app.low = true;
  EXPECT_EQ(app.InsertWindow(new TWindow(TRect(0, 0, 20, 8), "Big", 0)), nullptr);
  EXPECT_EQ(app.told, 1);
  app.low = false;
  EXPECT_NE(app.InsertWindow(new TWindow(TRect(0, 0, 20, 8), "Fine", 0)), nullptr);
}

}  // namespace
