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
  h.Check([&] {
     Screen().Put(3, 3, {'x', 0x1F});
   })
      .Idle()
      .Check([&] { EXPECT_EQ(h.CellsSent(), before + 1); });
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
  // One idle pass before the first wait (so the first frame is complete),
  // then one for each step; the frozen clock moved only by the advances.
  EXPECT_EQ(app.seconds, (std::vector<int>{0, 1, 2, 2}));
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

namespace {

using namespace tv;

// A window that cannot change size, as the calculator and the DOS window are.
struct FixedWindow : TWindow {
  FixedWindow(const TRect& r, std::string title) : TWindow(r, std::move(title), 0) {
    Options |= ofTileable;
  }
  void SizeLimits(TPoint& min, TPoint& max) override { min = max = Size; }
};

bool Inside(const TView* v, const TRect& r) {
  TRect b = v->GetBounds();
  return b.a.x >= r.a.x && b.a.y >= r.a.y && b.b.x <= r.b.x && b.b.y <= r.b.y;
}

TEST(Program, DesktopFillsTheDeviceInBothDirections) {
  struct Size {
    int columns, rows;
  };
  for (Size s : {Size{80, 25}, Size{100, 30}, Size{132, 43}, Size{80, 24}}) {
    SCOPED_TRACE(std::to_string(s.columns) + "x" + std::to_string(s.rows));
    THeadless& h = UseHeadless(s.rows, s.columns);
    h.Idle().Check([&] {
      EXPECT_EQ(Screen().Columns(), s.columns);
      EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, s.columns, s.rows - 1));
      EXPECT_EQ(MenuBar->Size.x, s.columns);
      // The desktop's pattern reaches the last column, the status line the last row.
      EXPECT_EQ(h.Text(s.columns - 1, s.rows / 2, 1), "░");
      EXPECT_NE(h.Row(s.rows - 1).find("Exit"), std::string::npos);
      EXPECT_EQ(static_cast<int>(h.RowCp437(0).size()), s.columns);
    });
    TApplication app;
    app.Run();
  }
  // Wider than a line the views can build: the grid stops there.
  THeadless& h = UseHeadless(30, 600);
  h.Idle().Check([&] {
    EXPECT_EQ(Screen().Columns(), MaxScreenColumns);
    EXPECT_EQ(h.Text(MaxScreenColumns - 1, 10, 1), "░");
  });
  TApplication app;
  app.Run();
}

TEST(Program, AResizeReLaysTheDesktop) {
  THeadless& h = UseHeadless(43, 132);
  TDialog* centred = nullptr;
  TDialog* moved = nullptr;
  FixedWindow* far = nullptr;
  TWindow* zoomed = nullptr;
  TPoint putAt;
  h.Idle().Check([&] {
    EXPECT_EQ(centred->Origin, (TPoint{46, 15}));  // (132 - 40) / 2, (41 - 11) / 2
    zoomed->Zoom();
  });
  // The user drags the other centred dialog by its title line (screen row 17).
  h.MouseDown(60, 17).MouseMove(20, 5, mbLeftButton).MouseUp(20, 5).Check([&] {
    putAt = moved->Origin;
  });
  h.Resize(30, 100).Idle().Check([&] {
    EXPECT_EQ(DeskTop->GetBounds(), TRect(0, 1, 100, 29));
    EXPECT_EQ(centred->Origin, (TPoint{30, 8}));  // still in the middle
    EXPECT_EQ(moved->Origin, putAt);              // where the user put it
    EXPECT_TRUE(Inside(far, DeskTop->GetExtent())) << far->Origin.x << "," << far->Origin.y;
    EXPECT_EQ(far->Size, (TPoint{50, 15}));
    EXPECT_EQ(zoomed->GetBounds(), DeskTop->GetExtent());  // a zoomed window stays zoomed
    EXPECT_NE(h.Row(29).find("Exit"), std::string::npos);
  });
  h.Resize(20, 80).Idle().Check([&] {
    for (TView* v :
         {static_cast<TView*>(far), static_cast<TView*>(centred), static_cast<TView*>(moved)})
      EXPECT_TRUE(Inside(v, DeskTop->GetExtent())) << v->Origin.x << "," << v->Origin.y;
  });
  TApplication app;
  app.InitScreen();
  zoomed = new TWindow(TRect(0, 0, 30, 10), "Zoomed", 0);
  app.InsertWindow(zoomed);
  far = new FixedWindow(TRect(80, 20, 130, 35), "Far");
  app.InsertWindow(far);
  centred = new TDialog(TRect(0, 0, 40, 11), "Centred");
  moved = new TDialog(TRect(0, 0, 30, 8), "Moved");
  for (TDialog* d : {centred, moved}) {
    d->Options |= ofCentered;
    app.InsertWindow(d);
  }
  app.Run();
  EXPECT_NE(putAt, (TPoint{51, 16}));  // the drag moved it
}

