// The window arrangement of the Window menu: Tile, Cascade, Erase All and
// the window list, on the shell's desktop.
#include <gtest/gtest.h>

#include "platform/views/views.h"
#include "services/commands.h"
#include "services/config.h"
#include "services/ui/broadcasts.h"
#include "support/shellstart.h"

namespace {

// A tileable desktop window that takes part in the census.
class TTileWindow : public TSystemWindow {
 public:
  explicit TTileWindow(std::string title)
      : TSystemWindow(tv::TRect(2, 1, 40, 10), std::move(title), 0, 0) {
    Options |= tv::ofTileable;
  }
};

class ArrangeTest : public shelltest::StartDirTest {
 protected:
  // A TAV.CFG keeps the first-start greeting away; no user menu is reopened.
  void SetUp() override {
    StartDirTest::SetUp();
    TConfigRecord c;
    c.SetOptions(static_cast<uint16_t>(c.Options() & ~optKeepUserMenu));
    WriteBytes(dir_ / "TAV.CFG",
               std::string(reinterpret_cast<const char*>(c.Image.data()), ConfigSize));
  }
  // Runs the keys and commands of `more` in a shell with these windows, back first.
  void WithWindows(std::vector<TTileWindow*> windows, std::function<void(tv::THeadless&)> more) {
    auto& h = tv::UseHeadless();
    StartServices();
    ShellApp app;
    for (TTileWindow* w : windows) tv::DeskTop->Insert(w);
    more(h);
    app.Run();
  }
};

TEST_F(ArrangeTest, ArrangeTileCascadeAndEraseAll) {
  auto* a = new TTileWindow("A");
  auto* b = new TTileWindow("B");
  tv::TRect tiledA, tiledB, cascA, cascB;
  std::size_t afterErase = 9;
  WithWindows({a, b}, [&](tv::THeadless& h) {
    h.Command(cmTile).Check([&] {
      tiledA = a->GetBounds();
      tiledB = b->GetBounds();
    });
    h.Command(cmCascade).Check([&] {
      cascA = a->GetBounds();
      cascB = b->GetBounds();
    });
    h.Command(cmEraseAll).Idle().Check([&] { afterErase = WindowCensus().size(); });
  });
  tv::TRect overlap = tiledA;
  overlap.Intersect(tiledB);
  EXPECT_TRUE(overlap.Empty());  // side by side
  EXPECT_FALSE(tiledA.Empty());
  // Cascaded: the front one a step in from the one behind it.
  EXPECT_EQ(cascB.a.x, cascA.a.x + 1);
  EXPECT_EQ(cascB.a.y, cascA.a.y + 1);
  EXPECT_EQ(afterErase, 0u);
}

TEST_F(ArrangeTest, WindowListSelectsAndDeletes) {
  struct Case {
    uint16_t button;        // key of the button after moving to the second entry
    bool backComesToFront;  // else the back window is gone and the front one stays
    std::size_t left;
  };
  for (Case c : {Case{tv::kbAltS, true, 2}, Case{tv::kbAltD, false, 1}}) {
    auto* back = new TTileWindow("Back");
    auto* front = new TTileWindow("Front");
    std::string list;
    tv::TView* current = nullptr;
    std::size_t left = 0;
    WithWindows({back, front}, [&](tv::THeadless& h) {
      h.Key(tv::kbAlt0)
          .Check([&] { list = h.Screen(); })
          .Key(tv::kbDown)
          .Key(c.button)
          .Idle()
          .Check([&] {
            current = tv::DeskTop->Current;
            left = WindowCensus().size();
          });
    });
    EXPECT_NE(list.find("Front"), std::string::npos) << list;
    EXPECT_NE(list.find("Back"), std::string::npos);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(current, c.backComesToFront ? back : front);
  }
}

}  // namespace
