// The calculator window on the headless screen: opening, drawing, keys, the
// error wait, modes, memory, the export broadcast, the keyboard duties of
// the selection, and the stream.
#include <gtest/gtest.h>

#include "calc/ui/calculator.h"
#include "platform/bios/keys.h"
#include "platform/screen/headless.h"
#include "platform/views/program.h"
#include "services/ui/broadcasts.h"

namespace {

// Plays whole sessions with the calculator window: a test lines up commands, keys, clicks and
// checks on the headless screen, and app.Run() works through them in order. CalcApp turns the
// cmCalculator command into an open window. Screen finds that window anew for each read and picks
// its lines off the display, so most checks compare what is drawn rather than what is stored.
// Because the checks run later, inside the event loop, anything that needs the window has to sit
// in a Check.
class CalcApp : public tv::TApplication {
 public:
  CalcApp() { InitScreen(); }
  // The base class goes first and may use up the event; only a command it leaves over opens the
  // calculator, and clearing it ends its handling.
  void HandleEvent(tv::TEvent& event) override {
    tv::TApplication::HandleEvent(event);
    if (event.what == tv::evCommand && event.message.command == cmCalculator) {
      OpenCalculator();
      ClearEvent(event);
    }
  }
};

// Null when no calculator is open, which the Num Lock test relies on after Close.
CalcDialog* Calculator() { return dynamic_cast<CalcDialog*>(PresentWindow(cmCalculatorPresent)); }

struct Screen {
  tv::THeadless& h;
  // A display line as the screen shows it: memory 0, operand 1, entry 2, result 3.
  std::string Line(int line) const {
    CalcDialog* c = Calculator();
    if (!c) return "<no calculator>";
    tv::TPoint at = c->MakeGlobal({2, line == 0 ? 2 : 3 + line});
    // 16 columns of number and 2 for the operator or equals mark.
    return h.Text(at.x, at.y, 18);
  }
  std::string Memory() const { return Line(0); }
  std::string Operand() const { return Line(1); }
  std::string Entry() const { return Line(2); }
  std::string Result() const { return Line(3); }
  // A row of the window as code-page 437 bytes.
  std::string WindowRow(int y) const {
    // Needs an open calculator, unlike Line, which answers with a text when there is none.
    CalcDialog* c = Calculator();
    tv::TPoint at = c->MakeGlobal({0, y});
    return h.RowCp437(at.y).substr(static_cast<std::size_t>(at.x), 33);
  }
};

// The expected picture of a line: the text set right in 16 columns, then the mark, so "20" gets 14
// blanks in front. The text may have at most 16 characters, since the subtraction is unsigned.
std::string R(const std::string& text, const std::string& mark = "  ") {
  return std::string(16 - text.size(), ' ') + text + mark;
}

class CalcWindow : public ::testing::Test {
 protected:
  // Must stay above app: members are built in this order, and the constructor of CalcApp already
  // calls InitScreen.
  tv::THeadless& h = tv::UseHeadless();
  CalcApp app;
  Screen s{h};
  void Open() { h.Command(cmCalculator); }
};

TEST_F(CalcWindow, OpensOnceAndDrawsItsBox) {
  Open();
  h.Check([&] {
    CalcDialog* c = Calculator();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBounds(), tv::TRect(1, 1, 34, 18));
    EXPECT_EQ(c->HelpCtx, 122);
    EXPECT_NE(s.WindowRow(0).find("Calculator"), std::string::npos);
    // Box pieces are compared as code-page 437 bytes, because WindowRow returns one byte per
    // column; Line returns UTF-8, where the division sign takes two.
    const std::string double18(18, '\xCD');
    EXPECT_EQ(s.WindowRow(1).substr(1, 20), "\xD5" + double18 + "\xB8");
    EXPECT_EQ(s.WindowRow(2).substr(1, 20), "\xB3" + R("0") + "\xB3");
    EXPECT_EQ(s.WindowRow(3).substr(1, 20), "\xC3 Dec " + std::string(13, '\xC4') + "\xB4");
    EXPECT_EQ(s.WindowRow(7).substr(1, 20), "\xD4" + double18 + "\xBE");
    EXPECT_EQ(s.WindowRow(8).substr(1, 20).find('7') != std::string::npos, true);
    EXPECT_EQ(s.Memory(), R("0"));
    EXPECT_EQ(s.Entry(), R("0"));
    EXPECT_EQ(s.Operand(), R(""));
    // Lines in colour 26 of the dialog, the mode name in colour 6.
    tv::TPoint memory = c->MakeGlobal({2, 2}), mode = c->MakeGlobal({3, 3});
    EXPECT_EQ(h.Attr(memory.x, memory.y), c->GetColor(std::uint8_t{26}));
    EXPECT_EQ(h.Attr(mode.x, mode.y), c->GetColor(std::uint8_t{6}));
    // If both colours were equal, the two checks above could not tell a line from the mode name.
    EXPECT_NE(c->GetColor(std::uint8_t{26}), c->GetColor(std::uint8_t{6}));
    EXPECT_TRUE(tv::TProgram::CommandEnabled(251));  // active: arrangement commands on
    EXPECT_TRUE(tv::TProgram::CommandEnabled(254));
  });
  Open();  // a second command selects the one that is open
  h.Check([&] { EXPECT_EQ(WindowCensus().size(), 1u); });
  app.Run();
}

