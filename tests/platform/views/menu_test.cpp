/*
 * Drives the menu bar and its boxes by keyboard and mouse and checks the commands that reach the
 * program. The input is queued before the TestApp exists; Run plays it, and app.commands then
 * holds what was chosen, in order. Checks queued between the keys look at the screen, the help
 * context and the top view while a menu is still open, through pointers that are set before Run.
 */
#include <gtest/gtest.h>

#include "testapp.h"

namespace {

using namespace viewtest;

TEST(Menu, NewItemWithCommandZeroCreatesNoItem) {
  TMenuItem* tail = NewItem("~T~ail", "", 0, 7, 0);
  // The last argument is the rest of the chain. Command 0 hands that rest back unchanged, or null
  // if there is none, so an item can be left out in the middle of nested calls.
  EXPECT_EQ(NewItem("~N~one", "", 0, 0, 0, tail), tail);
  EXPECT_EQ(NewItem("~N~one", "", 0, 0, 0), nullptr);
  TMenu* m = NewMenu(NewItem("~A~", "", 0, 0, 0, tail));
  EXPECT_EQ(m->Items, tail);
  // The first item that was really created becomes the default one.
  EXPECT_EQ(m->Default, tail);
  DisposeMenu(m);
}

TEST(Menu, BarShowsEachNameBetweenBlanksFromColumnOne) {
  THeadless& h = UseHeadless();
  h.Check([&] {
    // Each name takes its length plus two blanks, starting at column 1: File fills columns 1 to 6
    // and Edit 7 to 12. The F therefore stands in column 2.
    EXPECT_EQ(h.Row(0).substr(0, 33), "  File  Edit  Utilities  Window  ");
    uint8_t hot = static_cast<uint8_t>(AppPalette()[3]);
    EXPECT_EQ(h.Attr(2, 0), hot);  // the F of File
    EXPECT_EQ(h.Attr(3, 0), static_cast<uint8_t>(AppPalette()[1]));
  });
  TestApp app;
  app.Run();
}

struct MenuRoute {
  const char* name;
  std::vector<uint16_t> keys;
  // Commands in the order the program receives them; empty if the route must choose nothing.
  std::vector<uint16_t> expected;
};

// Every route starts with the menus closed. In the route through Utilities the first Enter opens
// the nested box and the second chooses its first item. Routes that end with F3 expect cmOpen
// alone, so the keys before it must not have chosen anything.
TEST(Menu, KeyboardRoutes) {
  const MenuRoute routes[] = {
      {"Alt+letter opens the entry, Enter chooses", {kbAltF, kbEnter}, {cmOpen}},
      {"arrows move in the box", {kbAltF, kbDown, kbEnter}, {cmSave}},
      {"Up wraps past the separator", {kbAltF, kbUp, kbEnter}, {cmExitItem}},
      {"hot letter in the box", {kbAltF, 0x1F73 /* s */}, {cmSave}},
      {"F10 then Down opens the default entry", {kbF10, kbDown, kbEnter}, {cmOpen}},
      {"Right moves to the next entry, skipping the disabled placeholder",
       {kbAltF, kbRight, kbEnter, kbEnter},
       {cmExport}},
      {"Left from a nested box goes back", {kbAltU, kbEnter, kbLeft, kbEsc, kbEsc, kbF3}, {cmOpen}},
      {"Esc closes the box, then the bar", {kbAltF, kbEsc, kbEsc}, {}},
      {"hot key from anywhere", {kbF2}, {cmSave}},
      {"Alt+letter of an item", {kbAltW, 0x2C7A /* z */}, {cmZoom}},
      {"Alt+E is the disabled placeholder: nothing", {kbAltE}, {}},
      {"F10 in an open menu closes it", {kbAltF, kbF10, kbF3}, {cmOpen}},
      {"Alt+letter in an open box switches to that entry",
       {kbAltF, kbAltW, 0x2C7A /* z */},
       {cmZoom}},
      {"Right on a plain item moves to the next bar entry", {kbAltW, kbRight, kbEnter}, {cmOpen}},
      {"a status line key closes the menus and arrives afterwards",
       {kbAltU, kbEnter, kbF1},
       {cmHelp}},
      {"a hot key chooses its item while a box is open", {kbAltW, kbF3}, {cmOpen}},
      {"Alt+X while a nested box is open", {kbAltU, kbEnter, kbAltX}, {cmExitItem}},
      {"a hot key while only the bar is highlighted", {kbAltF, kbEsc, kbAltX}, {cmExitItem}},
      {"Alt+letter in a nested box names a bar entry, not an item of the box",
       {kbAltU, kbEnter, kbDown, kbAltE, kbEnter},
       {cmRepair}},
  };
  for (const MenuRoute& r : routes) {
    // Each route has its own script and its own program, so no command carries over to the next.
    THeadless& h = UseHeadless();
    for (uint16_t k : r.keys) h.Key(k);
    TestApp app;
    // Greys the Edit entry through its command; the routes that pass over it depend on this.
    TProgram::DisableCommands({cmEditPlace});
    app.Run();
    std::vector<uint16_t> got;
    for (uint16_t c : app.commands)
      if (c != cmEditPlace) got.push_back(c);
    // Commands the framework itself serves (zoom with no window) still reach the app.
    EXPECT_EQ(got, r.expected) << r.name;
  }
}

TEST(Menu, DisabledItemsAreGreyedAndSkipped) {
  THeadless& h = UseHeadless();
  uint8_t disabled = static_cast<uint8_t>(AppPalette()[2]);
  uint8_t selected = static_cast<uint8_t>(AppPalette()[4]);
  h.Key(kbAltF).Check([&] {
    // Box rows: 1 top, 2 Open, 3 Save, 4 separator, 5 Exit.
    EXPECT_EQ(h.Text(1, 2, 18), "│ Open        F3 │");
    EXPECT_EQ(h.Text(1, 3, 18), "│ Save        F2 │");
    EXPECT_EQ(h.Text(1, 4, 18), "├────────────────┤");
    // Column 4 holds the second letter of each name. Open is highlighted as soon as the box
    // appears, and Save has the disabled colour.
    EXPECT_EQ(h.Attr(4, 2), selected);
    EXPECT_EQ(h.Attr(4, 3), disabled);
  });
  h.Key(kbDown).Key(kbEnter);  // Save is skipped: Down lands on Exit
  h.Key(kbF2);                 // its hot key does nothing either
  TestApp app;
  TProgram::DisableCommands({cmSave});
  app.Run();
  // Exit comes from Down and Enter; the F2 that follows adds nothing.
  EXPECT_EQ(app.commands, std::vector<uint16_t>{cmExitItem});
}

// The context follows the highlight: 201 and 202 for the items, 151 for the bar entry once the box
// is closed, and 0 when the menu has ended. The status line shows the hint to match.
TEST(Menu, OpenItemIsTheCurrentHelpContext) {
  THeadless& h = UseHeadless();
  TestApp* appPtr = nullptr;
  h.Key(kbAltF).Check([&] {
    EXPECT_EQ(appPtr->CurrentHelpCtx(), 201);
    EXPECT_NE(h.Row(24).find("│ hint 201"), std::string::npos) << h.Row(24);
  });
  h.Key(kbDown).Check([&] {
    EXPECT_EQ(appPtr->CurrentHelpCtx(), 202);
    EXPECT_NE(h.Row(24).find("│ hint 202"), std::string::npos);
  });
  h.Key(kbEsc).Check([&] { EXPECT_EQ(appPtr->CurrentHelpCtx(), 151); });  // the bar entry
  // The second Esc leaves the bar. The Idle gives the program a pass without input before the
  // status line is checked.
  h.Key(kbEsc).Idle().Check([&] {
    EXPECT_EQ(appPtr->CurrentHelpCtx(), 0);
    EXPECT_EQ(h.Row(24).find("hint"), std::string::npos);
  });
  TestApp app;
  appPtr = &app;
  app.Run();
}

TEST(Menu, MouseOpensAndChooses) {
  THeadless& h = UseHeadless();
  // Click on Utilities, then on Database Utils, then on Repair.
  h.MouseDown(17, 0).MouseUp(17, 0).Check(
      [&] { EXPECT_EQ(h.Text(13, 2, 23), "│ Database Utils    ► │"); });
  // Database Utils is on row 2, and its nested box has Export Data on row 4 and Repair on row 5,
  // where the next click goes.
  h.MouseDown(18, 2).MouseUp(18, 2).Check(
      [&] { EXPECT_NE(h.Row(4).find("Export Data"), std::string::npos) << h.Screen(); });
  h.MouseDown(20, 5).MouseUp(20, 5);
  // A click outside every menu closes them all.
  h.Click(17, 0).Click(60, 12).Key(kbF3);
  TestApp app;
  app.Run();
  // The click outside adds no command between the two, and F3 works normally afterwards.
  EXPECT_EQ(app.commands, (std::vector<uint16_t>{cmRepair, cmOpen}));
}

TEST(Menu, BoxesClearAwayWithoutTrace) {
  THeadless& h = UseHeadless();
  std::string before;
  // Taken after an idle pass, when the program has drawn itself and no menu has been opened yet.
  h.Idle().Check([&] { before = h.Screen(); });
  // Three boxes of state need three Escs: the nested box, the box under Utilities and the bar.
  h.Key(kbAltU).Key(kbEnter).Key(kbEsc).Key(kbEsc).Key(kbEsc).Idle().Check(
      [&] { EXPECT_EQ(h.Screen(), before); });
  TestApp app;
  app.Run();
}

}  // namespace

