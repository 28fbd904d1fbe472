// The file map and the map of the whole disk, in the shell on the headless
// screen; the file comes from a window that answers as the file manager
// does (broadcast 59012).
#include <set>

#include "diskshell.h"

using namespace tv;

namespace {

// Answers the file manager's broadcast with its focused file.
class FakeFileManager : public TWindow {
 public:
  explicit FakeFileManager(std::string file)
      : TWindow(TRect(0, 0, 20, 5), "Files", 0), File(std::move(file)) {}
  void HandleEvent(TEvent& event) override {
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFmFocusedFile) {
      if (!File.empty()) *static_cast<std::string*>(event.message.infoPtr) = File;
      ClearEvent(event);
    }
  }
  std::string File;
};

// The cells of the 60 x 16 map drawn with the character, as a set of cell
// numbers (the map lies at (2, 2) of the centred 79 x 20 dialog).
std::set<int> CellsShowing(THeadless& h, uint8_t ch) {
  std::set<int> cells;
  const int left = (80 - 79) / 2 + 2, top = 1 + (23 - 20) / 2 + 2;
  for (int y = 0; y < 16; ++y) {
    std::string row = h.RowCp437(top + y);
    for (int x = 0; x < 60; ++x)
      if (static_cast<uint8_t>(row[left + x]) == ch) cells.insert(x * 16 + y);
  }
  return cells;
}

}  // namespace

using MapDialogs = DiskShell;

TEST_F(MapDialogs, FileMapOfTheFileManagersFile) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Check([&] { DeskTop->Insert(new FakeFileManager("A:\\DOS\\UTIL\\FRAG.DAT")); });
  h.Command(cmDiskEditor, &pathA).Key(kbF6).Check([&] {
    EXPECT_NE(RowWith(h, "File Map: FRAG.DAT"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "CLUSTER DATA"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "First:   457"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Total:    20"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "FRAGMENTATION"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Total:      2"), -1) << Shot(h);
    // Clusters 457-468 and 475-482, four a cell from cell 12 on; every
    // other cell shows the free character.
    std::set<int> expected;
    for (int c = 457; c <= 482; ++c)
      if (c <= 468 || c >= 475) expected.insert(12 + (c - 2) / 4);
    EXPECT_EQ(CellsShowing(h, 0x08), expected) << Shot(h);
    EXPECT_EQ(CellsShowing(h, 0xB0).size(), 724 - expected.size());
  });
  h.Key(kbEnter).Check([&] { EXPECT_EQ(RowWith(h, "File Map:"), -1) << Shot(h); });
  app.Run();
}

TEST_F(MapDialogs, FilesThatCannotBeMapped) {
  Start();
  struct Case {
    const char* File;  // the file manager's answer; nullptr: no file manager
    const char* Message;
  } cases[] = {
      {nullptr, "No current file in file manager"},
      {"", "No current file in file manager"},          // an empty origin list
      {"C:\\TAV.CFG", "Selected file is not on disk"},  // the box wraps the rest
      {"A:\\EMPTY.TXT", "File not found"},
      {"A:\\NOSUCH\\FILE.TXT", "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File ? c.File : "none");
    auto& h = UseHeadless();
    ShellApp app;
    if (c.File) h.Check([&] { DeskTop->Insert(new FakeFileManager(c.File)); });
    h.Command(cmDiskEditor, &pathA).Key(kbF6).Check([&] {
      EXPECT_NE(RowWith(h, c.Message), -1) << Shot(h);
      EXPECT_EQ(RowWith(h, "Path not found"), -1) << Shot(h);
    });
    h.Key(kbEnter);
    app.Run();
  }
}

// A path typed in the editor: the same map, any case.
TEST_F(MapDialogs, FileMapOfATypedPath) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA)
      .Key(kbAltE)
      .Text("n")
      .Key(kbCtrlY)
      .Text("a:\\dos\\sys.com\r")
      .Check([&] {
        EXPECT_NE(RowWith(h, "File Map: SYS.COM"), -1) << Shot(h);
        EXPECT_NE(RowWith(h, "First:   163"), -1) << Shot(h);
        EXPECT_NE(RowWith(h, "Total:    19"), -1) << Shot(h);
        EXPECT_NE(RowWith(h, "Total:      2"), -1) << Shot(h);  // bad clusters 169-170 skipped
      });
  h.Key(kbEnter);
  app.Run();
}

// The map of the whole disk: the cursor moves, the cell's sectors show, Goto
// takes the editor there; the sectors it showed are marked.
TEST_F(MapDialogs, MapOfTheDiskTakesTheEditorToACell) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmDiskEditor, &pathA).Key(kbF3).Check([&] {
    EXPECT_NE(RowWith(h, "Disk Map: A:"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Cell 0"), -1) << Shot(h);
    EXPECT_EQ(CellsShowing(h, 'B'), std::set<int>{0});
    EXPECT_EQ(CellsShowing(h, 'F').size(), 6u);
    EXPECT_EQ(CellsShowing(h, 'D').size(), 5u);
    EXPECT_EQ(CellsShowing(h, 'x'), (std::set<int>{53, 54}));
  });
  // Right: the next column, cell 16 (clusters 18-21).
  h.Key(kbRight).Check([&] {
    EXPECT_NE(RowWith(h, "Cell 16"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Sector 49"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Clusters"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "18-21"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->Sector, 49u);
  });
  // Back on the map: the sector shown is the current cell.
  h.Key(kbF3).Check([&] { EXPECT_EQ(CellsShowing(h, 0x0A), std::set<int>{16}); });
  h.Key(kbEsc).Key(kbCtrlPgDn).Key(kbF3).Check([&] {
    EXPECT_EQ(CellsShowing(h, 'r'), std::set<int>{16});  // read, and now behind
    EXPECT_EQ(CellsShowing(h, 0x0A), std::set<int>{723});
  });
  h.Key(kbEsc);
  app.Run();
}
