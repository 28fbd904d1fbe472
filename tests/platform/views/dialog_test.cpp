/*
 * Runs dialogs and checks how they end, where keys and commands go, how the focus moves and how
 * data records are laid out. Input is queued on THeadless beforehand, because ExecView and Run
 * return only when the dialog or the program ends; queued Check lambdas look at things in between.
 * ButtonBox builds a box with two buttons, and Exec runs a dialog and frees it. Tests that read
 * the dialog afterwards call ExecView and delete it themselves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "testapp.h"

namespace {

using namespace viewtest;

// Returns a dialog that has not been run and that the caller must free, most simply through Exec.
TDialog* ButtonBox(const char* title, bool defaultOk) {
  auto* d = new TDialog(TRect(0, 0, 40, 9), title);
  d->Options |= ofCentered;
  d->Insert(new TButton(TRect(5, 6, 15, 8), "~Y~es", cmYes, bfNormal));
  d->Insert(new TButton(TRect(17, 6, 27, 8), "O~K~", cmOK, defaultOk ? bfDefault : bfNormal));
  // Puts the focus on Yes, the first button inserted; the Enter and Tab cases count on starting
  // there.
  d->SelectNext(false);
  return d;
}

// Runs a dialog modally on the desktop and frees it.
uint16_t Exec(TDialog* d) {
  uint16_t r = DeskTop->ExecView(d);
  delete d;
  return r;
}

struct ButtonCase {
  const char* name;
  std::vector<uint16_t> keys;
  uint16_t result;
};

// Neither button is a default here, so Enter can only act on the focused one: Yes at the start, OK
// after one Tab.
TEST(Dialog, EndsWithTheCommandOfWhatWasPressed) {
  const ButtonCase cases[] = {
      {"Esc cancels", {kbEsc}, cmCancel},
      {"Enter presses the focused button", {kbEnter}, cmYes},
      {"space presses the focused button", {kbSpace}, cmYes},
      {"Tab then Enter", {kbTab, kbEnter}, cmOK},
      {"Alt+hot letter", {kbAltK}, cmOK},
      {"hot letter alone", {0x1579 /* y */}, cmYes},
  };
  for (const ButtonCase& c : cases) {
    THeadless& h = UseHeadless();
    for (uint16_t k : c.keys) h.Key(k);
    TestApp app;
    EXPECT_EQ(Exec(ButtonBox("Keys", false)), c.result) << c.name;
  }
}

TEST(Dialog, DefaultButtonTakesEnterWhileNoOtherButtonHasTheFocus) {
  THeadless& h = UseHeadless();
  h.Key(kbEnter);
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 9), "Default");
  auto* input = new TInputLine(TRect(3, 2, 30, 3), 20);
  d->Insert(new TButton(TRect(5, 6, 15, 8), "~N~o", cmNo, bfNormal));
  d->Insert(new TButton(TRect(17, 6, 27, 8), "OK", cmOK, bfDefault));
  d->Insert(input);
  // The focus has to be on something other than a button, because a focused button would take
  // Enter itself.
  input->Focus();
  EXPECT_EQ(DeskTop->ExecView(d), cmOK);
  delete d;
}

// The box is placed by its centring: (80 - 40) / 2 = 20 across, and (23 - 9) / 2 = 7 down, with 23
// desktop rows between the menu bar and the status line.
TEST(Dialog, MouseClickOnAButton) {
  THeadless& h = UseHeadless();
  TestApp app;
  // The box is centred: origin (20, 7) on the desktop, screen row 8; the
  // face of OK is on row 6 of the box, columns 17-26.
  h.Click(40, 14);
  EXPECT_EQ(Exec(ButtonBox("Mouse", true)), cmOK);
}

