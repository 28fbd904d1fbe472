// The File Manager window in the whole shell on the headless screen: as a
// user drives it with keys and the mouse.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "filemgr/batchfiles.h"
#include "filemgr/treefile.h"
#include "filemgr/ui/filemanager.h"
#include "filemgr/ui/routines.h"
#include "platform/dos/drives.h"
#include "platform/screen/headless.h"
#include "platform/views/views.h"
#include "services/commands.h"
#include "services/permission.h"
#include "services/runnote.h"
#include "services/ui/broadcasts.h"
#include "support/filemanagerwindow.h"
#include "support/shellstart.h"

using namespace tv;
using bios::KeyWordOf;
using fmtest::FocusTree;
using fmtest::Window;

namespace {

// The fixture gives each test two host folders, the start directory as C: and a sibling ending in
// "-d" as D:. A test first sets its files and ConfigRecord, then calls Start, then lines up keys
// and Checks on the headless screen. These are played only once app.Run is called, so the lambdas
// see the shell as it stands at that point of the script.
class FileManagerShell : public shelltest::StartDirTest {
 protected:
  // The base class goes first, since dir_ is read right after it. TAV_DRIVES has to be set before
  // Start, so that the start-up finds both drives.
  void SetUp() override {
    StartDirTest::SetUp();
    dir = dir_.string();
    other = dir + "-d";
    std::filesystem::create_directory(other);
    setenv("TAV_DRIVES", ("C=" + dir + ";D=" + other).c_str(), 1);
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~optKeepUserMenu);
  }
  void TearDown() override {
    StartDirTest::TearDown();
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // stop the clean-up.
    std::error_code ec;
    std::filesystem::remove_all(other, ec);
    std::filesystem::remove_all(dir + "-e", ec);
  }
  // TAV.CFG as the test set ConfigRecord, the start-up, the routines as
  // main plugs them in.
  void Start() {
    // Changes to ConfigRecord must be made before Start: they are written to TAV.CFG here, ahead
    // of the start-up. The shutdown routine added last stores a File Manager window that is still
    // open when the program ends.
    WriteBytes(dir + "/TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
    StartServices();
    RegisterFileManagerRoutines();
    AddShutdownRoutine(StoreOpenFileManager);
  }
  // Parent folders are made as needed, so "DOS/UTIL/X.COM" also creates DOS and DOS/UTIL.
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(dir + "/" + rel).parent_path());
    WriteBytes(dir + "/" + rel, bytes);
  }
  std::string dir, other;  // drive C: (the start directory) and drive D:
};

