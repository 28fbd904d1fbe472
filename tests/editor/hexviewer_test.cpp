// The hex editor and the file viewer in the whole shell on the headless
// screen.
#include "editorfixture.h"

using namespace tv;

using HexEditorTest = EditorShell;

TEST_F(HexEditorTest, EditsInPlaceAndSaves) {
  std::string bytes = "0123456789abcdefXYZ";
  bytes.push_back('\0');
  Write("B.BIN", bytes);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = "C:\\B.BIN";
  h.Command(cmHexEditor, &path).Check([&] {
    ASSERT_NE(FrontHex(), nullptr) << Shot(h);
    EXPECT_EQ(h.Text(1, 2, 75),
              "00000000  30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66  0123456789abcdef");
    EXPECT_EQ(h.Text(1, 3, 75),
              "00000010  58 59 5A 00                                      XYZ             ");
  });
  // Two hex digits change the first byte; Tab moves to the characters.
  h.Text("4a").Check([&] { EXPECT_EQ(h.Text(11, 2, 5), "4A 31"); });
  h.Key(kbTab).Text("Q").Key(kbDown).Key(kbF2).Check([&] {
    std::string want = bytes;
    want[0] = 0x4A;
    want[1] = 'Q';
    EXPECT_EQ(Read("B.BIN"), want);
    EXPECT_FALSE(FrontHex()->View->Modified);
  });
  // A modified file asks on close.
  h.Text("z").Key(kbEsc).Check(
      [&] { EXPECT_NE(RowWith(h, "Save changes made to C:\\B.BIN?"), -1) << Shot(h); });
  h.Text("n").Check([&] { EXPECT_EQ(FrontHex(), nullptr); });
  app.Run();
}

TEST_F(HexEditorTest, FindMovesToTheNextMatch) {
  Write("B.BIN", std::string(40, '.') + "key" + std::string(40, '.') + "key");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = "C:\\B.BIN";
  h.Command(cmHexEditor, &path).Command(cmHexFind).Text("key").Key(kbEnter).Check([&] {
    EXPECT_EQ(FrontHex()->View->Cursor, 40u);
  });
  h.Command(cmHexFindAgain).Check([&] { EXPECT_EQ(FrontHex()->View->Cursor, 83u); });
  h.Command(cmHexFindAgain).Check([&] {
    EXPECT_NE(RowWith(h, "Search string not found"), -1) << Shot(h);
  });
  h.Key(kbEnter);
  app.Run();
}

using ViewerTest = EditorShell;

// The viewer runs modally: shown, paged, ended with Esc; a directory is
// "File not found".
TEST_F(ViewerTest, RunsModally) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  Write("T.TXT", text);
  std::filesystem::create_directory(dir + "/SUB");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string file = "C:\\T.TXT";
  h.Check([&] { EXPECT_TRUE(RunViewer(file)); });
  h.Check([&] {
    EXPECT_EQ(h.Text(1, 2, 8), "line 1  ") << Shot(h);
    EXPECT_NE(RowWith(h, "View: C:\\T.TXT"), -1);
  });
  h.Key(kbPgDn).Check([&] {
    EXPECT_EQ(h.Text(1, 2, 8), "line 21 ") << Shot(h);
    EXPECT_NE(h.Row(23).find("Home/End: start/end  Esc: close"), std::string::npos)
        << "the bottom frame line says the keys\n"
        << Shot(h);
  });
  // Both ends from the middle, the way the editor's keys and the plain ones go.
  struct Case {
    uint16_t key;
    int row;  // where the line shows
    const char* line;
  } ends[] = {{kbEnd, 22, "line 100"},      {kbHome, 2, "line 1  "},
              {kbCtrlEnd, 22, "line 100"},  {kbCtrlHome, 2, "line 1  "},
              {kbCtrlPgDn, 22, "line 100"}, {kbCtrlPgUp, 2, "line 1  "}};
  for (const Case& c : ends) {
    h.Key(kbDown).Key(kbDown).Key(kbUp).Key(c.key).Check([&] {
      EXPECT_EQ(h.Text(1, c.row, 8), c.line) << std::hex << c.key << "\n" << Shot(h);
    });
  }
  h.Key(kbRight).Key(kbHome).Check(
      [&] { EXPECT_EQ(h.Text(1, 2, 8), "line 1  ") << "Home goes to the first column too"; });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(RowWith(h, "View:"), -1);
    EXPECT_TRUE(RunViewer("C:\\SUB"));
  });
  h.Check([&] { EXPECT_NE(RowWith(h, "File not found"), -1) << Shot(h); }).Key(kbEnter);
  app.Run();
}

// Lines longer than the break length come in pieces of it, forwards and
// backwards alike, and a CR LF across a block's edge stays one line end.
TEST_F(ViewerTest, LineBreaksAreTheSameBothWays) {
  std::string bytes(TViewerFile::LineBreakEvery - 1, 'a');
  bytes += "\r\nshort\r\rlone\n";
  bytes += std::string(3 * TViewerFile::LineBreakEvery + 5, 'b');
  Write("V.TXT", bytes);
  Start();
  TViewerFile f("C:\\V.TXT");
  ASSERT_TRUE(f.Ok());
  std::vector<int64_t> forward{0};
  while (forward.back() < f.Size()) forward.push_back(f.NextLine(forward.back()));
  std::vector<int64_t> backward{f.Size()};
  while (backward.back() > 0) backward.push_back(f.PrevLine(backward.back()));
  std::vector<int64_t> reversed(backward.rbegin(), backward.rend());
  EXPECT_EQ(forward, reversed);
  const int64_t k = TViewerFile::LineBreakEvery;
  std::vector<int64_t> want{0, k + 1, k + 7, k + 8, k + 13, 2 * k, 3 * k, 4 * k, f.Size()};
  EXPECT_EQ(forward, want);
  EXPECT_EQ(f.Line(k + 1), "short");
  EXPECT_EQ(f.Line(k + 7), "");
}
