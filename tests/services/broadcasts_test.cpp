// Windows finding each other on the desktop, FileInUse, and the entry dialog.
#include "services/ui/broadcasts.h"

#include <gtest/gtest.h>

#include "platform/stream/stream.h"
#include "platform/views/views.h"
#include "services/hints.h"
#include "services/ui/entrydialog.h"
#include "services/ui/msgbox.h"
#include "shell/menutable.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

// A window of some kind with a file open and a say in whether it may close.
class TKindWindow : public TSystemWindow {
 public:
  // A presence of 0 makes a window of no particular kind, and an empty file name means no file is
  // open.
  TKindWindow(std::string title, uint16_t presence, std::string file = "", bool closable = true)
      : TSystemWindow(tv::TRect(2, 1, 40, 10), std::move(title), 0, presence),
        file_(std::move(file)),
        closable_(closable) {}
  // The path must match exactly, and a window without a file matches nothing, not even an empty
  // path.
  bool HasFileOpen(const std::string& path) override { return !file_.empty() && path == file_; }
  // For cmClose the flag alone decides, without asking the base class; other commands get its
  // usual answer.
  bool Valid(uint16_t command) override {
    return command == tv::cmClose ? closable_ : TSystemWindow::Valid(command);
  }

 private:
  std::string file_;
  bool closable_;
};

class BroadcastTest : public StartDirTest {
 protected:
  // Writes a configuration with optKeepUserMenu cleared into the start directory. This has to
  // happen before WithWindows calls StartServices, and each test starts from the same options.
  void SetUp() override {
    StartDirTest::SetUp();
    TConfigRecord c;
    c.SetOptions(static_cast<uint16_t>(c.Options() & ~optKeepUserMenu));
    WriteBytes(dir_ / "TAV.CFG",
               std::string(reinterpret_cast<const char*>(c.Image.data()), ConfigSize));
  }
  // Runs `body` inside the event loop of a shell with these windows, back first.
  void WithWindows(std::vector<TKindWindow*> windows, std::function<void()> body,
                   std::function<void(tv::THeadless&)> more = nullptr) {
    // The headless screen and the services come before the shell. The script is only queued here
    // and plays when Run is called: first the body, then whatever steps `more` adds. The shell
    // ends with this function, so tests should use their window pointers inside the script and
    // copy out what they want to check later.
    auto& h = tv::UseHeadless();
    StartServices();
    ShellApp app;
    // Each insertion lands in front of the earlier ones, so the last window in the list is the
    // active one.
    for (TKindWindow* w : windows) tv::DeskTop->Insert(w);
    h.Check(body);
    if (more) more(h);
    app.Run();
  }
};

// Two windows share one presence command, and the one inserted later must win even though the
// calculator lies in front of both. A kind that no window has gives null.
TEST_F(BroadcastTest, PresenceIsAnsweredByTheFrontWindow) {
  auto* back = new TKindWindow("Back menu", cmUserMenuPresent);
  auto* front = new TKindWindow("Front menu", cmUserMenuPresent);
  auto* calc = new TKindWindow("Calculator", cmCalculatorPresent);
  WithWindows({back, front, calc}, [&] {
    EXPECT_EQ(PresentWindow(cmUserMenuPresent), front);
    EXPECT_EQ(PresentWindow(cmCalculatorPresent), calc);
    EXPECT_EQ(PresentWindow(cmFileManagerPresent), nullptr);
    // Selecting brings the user menu forward from behind the calculator, so it becomes the current
    // window.
    EXPECT_TRUE(SelectPresentWindow(cmUserMenuPresent));
    EXPECT_EQ(tv::DeskTop->Current, front);
  });
}

// Window A has presence 0 and must be counted all the same, so the census cannot depend on a
// window's kind.
TEST_F(BroadcastTest, CensusCountsEveryWindowOnce) {
  auto* a = new TKindWindow("A", 0);
  auto* b = new TKindWindow("B", cmDosWindowPresent);
  WithWindows({a, b}, [&] {
    EXPECT_EQ(WindowCensus(), (TWindowCollection{b, a}));  // front to back
  });
}

TEST_F(BroadcastTest, CloseRequestClosesWhatMayClose) {
  auto* keeps = new TKindWindow("Modified", 0, "", false);
  auto* goes = new TKindWindow("Plain", 0);
  // Starts at 0 and is compared with 1 after the run, so the test also fails if the later step
  // never took place.
  std::size_t left = 0;
  WithWindows(
      {keeps, goes}, [&] { CloseRequestAll(); },
      [&](tv::THeadless& h) {
        // Looks one idle step after the request, which gives the event loop a pass to finish
        // closing.
        h.Idle().Check([&] {
          left = WindowCensus().size();
          EXPECT_EQ(WindowCensus(), TWindowCollection{keeps});
        });
      });
  EXPECT_EQ(left, 1u);
}