TEST_F(FileManagerShell, OpensAsDrawnAndComesBackWithoutARescan) {
  Write("DOS/UTIL/X.COM", "x");
  Write("GAMES/Y.EXE", "y");
  Start();
  {
    // The block ends the first shell before the second one is built below; what the second knows
    // about the window must come from TAV.TRE.
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT).Check([&] {
      TFileManager* w = Window();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->Size.x, 78);
      EXPECT_EQ(w->Size.y, 21);
      int top = RowWith(h, "File Manager");
      ASSERT_GE(top, 1) << h.Screen();
      // The tree at column 2 of the window (its lines one in), the status
      // lines below.
      const int x = w->Origin.x + 3;
      EXPECT_EQ(h.Text(x, top + 1, 7), "OT [C:]") << h.Screen();
      EXPECT_EQ(h.Text(x, top + 2, 9), "    ├─DOS");
      EXPECT_EQ(h.Text(x, top + 3, 12), "    │ └─UTIL") << "DOS has a sibling below: GAMES";
      EXPECT_EQ(h.Text(x, top + 4, 11), "    └─GAMES");
      EXPECT_EQ(h.Text(x, top + 5, 7), "   [D:]");
      EXPECT_EQ(h.Text(x - 1, top + 17, 15), "Origin: C:\\*.* ");
      EXPECT_EQ(h.Text(x - 1, top + 19, 8), "Sort:   ");
      EXPECT_NE(h.Row(0).find("Edit-tree"), std::string::npos) << "the tree's menu on the bar";
    });
    // The right arrow goes from the tree to the origin list, and the menu bar changes with the
    // selected pane. The window is closed in this state, which the second run checks.
    h.Key(kbRight).Check([&] { EXPECT_NE(h.Row(0).find("Edit-file"), std::string::npos); });
    h.Key(kbEsc).Check([&] { EXPECT_EQ(Window(), nullptr); });
    app.Run();
  }
  ASSERT_TRUE(HostExists(dir + "/TAV.TRE")) << "closing stored the window";
  // A folder made meanwhile stays out until the tree is built again; the
  // drive table changed meanwhile is followed: D: is gone, E: has come.
  std::filesystem::create_directory(dir + "/LATER");
  // E: lies in a folder of its own beside the start directory, and TearDown removes it.
  std::filesystem::create_directories(dir + "-e/NEW/DEEP");
  std::vector<dos::Drive> table;
  std::string error;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + dir + ";E=" + dir + "-e", table, error)) << error;
  dos::SetDriveTable(table);
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT).Check([&] {
    ASSERT_NE(Window(), nullptr);
    const TDirCollection& dirs = Window()->Tree->Dirs;
    EXPECT_EQ(dirs.IndexOf("C:\\LATER"), -1) << "read back, not rescanned";
    EXPECT_TRUE(Window()->OriginSelected()) << "the list was selected when it closed";
    EXPECT_EQ(dirs.IndexOf("D:"), -1) << "a drive no longer mapped leaves the tree";
    EXPECT_GE(dirs.IndexOf("E:\\NEW\\DEEP"), 0) << "a drive mapped since comes with its folders";
    EXPECT_TRUE(dirs.Sound());
  });
  // The window came back with the list selected, so the left arrow has to go to the tree first for
  // the letter to reach it.
  h.Key(kbLeft).Key(KeyWordOf('b')).Check([&] {
    EXPECT_GE(Window()->Tree->Dirs.IndexOf("C:\\LATER"), 0) << "Build Tree";
  });
  app.Run();
}

TEST_F(FileManagerShell, TaggingShowsInTheStatusLineAndSwitchesTheBlockCommands) {
  Write("A1000.DAT", std::string(1000, 'x'));  // first in the list
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT).Key(kbRight).Check([&] {
    // With nothing tagged the row is 63 characters long, and it must return to that length when
    // the tag is taken off again.
    EXPECT_EQ(Window()->StatusRow(2).size(), 63u);
    EXPECT_FALSE(TView::CommandEnabled(cmFmBlockCopy));
  });
  // Enter tags the file under the cursor, A1000.DAT, and the cursor stays there: the second Enter
  // below takes the same tag off.
  h.Key(kbEnter).Check([&] {
    std::string row = Window()->StatusRow(2);
    EXPECT_NE(row.find("      1000 bytes     1 tagged  "), std::string::npos) << row;
    // The loop relies on the block commands having consecutive numbers from cmFmBlockAttributes to
    // cmFmBlockZeroOut.
    for (uint16_t c = cmFmBlockAttributes; c <= cmFmBlockZeroOut; ++c)
      EXPECT_TRUE(TView::CommandEnabled(c)) << c;
    int top = RowWith(h, "File Manager");
    EXPECT_NE(h.Row(top + 19).find("1 tagged"), std::string::npos) << h.Screen();
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_EQ(Window()->StatusRow(2).size(), 63u);
    EXPECT_FALSE(TView::CommandEnabled(cmFmBlockDelete));
  });
  app.Run();
}