TEST_F(CalcWindow, TypedSumsWithoutPrecedence) {
  Open();
  h.Text("1/");
  h.Check([&] { EXPECT_EQ(s.Entry(), R("0", " \xC3\xB7")); });  // the division sign
  h.Text("3=");
  h.Check([&] {
    EXPECT_EQ(s.Operand(), R("1"));
    EXPECT_EQ(s.Entry(), R("3", " \xC3\xB7"));
    EXPECT_EQ(s.Result(), R("0.33333333333333", " ="));
  });
  h.Text("*3\r");  // Enter is =
  h.Check([&] { EXPECT_EQ(s.Result(), R("0.99999999999999", " =")); });
  h.Key(bios::kbF9).Text("2+3*");
  h.Check([&] {
    EXPECT_EQ(s.Operand(), R("5"));
    EXPECT_EQ(s.Entry(), R("0", " *"));
    EXPECT_EQ(s.Result(), R(""));
  });
  h.Text("4=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("20", " =")); });
  // The leading c clears all. The product of -0.0000001 and 0.0000001 is too small for the line,
  // which keeps only its sign and shows -0.
  h.Text("c1-1.0000001=*0.0000001=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("-0", " =")); });
  h.Text("c99999999999999*100=");
  // 16 digits fill the line exactly; the same number times 1000 needs 17 and gives the overflow
  // error in the next test.
  h.Check([&] { EXPECT_EQ(s.Result(), R("9999999999999900", " =")); });
  app.Run();
}

TEST_F(CalcWindow, ErrorsStayUntilTheNextKeyWhichIsThenHandled) {
  Open();
  h.Text("5/0=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("Divide error")); });
  h.Text("7");
  h.Check([&] {
    EXPECT_EQ(s.Result(), R(""));
    EXPECT_EQ(s.Operand(), R(""));
    EXPECT_EQ(s.Entry(), R("7"));
    EXPECT_EQ(Calculator()->Data.State, EnteringFirst);
    EXPECT_FALSE(CalcError);
  });
  h.Text("c99999999999999*1000=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("Overflow error")); });
  // This key ends the wait too, but with the calculator cleared there is no operator for it to
  // work on, so the lines stay empty and zero.
  h.Text("=");
  h.Check([&] {
    EXPECT_EQ(s.Result(), R(""));
    EXPECT_EQ(s.Entry(), R("0"));
  });
  app.Run();
}

TEST_F(CalcWindow, HexModeAndClearKeysInBothModes) {
  Open();
  h.Text("7+3e");  // E clears the entry in Dec
  h.Check([&] {
    EXPECT_EQ(s.Operand(), R("7"));
    EXPECT_EQ(s.Entry(), R("0", " +"));
  });
  h.Text("c");  // C clears all
  h.Check([&] { EXPECT_EQ(s.Operand(), R("")); });
  h.Command(cmCalcMode).Text("ffffffff");
  h.Check([&] {
    EXPECT_EQ(s.WindowRow(3).substr(1, 6), "\xC3 Hex ");
    EXPECT_EQ(s.Entry(), R("FFFFFFFF"));
    CalcDialog* c = Calculator();
    // C and E are digits in Hex, so clearing moves to F8 and F9 and the two pairs of buttons trade
    // places.
    EXPECT_TRUE(c->F8Button->GetState(tv::sfVisible));
    EXPECT_TRUE(c->F9Button->GetState(tv::sfVisible));
    EXPECT_FALSE(c->ClearEntryButton->GetState(tv::sfVisible));
    EXPECT_FALSE(c->ClearAllButton->GetState(tv::sfVisible));
  });
  h.Command(cmCalcMode);
  h.Check([&] {
    EXPECT_EQ(s.WindowRow(3).substr(1, 6), "\xC3 Dec ");
    // The eight hex digits are read as a signed 32-bit number, so all bits set becomes -1.
    EXPECT_EQ(s.Entry(), R("-1"));
    EXPECT_TRUE(Calculator()->ClearAllButton->GetState(tv::sfVisible));
    EXPECT_FALSE(Calculator()->F9Button->GetState(tv::sfVisible));
  });
  // The entry is still -1 when the mode changes back, so F8 empties it before the two letters are
  // typed.
  h.Command(cmCalcMode).Key(bios::kbF8).Text("c").Text("e");  // digits in Hex
  h.Check([&] { EXPECT_EQ(s.Entry(), R("CE")); });
  h.Text("+1").Key(bios::kbF8);
  h.Check([&] {
    EXPECT_EQ(s.Operand(), R("CE"));
    EXPECT_EQ(s.Entry(), R("0", " +"));
  });
  h.Key(bios::kbF9);
  h.Check([&] { EXPECT_EQ(s.Operand(), R("")); });
  app.Run();
}

TEST_F(CalcWindow, OutOfRangeValueRefusesHexWithTheOverflowError) {
  Open();
  // The sum, 3000000001, is above the signed 32-bit limit of 2147483647, so the change of mode is
  // refused.
  h.Text("3000000000+1=").Command(cmCalcMode);
  h.Check([&] {
    EXPECT_EQ(s.Result(), R("Overflow error"));
    EXPECT_EQ(s.WindowRow(3).substr(1, 6), "\xC3 Dec ");
  });
  h.Idle();
  h.Text("+");  // ends the wait; the lines are back as they were and + goes on
  h.Check([&] {
    EXPECT_EQ(Calculator()->Data.Mode, ModeDec);
    EXPECT_EQ(s.Operand(), R("3000000001"));
  });
  app.Run();
}

TEST_F(CalcWindow, MemoryKeys) {
  Open();
  h.Text("12").Command(cmCalcSave);
  h.Check([&] { EXPECT_EQ(s.Memory(), R("12")); });
  // With a result on show, Save stores the result, 42, and not the entry, 30.
  h.Text("+30=").Command(cmCalcSave);
  h.Check([&] { EXPECT_EQ(s.Memory(), R("42")); });
  h.Text("c").Command(cmCalcRecall);
  h.Check([&] { EXPECT_EQ(s.Entry(), R("42")); });
  // Recall also serves as the second operand: 42 * 42 = 1764.
  h.Text("*").Command(cmCalcRecall).Text("=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("1764", " =")); });
  app.Run();
}

TEST_F(CalcWindow, MouseAndHotKeys) {
  Open();
  // Buttons by their window places: 7 at (1,8), + at (16,14), = at (11,14).
  tv::TPoint origin{1, 2};  // the window's (0,0) on the screen: desktop from row 1, window at (1,1)
  h.Click(origin.x + 2, origin.y + 8);    // 7
  h.Click(origin.x + 17, origin.y + 14);  // +
  h.Click(origin.x + 7, origin.y + 10);   // 5
  h.Click(origin.x + 12, origin.y + 14);  // =
  h.Check([&] {
    // Confirms the origin that the clicks above were reckoned from.
    EXPECT_EQ(Calculator()->MakeGlobal({0, 0}), origin);
    EXPECT_EQ(s.Result(), R("12", " ="));
  });
  h.Text("s");  // ~S~ave by its hot letter
  h.Check([&] { EXPECT_EQ(s.Memory(), R("12")); });
  h.Text("m");  // ~M~ode
  // Changing the mode rewrites the result on show, 12, as C.
  h.Check([&] { EXPECT_EQ(s.Result(), R("C", " =")); });
  h.Click(origin.x + 22, origin.y + 12);  // F9=CA, where ~C~lear was
  h.Text("r");                            // ~R~ecall
  h.Check([&] {
    EXPECT_EQ(s.Result(), R(""));
    // Clearing all leaves the memory alone, so Recall still finds 12 and shows it in Hex.
    EXPECT_EQ(s.Entry(), R("C"));
  });
  app.Run();
}

// A window behind the calculator that takes the export, as an editor does.
class ExportTaker : public tv::TWindow {
 public:
  ExportTaker() : tv::TWindow(tv::TRect(40, 1, 70, 10), "Taker", tv::wnNoNumber) {}
  void HandleEvent(tv::TEvent& event) override {
    tv::TWindow::HandleEvent(event);
    if (event.what == tv::evBroadcast && event.message.command == cmCalcExport) {
      // The broadcast carries a pointer to a std::string; the text is copied so that the check can
      // read it later.
      texts.push_back(*static_cast<std::string*>(event.message.infoPtr));
      ClearEvent(event);
    }
  }
  std::vector<std::string> texts;
};

TEST_F(CalcWindow, ExportSendsTheResultText) {
  auto* taker = new ExportTaker();
  tv::DeskTop->Insert(taker);
  Open();
  h.Command(cmCalcExportButton);  // nothing to send yet
  h.Text("6*7=").Command(cmCalcExportButton);
  // Exactly one text: the export sent before there was a result must have added none.
  h.Check([&] { EXPECT_EQ(taker->texts, std::vector<std::string>{"42"}); });
  h.Text("-50=x");  // E~x~port by its hot letter
  h.Check([&] { EXPECT_EQ(taker->texts, (std::vector<std::string>{"42", "-8"})); });
  app.Run();
}

TEST_F(CalcWindow, NumLockIsOnWhileSelectedAndPutBackAfter) {
  // Starts with Num Lock off, so that both switching it on and putting it back can be seen.
  bios::SetKeyboardFlags(0);
  Open();
  h.Check([&] {
    EXPECT_TRUE(bios::KeyboardFlags() & bios::kbNumState);
    EXPECT_TRUE(h.NumericKeypad());
  });
  h.Check([&] { Calculator()->Close(); });
  h.Idle();
  h.Check([&] {
    EXPECT_EQ(Calculator(), nullptr);
    EXPECT_FALSE(bios::KeyboardFlags() & bios::kbNumState);
    EXPECT_FALSE(h.NumericKeypad());
  });
  app.Run();
}

TEST_F(CalcWindow, StreamReadsBackTheSameCalculator) {
  // Get can build a CalcDialog from its type number only once the type is registered.
  RegisterCalculatorStream();
  Open();
  h.Text("12.5").Command(cmCalcSave).Text("*-3");
  h.Check([&] {
    CalcDialog* c = Calculator();
    // A place other than the opening one shows that the bounds come from the stream.
    c->MoveTo(5, 2);
    tv::TMemoryStream out;
    out.Put(c);
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(out.Bytes().size(), 2u + 8u + 120u + 12u);
    EXPECT_EQ(out.Bytes()[0] | out.Bytes()[1] << 8, 52000);
    // The stored window has to go first, or Calculator() could find it instead of the loaded one.
    // The pointer c is not used after this.
    c->Close();

    tv::TMemoryStream in(out.Bytes());
    std::unique_ptr<tv::TStreamable> loaded(in.Get());
    auto* back = dynamic_cast<CalcDialog*>(loaded.get());
    ASSERT_NE(back, nullptr);
    // The desktop takes over the window on Insert, so the unique_ptr must let go of it.
    loaded.release();
    tv::DeskTop->Insert(back);
  });
  h.Check([&] {
    EXPECT_EQ(Calculator()->GetBounds(), tv::TRect(5, 2, 38, 19));
    EXPECT_EQ(s.Memory(), R("12.5"));
    EXPECT_EQ(s.Operand(), R("12.5"));
    EXPECT_EQ(s.Entry(), R("-3", " *"));
  });
  // Works only if operand, operator and signed entry all came back: 12.5 * -3 = -37.5.
  h.Text("=");
  h.Check([&] { EXPECT_EQ(s.Result(), R("-37.5", " =")); });
  app.Run();

  std::vector<std::uint8_t> bytes;
  {
    tv::TMemoryStream out;
    CalcDialog fresh;
    out.Put(&fresh);
    bytes = out.Bytes();
  }
  // Skips the 2-byte type number, then 4 bytes of position, and changes the low byte of the width
  // from 33 to 40.
  bytes[2 + 4] = 40;  // a width no calculator has
  tv::TMemoryStream bad(bytes);
  EXPECT_EQ(bad.Get(), nullptr);
  EXPECT_FALSE(bad.Ok());
}

}  // namespace