// A dialog that opens a second one on a command.
class Outer : public TDialog {
 public:
  Outer() : TDialog(TRect(0, 0, 50, 12), "Outer") {
    Insert(new TButton(TRect(2, 8, 12, 10), "OK", cmOK, bfDefault));
  }
  void HandleEvent(TEvent& e) override {
    TDialog::HandleEvent(e);
    if (e.what == evCommand && e.message.command == 777) {
      // Cleared before the inner run, so the command counts as handled when this handler returns
      // to the outer loop.
      ClearEvent(e);
      // The inner dialog runs to its end inside this call, so the outer one's event handler stays
      // active on the stack meanwhile.
      inner = Exec(ButtonBox("Inner", true));
      order.push_back(inner);
    }
  }
  uint16_t inner = 0;
  // A list and not a single value, so that a second inner run would be noticed.
  std::vector<uint16_t> order;
};

// The script runs straight through both dialogs: 777 opens the inner one, the keys after the Check
// end it, and the last Esc reaches the outer one.
TEST(Dialog, ModalRunsNestAndIdleRunsInEach) {
  THeadless& h = UseHeadless();
  TestApp* app = nullptr;
  int idlesInInner = 0;
  h.Command(777).Idle(3).Check([&] {
    idlesInInner = app->idles;
    EXPECT_NE(h.Screen().find("Inner"), std::string::npos);
  });
  h.Key(kbTab).Key(kbEnter);  // ends the inner one with OK
  h.Check([&] { EXPECT_EQ(h.Screen().find("Inner"), std::string::npos); });
  h.Key(kbEsc);  // ends the outer one
  TestApp a;
  app = &a;
  auto* outer = new Outer;
  EXPECT_EQ(DeskTop->ExecView(outer), cmCancel);
  EXPECT_EQ(outer->order, std::vector<uint16_t>{cmOK});
  // At least three, one for each Idle step queued; the loop may idle more often than that.
  EXPECT_GE(idlesInInner, 3);
  delete outer;
}

TEST(Dialog, CommandSetIsPutBackAfterAModalRun) {
  THeadless& h = UseHeadless();
  // Inside a Check, so the command is disabled while the dialog is already running and not before.
  h.Check([] { TProgram::DisableCommands({200}); }).Key(kbEsc);
  TestApp app;
  Exec(ButtonBox("Commands", true));
  // The end of the modal run brings back the commands that were enabled when it began.
  EXPECT_TRUE(TProgram::CommandEnabled(200));
}

TEST(Dialog, DisabledCommandsAreNotDelivered) {
  THeadless& h = UseHeadless();
  h.Command(200).Command(201).Command(1000).Command(254);
  TestApp app;
  // Comes after the commands were queued but before they are played: what counts is the state at
  // delivery. So 200 and 254 are dropped, and 201 and 1000 arrive in order.
  TProgram::DisableCommands({200, 254, 1000});  // 1000 cannot be disabled
  EXPECT_TRUE(TProgram::CommandEnabled(1000));
  EXPECT_FALSE(TProgram::CommandEnabled(254));
  app.Run();
  EXPECT_EQ(app.commands, (std::vector<uint16_t>{201, 1000}));
}

TEST(Dialog, TabMovesInInsertionOrder) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 50, 12), "Focus");
  auto* a = new TInputLine(TRect(2, 2, 20, 3), 10);
  auto* b = new TInputLine(TRect(2, 4, 20, 5), 10);
  auto* skip = new TButton(TRect(2, 6, 12, 8), "Skip", 300, bfNormal);
  // Takes the button out of the Tab order. The cast is there because ~ works on int and the result
  // has to go back into 16 bits.
  skip->Options &= static_cast<uint16_t>(~ofSelectable);
  auto* c = new TButton(TRect(14, 6, 24, 8), "OK", cmOK, bfDefault);
  d->Insert(a);
  d->Insert(b);
  d->Insert(skip);
  d->Insert(c);
  d->SelectNext(false);
  std::vector<TView*> seen;
  // Reads Current at each call, so one lambda queued five times records five moments.
  auto note = [&] { seen.push_back(d->Current); };
  h.Check(note)
      .Key(kbTab)
      .Check(note)
      .Key(kbTab)
      .Check(note)
      .Key(kbTab)
      .Check(note)
      .Key(kbShiftTab)
      .Check(note)
      .Key(kbEsc);
  DeskTop->ExecView(d);
  // Tab passes over the button that cannot be selected and wraps from c to a; Shift+Tab wraps back
  // the other way.
  EXPECT_EQ(seen, (std::vector<TView*>{a, b, c, a, c}));
  delete d;
}