TEST_F(FileManagerShell, BlockCopyAndDeleteThatAsks) {
  for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) Write(n, std::string("contents of ") + n);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT);
  // The target is set to D: first, because the block copy goes to the target directory.
  FocusTree(h, "D:");
  h.Key(KeyWordOf('t'));                           // Target
  // The plus key tags five files: the three written above and the start directory's own TAV.CFG
  // and TAV.OVR.
  h.Key(kbRight).Key(KeyWordOf('+')).Key(0x2E03);  // tag all, Ctrl+C
  h.Check([&] {
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT", "TAV.CFG", "TAV.OVR"})
      EXPECT_EQ(ReadBytes(other + "/" + n), ReadBytes(dir + "/" + n)) << n;
    EXPECT_EQ(Window()->OriginList->Files.TaggedCount(), 0) << "each copied file untagged";
    EXPECT_EQ(Window()->TargetList->Files.Count(), 5);
  });
  // Delete Files asks once; No deletes nothing.
  h.Key(KeyWordOf('+')).Key(0x2004).Check([&] {
    EXPECT_GE(RowWith(h, "OK to delete tagged files?"), 0);
  });
  h.Key(KeyWordOf('n')).Check([&] {
    EXPECT_TRUE(HostExists(dir + "/A.TXT"));
    // No also keeps the tags, so the next delete key asks again without a new tagging.
    EXPECT_EQ(Window()->OriginList->Files.TaggedCount(), 5);
  });
  h.Key(0x2004).Key(KeyWordOf('y')).Check([&] {
    for (const char* n : {"A.TXT", "B.TXT", "C.TXT"}) EXPECT_FALSE(HostExists(dir + "/" + n)) << n;
    EXPECT_TRUE(HostExists(other + "/A.TXT"));
  });
  app.Run();
}

// A copy or a move to another folder keeps the file's own name: a long or
// lower-case host name is not replaced by the DOS name the list shows.
TEST_F(FileManagerShell, CopiesAndMovesKeepTheHostName) {
  struct Case {
    const char* what;
    uint16_t key;  // Ctrl+C or Ctrl+M on the tagged files
    bool sourceStays;
  } cases[] = {{"copy", 0x2E03, true}, {"move", 0x320D, false}};
  const std::vector<std::string> names = {"Quarterly Report.docx", "notes.txt", "UPPER.TXT"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& n : names) Write("SRC/" + n, "contents of " + n);
    // Each pass starts afresh: D: is emptied, and TAV.TRE is removed so that the window stored by
    // the copy pass does not come back in the move pass.
    std::filesystem::remove_all(other);
    std::filesystem::create_directory(other);
    std::filesystem::remove(dir + "/TAV.TRE");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT);
    FocusTree(h, "D:");
    h.Key(KeyWordOf('t'));
    FocusTree(h, "C:\\SRC");
    // Enter in the tree makes SRC the origin, the right arrow goes to its list, plus tags all of
    // it, and the case's key then copies or moves.
    h.Key(kbEnter).Key(kbRight).Key(KeyWordOf('+')).Key(c.key).Check([&] {
      for (const std::string& n : names) {
        EXPECT_EQ(ReadBytes(other + "/" + n), "contents of " + n) << n;
        EXPECT_EQ(HostExists(dir + "/SRC/" + n), c.sourceStays) << n;
      }
      // Exactly three entries means that no second file was left under a DOS name beside the host
      // names.
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other),
                              std::filesystem::directory_iterator()),
                3);
      TFileList* target = Window()->TargetList;
      ASSERT_EQ(target->Files.Count(), 3) << Shot(h);
      // The list shows the DOS form while the file keeps its own name: "Quarterly Report.docx"
      // appears as QUARTE~1.DOC, six letters, a number and an extension cut to three.
      EXPECT_EQ(target->Files.Find("QUARTE~1.DOC", 0) >= 0, true) << Shot(h);
      EXPECT_EQ(target->Files.Find("NOTES.TXT", 0) >= 0, true) << Shot(h);
    });
    h.Key(kbEsc);
    app.Run();
    std::filesystem::remove_all(dir + "/SRC");
  }
}

