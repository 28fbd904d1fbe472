// The text editor window in the whole shell on the headless screen: opening,
// line ends kept, saving (backup, mode bits, links, read-only files), closing
// with a modified text, the in-use answer, the mouse, Save As and the block
// commands, the calculator's export, and the log-off question.
#include <unistd.h>

#include "editorfixture.h"
#include "platform/dos/paths.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

// The DOS path of a file in the start folder.
std::string C(const std::string& name) { return "C:\\" + name; }

// Watches the file-written notices.
class NoticeProbe : public TWindow {
 public:
  NoticeProbe() : TWindow(TRect(0, 0, 10, 4), "Probe", wnNoNumber) {}
  void HandleEvent(TEvent& event) override {
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.message.command == cmFileWritten)
      Written.push_back(*static_cast<std::string*>(event.message.infoPtr));
  }
  static inline std::vector<std::string> Written;
};

}  // namespace

using EditWindowTest = EditorShell;

// Typing a character at the start of each kind of file and saving writes
// the file's own line ends back: the new bytes are the old ones with it.
TEST_F(EditWindowTest, SaveKeepsTheFilesLineEnds) {
  struct Case {
    const char* kind;
    std::string bytes;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n"},      {"LF", "one\ntwo\n\n"},  {"lone CR", "one\rtwo\r"},
      {"mixed", "one\r\ntwo\nthree\r"}, {"no line end", "word"}, {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Write("T.TXT", c.bytes);
    ::chmod((dir + "/T.TXT").c_str(), 0640);
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    std::string path = C("T.TXT");
    NoticeProbe::Written.clear();
    h.Command(cmTextEditor, &path).Check([&] {
      TEditWindow* w = FrontEditor();
      ASSERT_NE(w, nullptr) << Shot(h);
      DeskTop->Insert(new NoticeProbe);
      w->Select();
      EXPECT_EQ(w->GetTitle(80), "Edit: C:\\T.TXT");
    });
    h.Text("x").Key(kbF2).Check([&] {
      EXPECT_EQ(Read("T.TXT"), "x" + c.bytes);
      EXPECT_EQ(Read("T.BAK"), c.bytes);  // the old file, kept
      EXPECT_EQ(Mode("T.TXT"), 0640u);
      // The backup is announced too, so a file list of the folder shows it.
      EXPECT_EQ(NoticeProbe::Written, (std::vector<std::string>{C("T.BAK"), C("T.TXT")}));
      EXPECT_FALSE(FrontEditor()->Editor->Modified);
    });
    app.Run();
    std::filesystem::remove(dir + "/T.BAK");
  }
}

// Lines that end in LF alone show as lines (the loader's CR LF).
TEST_F(EditWindowTest, LfLinesShowAsLines) {
  Write("T.TXT", "alpha\nbeta\n\tgamma\n");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  h.Command(cmTextEditor, &path).Check([&] {
    EXPECT_EQ(h.Text(1, 2, 12), "alpha       ") << Shot(h);
    EXPECT_EQ(h.Text(1, 3, 12), "beta        ");
    EXPECT_EQ(h.Text(1, 4, 14), "        gamma ");
    EXPECT_EQ(h.Text(7, 23, 5), " 1:1 ") << Shot(h);  // the indicator, colon at 7
    EXPECT_EQ(FrontEditor()->Editor->Limit.y, 4);
  });
  h.Key(kbDown).Key(kbDown).Key(kbEnd).Check([&] {
    EXPECT_EQ(h.Text(7, 23, 6), " 3:14 ") << Shot(h);
    EXPECT_EQ(h.CursorPos().x, 14);
    EXPECT_EQ(h.CursorPos().y, 4);
    EXPECT_FALSE(h.CursorBlock());
    EXPECT_FALSE(TView::CommandEnabled(cmCut));  // nothing marked
  });
  // Ins shows the block cursor; a mark enables the block commands of the
  // active window, and they go with it.
  h.Key(kbIns).Key(kbLeft, bios::kbLeftShift).Check([&] {
    EXPECT_TRUE(h.CursorBlock());
    EXPECT_TRUE(TView::CommandEnabled(cmCut));
    EXPECT_TRUE(TView::CommandEnabled(cmWriteBlock));
  });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(FrontEditor(), nullptr);
    EXPECT_FALSE(TView::CommandEnabled(cmCut));
  });
  app.Run();
}