TEST(Dialog, LabelFocusesItsControl) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 50, 12), "Label");
  auto* first = new TInputLine(TRect(3, 2, 30, 3), 20);
  auto* second = new TInputLine(TRect(3, 5, 30, 6), 20);
  d->Insert(first);
  // The label takes a pointer to its control, so second is created earlier even though it is
  // inserted later.
  d->Insert(new TLabel(TRect(2, 4, 15, 5), "~D~os Command", second));
  d->Insert(second);
  // Starts on the other line, so the focus can reach second only through Alt+D.
  first->Focus();
  bool focused = false;
  h.Key(kbAltD).Check([&] { focused = second->GetState(sfFocused); }).Key(kbEsc);
  DeskTop->ExecView(d);
  EXPECT_TRUE(focused);
  delete d;
}

TEST(Dialog, DataRecordsFollowInsertionOrder) {
  UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 50, 12), "Data");
  auto* a = new TInputLine(TRect(2, 2, 20, 3), 5);
  auto* boxes = new TCheckBoxes(TRect(2, 4, 20, 6), {"~A~", "~B~"});
  d->Insert(a);
  d->Insert(boxes);
  // The input line takes 5 + 1 bytes and the check boxes take a 16-bit word.
  ASSERT_EQ(d->DataSize(), 6u + 2u);
  // Length 3, the text padded to five bytes, then the word with its low byte first: 02 00 is 2,
  // which means only the second box is set.
  uint8_t in[8] = {3, 'a', 'b', 'c', 0, 0, 0x02, 0x00};
  d->SetData(in);
  EXPECT_EQ(a->Data, "abc");
  EXPECT_EQ(boxes->Value, 2);
  a->Data = "xy";
  boxes->Value = 1;
  uint8_t out[8];
  d->GetData(out);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{2, 'x', 'y', 0, 0, 0, 1, 0}));
  delete d;
}

// A view that fails in its event handler.
class Faulty : public TView {
 public:
  // Post-processing lets the view see F9 although it does not have the focus.
  explicit Faulty(const TRect& r) : TView(r) { Options |= ofPostProcess; }
  void HandleEvent(TEvent& e) override {
    if (e.what == evKeyDown && e.keyDown.keyCode == kbF9) throw std::runtime_error("broken view");
  }
};

TEST(ProgramDeathTest, AnExceptionFromAViewEndsTheProgramWithCodeOne) {
  // In this style the child process starts the test program afresh instead of going on from a
  // fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 at the end of the block is reached only if the exception did not stop the program,
  // and it then fails the test.
  EXPECT_EXIT(
      {
        THeadless& h = UseHeadless();
        h.Key(kbF9);
        TestApp app;
        DeskTop->Insert(new Faulty(TRect(0, 0, 1, 1)));
        app.Run();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "broken view");
}

}  // namespace

namespace {

using namespace viewtest;

// Only the window at the back has a default button. Enter goes to the front one, whose input line
// makes no use of it, and must end there: command 600 never arrives.
TEST(Dialog, EnterNeverPressesADefaultButtonOfAWindowBehind) {
  THeadless& h = UseHeadless();
  struct Recording : TDialog {
    Recording(const TRect& r, const char* t, bool withDefault) : TDialog(r, t) {
      if (withDefault) Insert(new TButton(TRect(2, 4, 12, 6), "OK", 600, bfDefault));
      Insert(new TInputLine(TRect(2, 2, 20, 3), 10));
    }
  };
  h.Key(kbEnter);
  TestApp app;
  app.InsertWindow(new Recording(TRect(0, 0, 30, 8), "Behind", true));
  app.InsertWindow(new Recording(TRect(30, 5, 60, 13), "Front", false));
  app.Run();
  EXPECT_TRUE(app.commands.empty());
}

}  // namespace