TEST_F(FileManagerShell, GotoDirLeavesTheBatchInTheStartDirectory) {
  // TAV.OVR found along PATH: the home directory is not the start directory.
  std::filesystem::create_directory(dir + "/PROG");
  std::filesystem::rename(dir + "/TAV.OVR", dir + "/PROG/TAV.OVR");
  setenv("PATH", (dir + "/PROG:" + oldPath_).c_str(), 1);
  Start();
  // The two directories now differ: the home directory is C:\PROG, the start directory is C:\.
  // Without this the test could not tell where the batch was put.
  ASSERT_EQ(HomeDir, "C:\\PROG");
  {
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT);
    FocusTree(h, "D:");
    h.Key(KeyWordOf('g'));
    // This Check is reached only if the program is still running after the key, so reaching it is
    // the failure.
    h.Check([] { ADD_FAILURE() << "Goto Dir did not end the program"; });
    app.Run();
  }
  EXPECT_EQ(ReadBytes(dir + "/TAVCPROG.BAT"), GotoDirBatch("D:\\"));
  // The literal text pins the batch down, since the comparison above would also pass if
  // GotoDirBatch itself had changed.
  EXPECT_EQ(ReadBytes(dir + "/TAVCPROG.BAT"),
            "ECHO OFF\r\nD:\r\nCD \"D:\\\"\r\nECHO Type \"M\" to return to Tavora\r\n");
  EXPECT_TRUE(HostExists(dir + "/PROG/TAV.TRE")) << "the open window stored at the program's end";
}

TEST_F(FileManagerShell, GotoDirWithoutTheRightToLeaveWritesNoBatch) {
  // Only the one bit is taken from word 1, and it is done before Start so that it gets into
  // TAV.CFG.
  ConfigRecord.SetRights(1, ConfigRecord.Rights(1) & ~rightExitToDos);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT).Key(KeyWordOf('g')).Idle(2).Check([&] {
    EXPECT_NE(Window(), nullptr) << "logged off, the program stays";
  });
  app.Run();
  EXPECT_FALSE(HostExists(dir + "/TAVCPROG.BAT"));
}

// Goto Dir and Execute end the program for the launcher: when a window with
// unsaved work refuses the end, the program stays and leaves no batch, so
// that leaving it later runs nothing.
TEST_F(FileManagerShell, AnEndRefusedByAnotherWindowLeavesNoBatch) {
  Write("hello.sh", "#!/bin/sh\necho hello\n");
  // owner_all includes the execute bit, which the script needs to run as a program.
  std::filesystem::permissions(dir + "/hello.sh", std::filesystem::perms::owner_all);
  struct Case {
    const char* what;
    // For Execute the keys go to the list and up to its first entry, HELLO.SH, which sorts before
    // TAV.CFG and TAV.OVR. Goto Dir needs no move, as the tree is selected already.
    std::vector<uint16_t> keys;  // in the File Manager, the tree selected
  } cases[] = {
      {"Goto Dir", {KeyWordOf('g')}}, {"Execute", {kbRight, kbHome, KeyWordOf('x')}},  // HELLO.SH
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    // It starts as true and is cleared only by the Check after the keys. Had the program ended at
    // the keys, that Check would never run and the value would stay true.
    bool ended = true;
    {
      auto& h = UseHeadless();
      ShellApp app;
      auto* refusing = new shelltest::RefusingWindow;
      h.Key(kbAltT).Check([&] {
        DeskTop->Insert(refusing);
        // Inserting the other window can take the selection, so the File Manager and its tree are
        // selected again before the keys arrive.
        Window()->Select();
        Window()->Tree->Select();
      });
      for (uint16_t key : c.keys) h.Key(key);
      h.Idle(2).Check([&] {
        ended = false;
        EXPECT_FALSE(HostExists(dir + "/TAVCPROG.BAT")) << "a batch left for a later exit";
        // The window has to give way before Alt+X, or the last exit would be refused as well.
        refusing->Refuse = false;
      });
      h.Key(kbAltX);
      app.Run();
    }
    EXPECT_FALSE(ended) << "the program ended although a window refused";
    EXPECT_FALSE(HostExists(dir + "/TAVCPROG.BAT"));
  }
}