TEST_F(BroadcastTest, FileInUseNamesTheWindow) {
  struct Case {
    const char* title;
    const char* path;
    bool inUse;
    const char* message;
  };
  // Every window holds NOTE.TXT. The message takes the window's name from its title up to the
  // colon, so "Editor: C:\DOCS\NOTE.TXT" becomes "Editor", and an empty title becomes "Untitled".
  // The last case asks for another file and expects no message.
  const Case cases[] = {
      {"Editor: C:\\DOCS\\NOTE.TXT", "C:\\DOCS\\NOTE.TXT", true,
       "NOTE.TXT in use by Editor window"},
      {"Viewer", "C:\\DOCS\\NOTE.TXT", true, "NOTE.TXT in use by Viewer window"},
      {"", "C:\\DOCS\\NOTE.TXT", true, "NOTE.TXT in use by Untitled window"},
      {"Editor", "C:\\DOCS\\OTHER.TXT", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    auto* w = new TKindWindow(c.title, 0, "C:\\DOCS\\NOTE.TXT");
    bool answer = false;
    std::string screen;
    WithWindows(
        {w}, [&] {},
        [&](tv::THeadless& h) {
          // FileInUse shows a message that waits for a key. Calling it from a command routine lets
          // the script go on meanwhile, to read the screen and press Enter. cmColorSelect merely
          // serves as the trigger.
          SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) { answer = FileInUse(c.path); });
          h.Command(cmColorSelect);
          // Enter is sent only when a message is expected; otherwise there is nothing to dismiss.
          if (c.inUse) h.Check([&] { screen = h.Screen(); }).Key(tv::kbEnter);
          h.Idle();
        });
    EXPECT_EQ(answer, c.inUse);
    if (c.inUse) {
      EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    }
  }
}

// A user menu window that has a hint for its focused entry.
class THintingMenu : public TKindWindow {
 public:
  explicit THintingMenu(std::string hint) : TKindWindow("Menu", cmUserMenuPresent), hint_(hint) {}
  // The sender passes a std::string in infoPtr and the hint is written straight into it. The event
  // is not cleared, so the base class still sees it.
  void HandleEvent(tv::TEvent& e) override {
    if (e.what == tv::evBroadcast && e.message.command == cmUserMenuHint)
      *static_cast<std::string*>(e.message.infoPtr) = hint_;
    TKindWindow::HandleEvent(e);
  }

 private:
  std::string hint_;
};

TEST_F(BroadcastTest, UserMenuHintsComeFromTheWindow) {
  const std::string fallback = "Press highlighted letter or <Enter> to run a program";
  struct Case {
    const char* why;
    const char* windowHint;  // nullptr: no user menu window
    std::string shown;
  };
  // An empty hint from a window and the lack of any window must both lead to the fallback text.
  const Case cases[] = {
      {"the focused entry's hint", "Runs the editor", "Runs the editor"},
      {"an entry without a hint", "", fallback},
      {"no user menu window", nullptr, fallback},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<TKindWindow*> windows;
    if (c.windowHint) windows.push_back(new THintingMenu(c.windowHint));
    std::string status;
    WithWindows(windows, [&] {
      EXPECT_EQ(HintText(201), c.shown);
      EXPECT_EQ(HintText(203), c.shown);
      tv::TStatusLine* line = tv::StatusLine;
      // The status line must give the same text as a direct call of HintText.
      EXPECT_EQ(line->Hint(203), c.shown);
    });
  }
}

// In an entry dialog Enter moves on from a field as Tab does, on a button it
// presses that button; F2 is OK wherever the focus is, and the status line
// says so while the dialog runs.
TEST_F(BroadcastTest, EntryDialogEnterMovesOnPressesButtonsAndF2Accepts) {
  struct Case {
    const char* why;
    std::vector<uint16_t> keys;  // after typing "ab" into the first field
    uint16_t result;
    const char* second;  // the second field's text at the end
  };
  // The focus runs first field, second field, OK, Cancel, so two Tabs reach OK and three reach
  // Cancel. In the first case Enter moves to the second field, 'c' is typed there and F2 accepts,
  // leaving "c". Had Enter pressed the default button, that field would have stayed empty.
  const Case cases[] = {
      {"Enter moves to the next field", {tv::kbEnter, 'c', tv::kbF2}, tv::cmOK, "c"},
      {"Enter on OK presses OK, not the next control",
       {tv::kbTab, tv::kbTab, tv::kbEnter},
       tv::cmOK,
       ""},
      {"Enter on Cancel presses Cancel",
       {tv::kbTab, tv::kbTab, tv::kbTab, tv::kbEnter},
       tv::cmCancel,
       ""},
      {"F2 from the first field", {tv::kbF2}, tv::cmOK, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    uint16_t result = 0;
    std::string typed, statusWhileOpen, statusAfter;
    tv::TInputLine* second = nullptr;
    WithWindows(
        {}, [&] {},
        [&](tv::THeadless& h) {
          // ExecView returns only when the dialog ends, so it runs inside a command routine while
          // the script supplies the typing and the keys.
          SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) {
            auto* d = new EntryDialog(tv::TRect(10, 5, 60, 12), "Entry");
            auto* first = new tv::TInputLine(tv::TRect(2, 2, 30, 3), 20);
            second = new tv::TInputLine(tv::TRect(2, 4, 30, 5), 20);
            d->Insert(first);
            d->Insert(second);
            d->Insert(new tv::TButton(tv::TRect(30, 5, 38, 7), "OK", tv::cmOK, tv::bfDefault));
            d->Insert(
                new tv::TButton(tv::TRect(39, 5, 49, 7), "Cancel", tv::cmCancel, tv::bfNormal));
            // Puts the focus on the first field whatever the insertions left selected, as the Tab
            // counts of the cases start there.
            first->Select();
            result = tv::DeskTop->ExecView(d);
            // The text is copied before the delete, because the field goes with its dialog.
            typed = second->Data;
            delete d;
          });
          // The status line is read before the keys of the case, while the dialog is still open.
          h.Command(cmColorSelect).Text("ab").Check([&] { statusWhileOpen = h.Row(24); });
          // Values below 0x100, such as 'c' (99), are characters and are turned into key words
          // first; larger ones are key words already.
          for (uint16_t k : c.keys) h.Key(k < 0x100 ? bios::KeyWordOf(static_cast<char>(k)) : k);
          h.Idle().Check([&] { statusAfter = h.Row(24); });
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(typed, c.second);
    EXPECT_NE(statusWhileOpen.find("F2 OK"), std::string::npos) << statusWhileOpen;
    EXPECT_EQ(statusAfter.find("F2 OK"), std::string::npos) << statusAfter;
  }
}

}  // namespace