namespace {

using namespace viewtest;

// Unlike separate clicks, this is one press held throughout: the moves carry the left button, the
// highlight follows the mouse, and letting go on an item chooses it.
TEST(Menu, PressOnTheBarDragIntoTheBoxAndRelease) {
  THeadless& h = UseHeadless();
  uint8_t selected = static_cast<uint8_t>(AppPalette()[4]);
  // Press on File, drag down to Save (box row 3) and let go there.
  h.MouseDown(3, 0)
      .MouseMove(4, 2, mbLeftButton)
      .MouseMove(4, 3, mbLeftButton)
      .Check([&] { EXPECT_EQ(h.Attr(4, 3), selected); })
      .MouseUp(4, 3);
  TestApp app;
  app.Run();
  EXPECT_EQ(app.commands, std::vector<uint16_t>{cmSave});
}

}  // namespace

namespace {

using namespace viewtest;

TEST(Menu, ARunningMenuIsTheTopView) {
  THeadless& h = UseHeadless();
  TestApp* app = nullptr;
  // While a menu runs it is the top view in place of the program, which takes over again once both
  // the box and the bar are closed.
  h.Key(kbAltF).Check([&] { EXPECT_NE(app->TopView(), app); });
  h.Key(kbEsc).Key(kbEsc).Idle().Check([&] { EXPECT_EQ(app->TopView(), app); });
  TestApp a;
  app = &a;
  a.Run();
}

}  // namespace
