#include <gtest/gtest.h>

#include "testapp.h"

namespace {

using namespace viewtest;

// Desktop rows are screen rows 1..23; a window at (10,3) on the desktop has
// its title line on screen row 4.

TEST(Window, FrameShowsTitleNumberAndIcons) {
  THeadless& h = UseHeadless();
  h.Check([&] {
    EXPECT_EQ(h.Text(10, 4, 30), "╔═[■]══════ Notes ═════3═[↑]═╗");
    EXPECT_EQ(h.Text(10, 5, 30).substr(0, 3), "║");
    EXPECT_EQ(h.Text(10, 11, 30), "╚═══════════════════════════─┘");
    // The window behind is passive: single lines, no icons.
    EXPECT_EQ(h.Text(40, 10, 20), "┌────── Back ────2─┐");
  });
  TestApp app;
  app.InsertWindow(new Probe(TRect(40, 9, 60, 15), "Back", 2));
  app.InsertWindow(new Probe(TRect(10, 3, 40, 11), "Notes", 3));
  app.Run();
}

TEST(Window, CloseIconAndCloseCommand) {
  THeadless& h = UseHeadless();
  h.Click(13, 4).Check([&] { EXPECT_EQ(WindowCount(), 1); });
  h.Command(cmClose).Check([&] { EXPECT_EQ(WindowCount(), 0); });
  TestApp app;
  app.InsertWindow(new Probe(TRect(40, 9, 60, 15), "Back", 2));
  app.InsertWindow(new Probe(TRect(10, 3, 40, 11), "Front", 1));
  app.Run();
}

TEST(Window, CloseAsksValidFirst) {
  THeadless& h = UseHeadless();
  Probe* p = nullptr;
  h.Key(kbEsc).Check([&] { EXPECT_EQ(WindowCount(), 1); });  // Esc is Close in the menu
  h.Check([&] { p->refuseClose = false; }).Key(kbEsc).Check([&] { EXPECT_EQ(WindowCount(), 0); });
  TestApp app;
  p = new Probe(TRect(10, 3, 40, 11), "Keep", 1);
  p->refuseClose = true;
  app.InsertWindow(p);
  app.Run();
}

TEST(Window, ZoomFillsTheDesktopAndComesBack) {
  THeadless& h = UseHeadless();
  Probe* p = nullptr;
  h.Key(kbAltF5).Check([&] {
    EXPECT_EQ(p->GetBounds(), TRect(0, 0, 80, 23));
    EXPECT_EQ(h.Text(75, 1, 3), "[↕]");
  });
  h.Click(76, 1).Check([&] { EXPECT_EQ(p->GetBounds(), TRect(10, 3, 40, 11)); });
  TestApp app;
  p = new Probe(TRect(10, 3, 40, 11), "Zoom", 1);
  app.InsertWindow(p);
  app.Run();
}

TEST(Window, DragTitleMovesAndCornerResizes) {
  THeadless& h = UseHeadless();
  Probe* p = nullptr;
  h.MouseDown(20, 4)
      .MouseMove(25, 6, mbLeftButton)
      .MouseMove(27, 7, mbLeftButton)
      .MouseUp(27, 7)
      .Check([&] { EXPECT_EQ(p->GetBounds(), TRect(17, 6, 47, 14)); });
  // Bottom-right corner of the moved window is at screen (46, 14).
  h.MouseDown(46, 14).MouseMove(50, 16, mbLeftButton).MouseUp(50, 16).Check([&] {
    EXPECT_EQ(p->GetBounds(), TRect(17, 6, 51, 16));
  });
  // Never smaller than the least window size.
  h.MouseDown(50, 16).MouseMove(20, 8, mbLeftButton).MouseUp(20, 8).Check([&] {
    EXPECT_EQ(p->Size, (TPoint{16, 6}));
  });
  TestApp app;
  p = new Probe(TRect(10, 3, 40, 11), "Drag", 1);
  app.InsertWindow(p);
  app.Run();
}

TEST(Window, KeyboardMoveAndResize) {
  THeadless& h = UseHeadless();
  Probe* p = nullptr;
  h.Command(cmResize)
      .Key(kbRight)
      .Key(kbRight)
      .Key(kbDown)
      .Key(kbRight, bios::kbLeftShift)
      .Key(kbEnter)
      .Check([&] { EXPECT_EQ(p->GetBounds(), TRect(12, 4, 43, 12)); });
  h.Command(cmResize)
      .Key(kbLeft)
      .Key(kbUp)
      .Key(kbEsc)  // Esc puts it back
      .Check([&] { EXPECT_EQ(p->GetBounds(), TRect(12, 4, 43, 12)); });
  TestApp app;
  p = new Probe(TRect(10, 3, 40, 11), "Keys", 1);
  app.InsertWindow(p);
  app.Run();
}

TEST(Window, NextPreviousAndNumberSelection) {
  THeadless& h = UseHeadless();
  Probe *a = nullptr, *b = nullptr, *c = nullptr;
  auto front = [] { return DeskTop->Current; };
  h.Check([&] { EXPECT_EQ(front(), c); });
  h.Command(cmNext).Check([&] { EXPECT_EQ(front(), b); });
  h.Command(cmNext).Check([&] { EXPECT_EQ(front(), a); });
  h.Command(cmNext).Check([&] { EXPECT_EQ(front(), c); });
  h.Command(cmPrev).Check([&] { EXPECT_EQ(front(), a); });
  h.Key(bios::GetAltCode('2')).Check([&] {
    EXPECT_EQ(front(), b);
    EXPECT_TRUE(b->GetState(sfActive));
    EXPECT_FALSE(a->GetState(sfActive));
  });
  h.Click(5, 2).Check([&] { EXPECT_EQ(front(), a); });  // a click brings a window forward
  TestApp app;
  a = new Probe(TRect(0, 0, 30, 10), "A", 1);
  b = new Probe(TRect(20, 5, 50, 15), "B", 2);
  c = new Probe(TRect(40, 10, 70, 20), "C", 3);
  app.InsertWindow(a);
  app.InsertWindow(b);
  app.InsertWindow(c);
  app.Run();
}

TEST(Window, BroadcastReturnsTheFrontWindowThatAnswers) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* back = new Probe(TRect(0, 0, 30, 10), "Back", 1, 61001);
  auto* mid = new Probe(TRect(5, 5, 35, 15), "Mid", 2, 0);
  auto* front = new Probe(TRect(10, 8, 40, 18), "Front", 3, 61001);
  app.InsertWindow(back);
  app.InsertWindow(mid);
  app.InsertWindow(front);
  EXPECT_EQ(Message(DeskTop, evBroadcast, 61001, nullptr), front);
  EXPECT_EQ(Message(DeskTop, evBroadcast, 59001, nullptr), nullptr);
  front->Close();
  h.Idle();
  app.Run();  // frees the closed window
  EXPECT_EQ(Message(DeskTop, evBroadcast, 61001, nullptr), back);
}