TEST_F(FileManagerShell, ADamagedTreeFileIsReportedAndTheTreeReadAnew) {
  // The length is given explicitly: two bytes and the seven letters make 9. The second escape ends
  // before the g, which is no hex digit.
  Write("TAV.TRE", std::string("\x78\xE6garbage", 9));
  Write("SUB/F", "f");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  // The message comes up first; the Enter that follows closes it, and only then is the window
  // examined.
  h.Key(kbAltT).Check([&] {
    EXPECT_GE(RowWith(h, "damaged"), 0) << h.Screen();
    EXPECT_GE(RowWith(h, "ignored"), 0) << h.Screen();
  });
  h.Key(kbEnter).Check([&] {
    ASSERT_NE(Window(), nullptr);
    EXPECT_GE(Window()->Tree->Dirs.IndexOf("C:\\SUB"), 0);
  });
  app.Run();
}

TEST_F(FileManagerShell, AGatheredListKnowsEachFilesDirectory) {
  // Two files share one name in different folders, so the name alone cannot tell which one is
  // meant.
  Write("ONE/READ.ME", "one");
  Write("TWO/READ.ME", "two");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::string focused = "unchanged";
  h.Key(kbAltT).Key(kbRight).Check([&] {
    AskDesktop(cmFmFocusedFile, &focused);  // C:\ has TAV.CFG and TAV.OVR
  });
  // In the list the letter g gathers files, while in the tree it is Goto Dir; the right arrow
  // above makes the difference. The \r ends the prompt.
  h.Key(KeyWordOf('g')).Text("READ.ME\r").Check([&] {
    TFileList* l = Window()->OriginList;
    ASSERT_EQ(l->Files.Count(), 2) << h.Screen();
    // Entry 1 is the file from TWO, since the one from ONE comes first.
    l->FocusItem(1);
    AskDesktop(cmFmFocusedFile, &focused);
    EXPECT_EQ(focused, "C:\\TWO\\READ.ME");
    EXPECT_NE(Window()->StatusRow(0).find("2 files"), std::string::npos);
  });
  // Going to the tree and back must not lose the focused entry: the copy with c still takes entry
  // 1.
  FocusTree(h, "D:");
  h.Key(KeyWordOf('t')).Key(kbRight).Key(KeyWordOf('c')).Check([&] {
    EXPECT_EQ(ReadBytes(other + "/READ.ME"), "two") << "the focused one, not the first of its name";
  });
  app.Run();
}

TEST_F(FileManagerShell, FileWrittenFollowsFilterSystemFilesAndKinds) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  // The filter is typed in lower case and kept in upper case.
  h.Key(kbAltT).Key(kbRight).Key(KeyWordOf('f')).Text("*.txt\r").Check([&] {
    EXPECT_EQ(Window()->OriginList->Filter, "*.TXT");
    // These are written after the list was read, so it can learn of them only from
    // NotifyFileWritten. Of the four paths only NEW.TXT gets in: NEW.DAT does not match the
    // filter, DIR.TXT is a folder and NONE.TXT does not exist.
    Write("NEW.TXT", "n");
    Write("NEW.DAT", "d");
    std::filesystem::create_directory(dir + "/DIR.TXT");
    for (const char* p : {"C:\\NEW.TXT", "C:\\NEW.DAT", "C:\\DIR.TXT", "C:\\NONE.TXT"})
      NotifyFileWritten(p);
    TFileList* l = Window()->OriginList;
    ASSERT_EQ(l->Files.Count(), 1);
    EXPECT_EQ(l->Files.At(0).Name.Str(), "NEW.TXT");
    EXPECT_EQ(Window()->TargetList->Files.Count(), 1) << "the target shows C:\\ too";
  });
  // A filter that would leave the directory is refused; an empty one is *.*.
  h.Key(KeyWordOf('f')).Text("..\\*.*\r").Check([&] {
    EXPECT_EQ(Window()->OriginList->Filter, "*.TXT");
  });
  // Ctrl+Y empties the input line first, so that Enter hands over an empty filter and not the old
  // one.
  h.Key(KeyWordOf('f')).Key(kbCtrlY).Key(kbEnter).Check([&] {
    EXPECT_EQ(Window()->OriginList->Filter, "*.*");
  });
  app.Run();
}