namespace {

class TTileWindow : public TKindWindow {
 public:
  explicit TTileWindow(std::string title) : TKindWindow(std::move(title), 0) {
    Options |= tv::ofTileable;
  }
};

// Switching between windows hands 251-254 from one to the next: the set
// follows the window that is active now, whatever order the two windows
// hear of their change in.
TEST_F(BroadcastTest, ArrangeCommandsFollowTheWindowSwitchedTo) {
  auto* tiles = new TTileWindow("Tiles");
  auto* fixed = new TKindWindow("Fixed", 0);
  // Marks this window as one that cannot be arranged, which should turn Cascade and Tile off while
  // it is active.
  fixed->Tileable = false;
  using Set = std::vector<bool>;
  std::vector<Set> seen;
  // Takes one snapshot of the four commands, in the order the expected sets below use.
  auto look = [&] {
    Set s;
    for (uint16_t c : {cmCascade, cmTile, cmEraseAll, cmWindowList})
      s.push_back(tv::TProgram::CommandEnabled(c));
    seen.push_back(s);
  };
  // The fixed window is inserted last and so is active for the first look. Each Alt+F6 switches to
  // the other window, and the idle step lets the command set settle before the next look.
  WithWindows({tiles, fixed}, look, [&](tv::THeadless& h) {
    h.Key(tv::kbAltF6).Idle().Check(look).Key(tv::kbAltF6).Idle().Check(look);
  });
  // Only Cascade and Tile depend on the active window; the other two stay enabled throughout.
  const Set onFixed{false, false, true, true}, onTiles{true, true, true, true};
  EXPECT_EQ(seen, (std::vector<Set>{onFixed, onTiles, onFixed}));
}

}  // namespace

namespace {

TEST_F(BroadcastTest, StreamWriteStrReportsAFailedWriteOnce) {
  WriteBytes(dir_ / "BATCH.TXT", "old");
  // Each flag starts at the opposite of its expected value, so a routine that never ran cannot
  // pass.
  bool emptyOk = false, goodOk = false, badOk = true, usableAfter = false;
  std::string written, screen;
  WithWindows(
      {}, [&] {},
      [&](tv::THeadless& h) {
        // The failed write brings up an error box that waits for Enter, hence the command routine.
        SetCommandRoutine(cmColorSelect, [&](uint16_t, void*) {
          tv::TMemoryStream memory;
          emptyOk = StreamWriteStr(memory, "");
          goodOk = StreamWriteStr(memory, "@ECHO OFF\r\n");
          // Holds the result of both writes: nothing from the empty string, then the 11 bytes of
          // the line.
          written.assign(memory.Bytes().begin(), memory.Bytes().end());
          // Opened for reading only: the write fails.
          tv::TDosStream readOnly("C:\\BATCH.TXT", tv::stOpenRead);
          badOk = StreamWriteStr(readOnly, "CD \\\r\n");
          // The failure must not stick: the stream is expected to report Ok again afterwards.
          usableAfter = readOnly.Ok();
        });
        h.Command(cmColorSelect).Check([&] { screen = h.Screen(); }).Key(tv::kbEnter).Idle();
      });
  EXPECT_TRUE(emptyOk);
  EXPECT_TRUE(goodOk);
  EXPECT_EQ(written, "@ECHO OFF\r\n");
  EXPECT_FALSE(badOk);
  EXPECT_TRUE(usableAfter);
  EXPECT_NE(screen.find("Stream Error"), std::string::npos) << screen;
  // The failed write must leave the file's old contents in place.
  EXPECT_EQ(ReadBytes(dir_ / "BATCH.TXT"), "old");
}

}  // namespace