TEST(Window, TileAndCascadeArrangeTileableWindows) {
  UseHeadless();
  TestApp app;
  std::vector<Probe*> ws;
  for (int i = 0; i < 3; ++i) {
    ws.push_back(new Probe(TRect(i, i, 20 + i, 8 + i), "W", i + 1));
    ws.back()->Options |= ofTileable;
    app.InsertWindow(ws.back());
  }
  auto* fixed = new Probe(TRect(50, 10, 70, 20), "Fixed", 4);
  app.InsertWindow(fixed);
  DeskTop->Tile(DeskTop->GetExtent());
  // Three windows: one column of one, one of two; together they cover the desktop.
  int area = 0;
  for (Probe* w : ws) area += w->Size.x * w->Size.y;
  EXPECT_EQ(area, 80 * 23);
  EXPECT_EQ(fixed->GetBounds(), TRect(50, 10, 70, 20));
  DeskTop->Cascade(DeskTop->GetExtent());
  EXPECT_EQ(ws[0]->Origin, (TPoint{0, 0}));  // the back-most at the corner
  EXPECT_EQ(ws[2]->Origin, (TPoint{2, 2}));
}

}  // namespace

namespace {

using namespace viewtest;

// A window and an open menu box cast a shadow two columns wide on their right
// and one line high below, offset by one line and two columns: the cells
// behind keep their characters and turn dark grey. Nothing else is touched.
TEST(Shadow, WindowsAndMenuBoxesDarkenTheCellsBehind) {
  THeadless& h = UseHeadless();
  // The window spans screen columns 10-39 and rows 4-11.
  struct Cell {
    int x, y;
    bool shadowed;
    const char* why;
  };
  const Cell cells[] = {
      {40, 4, false, "right of the title line: the shadow starts one line down"},
      {40, 5, true, "first shadow column"},
      {41, 11, true, "second shadow column on the last line"},
      {42, 5, false, "past the two shadow columns"},
      {11, 12, false, "below the first two columns"},
      {12, 12, true, "the line below, from the third column"},
      {41, 12, true, "the corner"},
      {10, 13, false, "two lines below"},
  };
  h.Check([&] {
    for (const Cell& c : cells) {
      SCOPED_TRACE(c.why);
      EXPECT_EQ(h.Attr(c.x, c.y) == ShadowAttr, c.shadowed) << c.x << "," << c.y;
      if (c.shadowed) {
        EXPECT_EQ(h.Text(c.x, c.y, 1), "░");  // the desktop pattern stays
      }
    }
  });
  // The File box spans screen columns 1-..., rows 1-6; its shadow falls on
  // the window frame, the window's own shadow is cast on the desktop only.
  h.Key(kbAltF).Check([&] {
    TRect box;
    for (int x = 0; x < 40; ++x)
      if (h.Text(x, 1, 1) == "┐") box.b.x = x + 1;
    ASSERT_GT(box.b.x, 2);
    int below = 1;
    while (h.Text(1, below, 1) != "└") ++below;
    EXPECT_EQ(h.Attr(box.b.x, 2), ShadowAttr);
    EXPECT_EQ(h.Attr(box.b.x + 1, below), ShadowAttr);
    EXPECT_EQ(h.Attr(3, below + 1), ShadowAttr);
    EXPECT_NE(h.Attr(box.b.x, 1), ShadowAttr);
  });
  h.Key(kbEsc).Key(kbEsc).Idle().Check([&] {
    for (const Cell& c : cells) EXPECT_EQ(h.Attr(c.x, c.y) == ShadowAttr, c.shadowed);
  });
  TestApp app;
  app.InsertWindow(new Probe(TRect(10, 3, 40, 11), "Lit", 1));
  app.Run();
}

}  // namespace