TEST_F(FileManagerShell, MouseDragTagsAndTheRightButtonUntags) {
  for (const char* n : {"A", "B", "C", "D"}) Write(n, n);
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  const int x = 40, y = 3;  // the origin list's first row on an 80 x 25 screen, checked first
  // A tick is the event repeated while a button is held. The row counts from the list's first line
  // and is turned into a screen position by adding y.
  auto tick = [&](int row, uint8_t buttons) {
    TEvent e;
    e.what = evMouseAuto;
    e.mouse.where = {x, y + row};
    e.mouse.buttons = buttons;
    h.Event(e);
  };
  // One digit for each entry in list order, 1 for tagged: "010000" would mean that only B is
  // tagged.
  auto tags = [] {
    std::string t;
    for (const TFileEntry& e : Window()->OriginList->Files.Items)
      t += e.Tag == tsTagged ? '1' : '0';
    return t;
  };
  // The tree is the selected pane: the press selects the list and drags.
  h.Key(kbAltT).Check([&] {
    TPoint first = Window()->OriginList->MakeGlobal({0, 0});
    ASSERT_EQ(first.y, y);
    ASSERT_LT(first.x, x);
  });
  // The press only moves the cursor; each tick moves it one entry towards
  // the mouse and tags what it reaches; a move between ticks tags nothing.
  h.MouseDown(x, y);
  // The cursor starts on A. The first tick takes it to B and tags it, the second to C and tags it;
  // at the third it is already on the mouse's row, so nothing changes, which gives 011000.
  tick(2, mbLeftButton);
  tick(2, mbLeftButton);
  tick(2, mbLeftButton);
  h.MouseMove(x, y + 3, mbLeftButton);
  h.MouseUp(x, y + 3);
  h.Check([&] {
    EXPECT_EQ(tags(), "011000") << "A B C D TAV.CFG TAV.OVR";
    EXPECT_NE(Window()->StatusRow(2).find("2 tagged"), std::string::npos);
  });
  // The right button works the same way in reverse. The press puts the cursor on C and leaves its
  // tag, then one tick towards row 0 reaches B and untags it, so only C stays tagged.
  h.MouseDown(x, y + 2, mbRightButton);
  tick(0, mbRightButton);
  h.MouseUp(x, y, mbRightButton);
  h.Check([&] { EXPECT_EQ(tags(), "001000"); });
  // A double click is Single Tag.
  h.DoubleClick(x, y + 3).Check([&] { EXPECT_EQ(tags(), "001100"); });
  app.Run();
}

TEST_F(FileManagerShell, HeightsAndSplitsAreKeptAndRestored) {
  Start();
  {
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT).Check([&] {
      TFileManager* w = Window();
      TPoint min, max;
      w->SizeLimits(min, max);
      // Equal limits for the width mean that only the height can change, from 13 to 21 lines.
      EXPECT_EQ(min.x, 78);
      EXPECT_EQ(max.x, 78);
      EXPECT_EQ(min.y, 13);
      EXPECT_EQ(max.y, 21);
      // Too low for the target list: it goes, and comes back.
      TRect r = w->GetBounds();
      w->Locate(TRect(r.a.x, r.a.y, r.a.x + 78, r.a.y + 13));
      EXPECT_FALSE(w->TargetList->GetState(sfVisible));
      EXPECT_EQ(w->Tree->Size.y, 7);
      w->Locate(TRect(r.a.x, r.a.y, r.a.x + 78, r.a.y + 21));
      EXPECT_TRUE(w->TargetList->GetState(sfVisible));
      EXPECT_EQ(w->TargetList->Size.y, 7);
      // The height of 17 is neither limit nor the opening size, so finding it in the second run
      // proves that it was stored.
      w->Locate(TRect(r.a.x, r.a.y, r.a.x + 78, r.a.y + 17));
    });
    // Window Split: the origin list alone in two compact columns.
    h.Key(kbRight).Key(KeyWordOf('w')).Key(kbDown).Key(kbDown).Key(kbEnter).Check([&] {
      TFileManager* w = Window();
      EXPECT_EQ(w->Layout, 2);
      EXPECT_FALSE(w->TargetList->GetState(sfVisible));
      EXPECT_EQ(w->OriginList->NumCols, 2);
      EXPECT_EQ(w->OriginList->Size.y, 11) << "down to the line above the status lines";
    });
    h.Key(kbEsc);
    app.Run();
  }
  // The stored file is also read directly between the two runs, which separates a bad save from a
  // bad restore.
  FileManagerImage stored;
  std::string why;
  ASSERT_TRUE(LoadTreeFile("C:\\TAV.TRE", stored, why)) << why;
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbAltT).Check([&] {
    TFileManager* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Size.y, 17);
    EXPECT_EQ(w->Layout, 2);
    EXPECT_FALSE(w->TargetList->GetState(sfVisible));
    EXPECT_EQ(w->OriginList->NumCols, 2);
  });
  app.Run();
}