TEST(Program, AResizeKeepsWindowSizesAndShrinksOnlyWhatNoLongerFits) {
  // A window of the file manager's size opened on a large terminal.
  THeadless& h = UseHeadless(43, 132);
  TWindow* w = nullptr;
  h.Idle();
  h.Resize(25, 80).Idle().Check([&] {
    EXPECT_EQ(w->Size, (TPoint{78, 21}));  // not scaled down with the desktop
    EXPECT_TRUE(Inside(w, DeskTop->GetExtent()));
  });
  h.Resize(20, 80).Idle().Check([&] {
    EXPECT_EQ(w->Size, (TPoint{78, DeskTop->Size.y}));  // only the rows that no longer fit
    EXPECT_TRUE(Inside(w, DeskTop->GetExtent()));
  });
  h.Resize(43, 132).Idle().Check([&] {
    EXPECT_EQ(w->Size, (TPoint{78, 18}));  // a larger terminal leaves it as it is
  });
  TApplication app;
  app.InitScreen();
  w = new TWindow(TRect(40, 15, 118, 36), "Files", 0);
  app.InsertWindow(w);
  app.Run();
}

TEST(Program, BelowEightyByTwentyANoticeAndNoInput) {
  struct Recorder : TView {
    explicit Recorder(int& keys) : TView(TRect(0, 0, 1, 1)), keys_(keys) {
      Options |= ofPostProcess;
    }
    void HandleEvent(TEvent& e) override {
      if (e.what == evKeyDown) ++keys_;
    }
    int& keys_;
  };
  THeadless& h = UseHeadless();
  int keys = 0;
  std::string notice;
  h.Resize(15, 60).Idle().Check([&] {
    EXPECT_TRUE(Screen().TooSmall());
    EXPECT_EQ(Screen().Columns(), 80);  // the desktop keeps its least size meanwhile
    notice = h.Screen();
  });
  h.Key(kbEnter).Text("abc").Click(5, 5).Idle();
  h.Resize(25, 80).Idle().Check([&] {
    EXPECT_FALSE(Screen().TooSmall());
    EXPECT_NE(h.Row(24).find("Exit"), std::string::npos);  // whole again
    EXPECT_EQ(h.Text(40, 10, 1), "░");
  });
  h.Key(kbEnter);
  TApplication app;
  app.InitScreen();
  DeskTop->Insert(new Recorder(keys));
  app.Run();
  EXPECT_EQ(keys, 1);  // only the key sent once the desktop could be seen
  // One line of the notice on each row it needs, nothing of the desktop.
  EXPECT_NE(notice.find("needs a terminal of at least 80 x 20"), std::string::npos) << notice;
  EXPECT_NE(notice.find("has 60 x 15"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("░"), std::string::npos) << notice;
  for (size_t at = 0, end; (end = notice.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 60u);
}

TEST(Program, TileAndCascadeKeepEveryWindowInside) {
  // The calculator's and the DOS window's sizes on a 100 x 30 terminal.
  THeadless& h = UseHeadless(30, 100);
  std::vector<FixedWindow*> windows;
  for (uint16_t command : {uint16_t{1}, uint16_t{2}})
    h.Check([&, command] {
      TRect desk = DeskTop->GetExtent();
      if (command == 1)
        DeskTop->Tile(desk);
      else
        DeskTop->Cascade(desk);
      for (FixedWindow* w : windows)
        EXPECT_TRUE(Inside(w, desk)) << (command == 1 ? "tile " : "cascade ") << w->Title << " at "
                                     << w->Origin.x << "," << w->Origin.y;
    });
  TApplication app;
  app.InitScreen();
  for (auto [r, title] : {std::pair{TRect(1, 1, 34, 18), "Calculator"},
                          std::pair{TRect(0, 0, 38, 12), "Dos Shell"}}) {
    windows.push_back(new FixedWindow(r, title));
    app.InsertWindow(windows.back());
  }
  app.Run();
}

}  // namespace