namespace {

using namespace viewtest;

// A moved or closed window takes its shadow along: nothing dark stays behind.
TEST(Shadow, FollowsTheWindowAndGoesWithIt) {
  THeadless& h = UseHeadless();
  Probe* p = nullptr;
  auto darkCells = [&] {
    int n = 0;
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 80; ++x) n += h.Attr(x, y) == ShadowAttr;
    return n;
  };
  // A 30 x 8 window casts 2 x 8 on its right and 28 below, within the desktop.
  h.Check([&] { EXPECT_EQ(darkCells(), 2 * 8 + 28); })
      .Check([&] { p->MoveTo(40, 5); })
      .Idle()
      .Check([&] {
        EXPECT_EQ(darkCells(), 2 * 8 + 28);
        EXPECT_NE(h.Attr(12, 12), ShadowAttr);  // the old line below is lit again
        EXPECT_EQ(h.Attr(70, 7), ShadowAttr);   // now on screen columns 40-69, rows 6-13
        EXPECT_EQ(h.Attr(42, 14), ShadowAttr);
      })
      .Command(cmClose)
      .Idle()
      .Check([&] { EXPECT_EQ(darkCells(), 0); });
  TestApp app;
  p = new Probe(TRect(10, 3, 40, 11), "Moves", 1);
  app.InsertWindow(p);
  app.Run();
}

}  // namespace