TEST_F(FileManagerShell, TheTreesKeysAndClicksAskTheRightsTheyName) {
  Write("SUB/F", "f");
  // The two flags say what may still happen with that permission word: without bit 0x0080 Enter
  // must not change the origin, without 0x0800 the right double click must not change the target.
  struct Case {
    uint16_t rights3;
    bool origin, target;
  } cases[] = {
      {0xFFFF, true, true}, {0xFFFF & ~0x0080, false, true}, {0xFFFF & ~0x0800, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rights3);
    // Otherwise the window stored by the pass before would come back with its origin and target
    // already set.
    std::filesystem::remove(dir + "/TAV.TRE");
    ConfigRecord.SetRights(3, c.rights3);
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    int x = 0, y = 0;
    h.Key(kbAltT);
    FocusTree(h, "C:\\SUB");
    h.Key(kbEnter).Check([&] {
      TFileManager* w = Window();
      EXPECT_EQ(w->OriginDir() == "C:\\SUB", c.origin);
      // The D: root line, for a right double click.
      TPoint at = w->Tree->MakeGlobal({4, w->Tree->Dirs.DriveRoot('D') - w->Tree->TopItem});
      x = at.x;
      y = at.y;
    });
    // x and y are filled by the Check before this one and read here through the reference, so the
    // order of the two matters.
    h.Check([&] {
      TEvent e;
      e.what = evMouseDown;
      e.mouse.where = {x, y};
      e.mouse.buttons = mbRightButton;
      e.mouse.doubleClick = true;
      Window()->Tree->HandleEvent(e);
    });
    h.Idle(2).Check([&] { EXPECT_EQ(Window()->TargetDir() == "D:", c.target); });
    h.Key(kbEsc);
    app.Run();
  }
}

TEST_F(FileManagerShell, ExecuteLeavesTheBatchForTheLauncher) {
  // AA.TXT sorts first and is therefore the focused file when x is pressed. After the refusal,
  // Enter closes the message and one step down reaches HELLO.SH.
  Write("AA.TXT", "not a program");
  Write("hello.sh", "#!/bin/sh\necho hello\n");
  std::filesystem::permissions(dir + "/hello.sh", std::filesystem::perms::owner_all);
  Start();
  {
    auto& h = UseHeadless();
    ShellApp app;
    h.Key(kbAltT).Key(kbRight).Key(KeyWordOf('x')).Check([&] {
      EXPECT_GE(RowWith(h, "AA.TXT is not a program"), 0) << h.Screen();
      EXPECT_FALSE(HostExists(dir + "/TAVCPROG.BAT"));
    });
    h.Key(kbEnter).Key(kbDown).Key(KeyWordOf('x'));  // HELLO.SH: the program ends to run it
    h.Check([] { ADD_FAILURE() << "Execute did not end the program"; });
    app.Run();
  }
  // The batch is built from both names, the DOS name HELLO.SH and the host name hello.sh.
  EXPECT_EQ(ReadBytes(dir + "/TAVCPROG.BAT"), ExecuteBatch("C:\\", "HELLO.SH", "hello.sh", "C:\\"));
  // What the Timelog record of the run names.
  const ProgramRunNote noted = TakeProgramRunNote();
  EXPECT_EQ(noted.Activity, "Execute");
  EXPECT_EQ(noted.Program, "C:\\HELLO.SH");
}

}  // namespace