TEST_F(EditWindowTest, SaveRefusesAReadOnlyFileAndWritesThroughALink) {
  Write("RO.TXT", "old");
  ::chmod((dir + "/RO.TXT").c_str(), 0444);
  Write("REAL.TXT", "real");
  ASSERT_EQ(::symlink((dir + "/REAL.TXT").c_str(), (dir + "/LINK.TXT").c_str()), 0);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string ro = C("RO.TXT"), link = C("LINK.TXT");
  h.Command(cmTextEditor, &ro).Text("x").Key(kbF2).Check([&] {
    EXPECT_NE(RowWith(h, "RO.TXT is read-only"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_EQ(Read("RO.TXT"), "old");
    EXPECT_TRUE(FrontEditor()->Editor->Modified);
    FrontEditor()->Editor->Modified = false;
  });
  h.Key(kbEsc).Command(cmTextEditor, &link).Text("y").Key(kbF2).Check([&] {
    EXPECT_EQ(Read("REAL.TXT"), "yreal");
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/LINK.TXT"));
  });
  app.Run();
}

TEST_F(EditWindowTest, ClosingAModifiedTextAsks) {
  Write("T.TXT", "text");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  h.Command(cmTextEditor, &path).Text("a").Key(kbEsc).Check([&] {
    EXPECT_NE(RowWith(h, "Save changes made to C:\\T.TXT?"), -1) << Shot(h);
  });
  h.Key(kbEsc).Check([&] {  // Cancel keeps the window
    ASSERT_NE(FrontEditor(), nullptr);
  });
  h.Key(kbEsc).Text("n").Check([&] {  // No: closed, the file as it was
    EXPECT_EQ(FrontEditor(), nullptr);
    EXPECT_EQ(Read("T.TXT"), "text");
  });
  // Without flag 0100h no backup is kept.
  h.Check([] { EditorFlags &= static_cast<uint16_t>(~efBackupFiles); });
  h.Command(cmTextEditor, &path).Text("b").Key(kbEsc).Text("y").Check([&] {
    EXPECT_EQ(FrontEditor(), nullptr);
    EXPECT_EQ(Read("T.TXT"), "btext");
    EXPECT_FALSE(Exists("T.BAK"));
  });
  app.Run();
}

// The in-use question names the window by the kind word of its title, and
// the hex editor answers it as well, so one file is never open in both.
TEST_F(EditWindowTest, FileInUseNamesTheEditor) {
  Write("T.TXT", "text");
  Write("B.BIN", "bin");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string text = C("T.TXT"), bin = C("B.BIN");
  h.Command(cmTextEditor, &text).Command(cmHexEditor, &text).Check([&] {
    EXPECT_NE(RowWith(h, "T.TXT in use by Edit window"), -1) << Shot(h);
  });
  h.Key(kbEnter).Command(cmHexEditor, &bin).Command(cmTextEditor, &bin).Check([&] {
    EXPECT_NE(RowWith(h, "B.BIN in use by Hex window"), -1) << Shot(h);
  });
  h.Key(kbEnter).Check([&] { EXPECT_EQ(WindowCensus().size(), 2u); });
  app.Run();
}

// A press puts the cursor on the character; dragging selects; a double
// click selects whole lines.
TEST_F(EditWindowTest, MouseSelects) {
  Write("T.TXT", "first line\r\nsecond line\r\nthird");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  TFileEditor* e = nullptr;
  h.Command(cmTextEditor, &path).Check([&] { e = FrontEditor()->Editor; });
  h.Click(4, 3).Check([&] {
    EXPECT_EQ(e->CurPtr, 15u);  // "sec|ond"
    EXPECT_FALSE(e->HasSelection());
  });
  h.MouseDown(2, 2).MouseMove(5, 3, mbLeftButton).MouseUp(5, 3).Check([&] {
    EXPECT_EQ(e->Selection(), "irst line\r\nseco");
  });
  h.DoubleClick(3, 3).Check([&] { EXPECT_EQ(e->Selection(), "second line\r\n"); });
  // A click past the line's end lands at its end.
  h.Click(40, 4).Check([&] { EXPECT_EQ(e->CurPtr, 30u); });
  app.Run();
}

// The wheel scrolls the view by three lines; the cursor stays.
TEST_F(EditWindowTest, WheelScrolls) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "row " + std::to_string(i) + "\r\n";
  Write("T.TXT", text);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  h.Command(cmTextEditor, &path).Wheel(10, 10, 1).Wheel(10, 10, 1).Check([&] {
    EXPECT_EQ(h.Text(1, 2, 6), "row 6 ") << Shot(h);
    EXPECT_EQ(FrontEditor()->Editor->CurPtr, 0u);
  });
  h.Wheel(10, 10, -1).Check([&] { EXPECT_EQ(h.Text(1, 2, 6), "row 3 ") << Shot(h); });
  app.Run();
}

TEST_F(EditWindowTest, NewTextIsSavedUnderTheNameGiven) {
  std::filesystem::create_directory(dir + "/DOCS");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = "C:\\DOCS\\";
  h.Command(cmTextEditor, &path).Check([&] {
    ASSERT_NE(FrontEditor(), nullptr) << Shot(h);
    EXPECT_EQ(FrontEditor()->GetTitle(80), "Edit: Untitled");
  });
  h.Text("hello").Key(kbEnter).Text("world").Key(kbF2).Check(
      [&] { EXPECT_NE(RowWith(h, "Save As"), -1) << Shot(h); });
  h.Key(kbEnd).Text("NEW.TXT").Key(kbEnter).Check([&] {
    EXPECT_EQ(Read("DOCS/NEW.TXT"), "hello\r\nworld") << Shot(h);
    EXPECT_EQ(FrontEditor()->GetTitle(80), "Edit: C:\\DOCS\\NEW.TXT");
    EXPECT_FALSE(Exists("DOCS/NEW.BAK"));
  });
  app.Run();
}

TEST_F(EditWindowTest, BlockWriteAndRead) {
  Write("T.TXT", "keep this\nand that\n");
  Write("IN.TXT", "one\ntwo\n");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  constexpr uint16_t kbCtrlK = 0x250B;
  h.Command(cmTextEditor, &path);
  // Ctrl+K W with the first word marked.
  h.Key(kbCtrlRight, bios::kbLeftShift)
      .Key(kbCtrlK)
      .Text("w")
      .Key(kbEnd)
      .Text("OUT.TXT")
      .Key(kbEnter);
  h.Check([&] { EXPECT_EQ(Read("OUT.TXT"), "keep "); });
  // Ctrl+K R reads a file in at the cursor, marked, in the editor's line ends.
  h.Key(kbCtrlPgDn).Key(kbCtrlK).Text("r").Key(kbEnd).Text("IN.TXT").Key(kbEnter).Check([&] {
    TFileEditor* e = FrontEditor()->Editor;
    EXPECT_EQ(e->Text(), "keep this\r\nand that\r\none\r\ntwo\r\n");
    EXPECT_EQ(e->Selection(), "one\r\ntwo\r\n");
  });
  h.Key(kbF2).Check([&] { EXPECT_EQ(Read("T.TXT"), "keep this\nand that\none\ntwo\n"); });
  app.Run();
}

// The calculator's Export lands in the front-most editor.
TEST_F(EditWindowTest, CalculatorExportLandsInTheEditor) {
  Write("T.TXT", "total: ");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  h.Command(cmTextEditor, &path)
      .Key(kbEnd)
      .Command(cmCalculator)
      .Text("6*7=")
      .Text("x")
      .Key(kbEsc)
      .Check([&] { EXPECT_EQ(FrontEditor()->Editor->Text(), "total: 42") << Shot(h); });
  app.Run();
}

TEST_F(EditWindowTest, FilesPastTheLimitAreRefused) {
  Write("BIG.LOG", "");
  std::filesystem::resize_file(dir + "/BIG.LOG", MaxEditFile + 1);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string big = C("BIG.LOG"), noDir = C("NODIR\\A.TXT");
  h.Command(cmTextEditor, &big).Check([&] {
    EXPECT_NE(RowWith(h, "BIG.LOG is larger than 16 MB"), -1) << Shot(h);
    EXPECT_EQ(FrontEditor(), nullptr);
  });
  h.Key(kbEnter).Command(cmTextEditor, &noDir).Check([&] {
    EXPECT_NE(RowWith(h, "Path not found"), -1) << Shot(h);
  });
  h.Key(kbEnter);
  app.Run();
}

// A file of 16 MB opens; its line count and the indicator are wide too.
TEST_F(EditWindowTest, LargeFileOpensWithRoomToType) {
  std::string line = std::string(63, 'a') + "\n";
  std::string bytes;
  bytes.reserve(MaxEditFile);
  while (bytes.size() + line.size() <= MaxEditFile) bytes += line;
  Write("BIG.TXT", bytes);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("BIG.TXT");
  const int lines = static_cast<int>(bytes.size() / line.size());
  h.Command(cmTextEditor, &path).Key(kbCtrlPgDn).Check([&] {
    TFileEditor* e = FrontEditor()->Editor;
    ASSERT_NE(e, nullptr) << Shot(h);
    EXPECT_EQ(e->Limit.y, lines + 1);
    EXPECT_GE(e->FreeRoom(), e->BufLen / 4);
    std::string at = " " + std::to_string(lines + 1) + ":1 ";
    EXPECT_NE(h.Row(23).find(at), std::string::npos) << Shot(h);
  });
  app.Run();
}

TEST_F(EditWindowTest, LogOffAsksAboutAModifiedText) {
  Write("T.TXT", "text");
  ConfigRecord.SetRights(1, ConfigRecord.Rights(1) & ~rightExitToDos);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT");
  h.Command(cmTextEditor, &path).Text("z").Key(kbAltX).Check([&] {
    EXPECT_NE(RowWith(h, "Save changes made to C:\\T.TXT?"), -1) << Shot(h);
  });
  h.Key(kbEsc).Check([&] { EXPECT_NE(FrontEditor(), nullptr); });  // Cancel: no log-off
  h.Key(kbAltX).Text("y").Check([&] {
    EXPECT_EQ(Read("T.TXT"), "ztext");
    EXPECT_EQ(FrontEditor(), nullptr);  // the next user starts without it
  });
  app.Run();
}

// The Text Editor / Hex Editor permission governs both windows.
TEST_F(EditWindowTest, PermissionGovernsBothEditors) {
  Write("T.TXT", "text");
  ConfigRecord.SetRights(2, ConfigRecord.Rights(2) & ~0x0008);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string path = C("T.TXT"), newText = "C:\\";
  h.Command(cmTextEditor, &path).Check([&] {
    EXPECT_NE(RowWith(h, "Text editor not allowed"), -1) << Shot(h);
  });
  h.Key(kbEnter)
      .Command(cmTextEditor, &newText)
      .Key(kbEnter)
      .Command(cmHexEditor, &path)
      .Check([&] { EXPECT_NE(RowWith(h, "Hex editor not allowed"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] { EXPECT_TRUE(WindowCensus().empty()); });
  app.Run();
}
