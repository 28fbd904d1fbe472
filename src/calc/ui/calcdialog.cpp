/*
 * Builds the calculator's window and connects it to the CalcData it owns. Keys are turned into the
 * commands the buttons send, so both take one path through HandleEvent: CalcData changes its
 * fields, then WriteLines copies their texts into the two line views and redraws them. Selecting
 * the window switches Num Lock on; losing the selection or destroying the window puts it back. The
 * open and close routines look for an existing window by a broadcast that HandleEvent answers.
 */
#include "calc/ui/calculator.h"
#include "platform/bios/keys.h"
#include "platform/screen/screen.h"
#include "platform/views/program.h"
#include "services/ui/broadcasts.h"

namespace {

constexpr std::uint8_t LineColor = 26;
constexpr std::uint8_t ModeNameColor = 6;
constexpr const char* ModeNames[2] = {"Dec", "Hex"};
// Marks after the entry line, by PendingOp; the last is the division sign.
constexpr const char* OperatorMarks[5] = {"  ", " +", " -", " *", " \xF6"};

// The box around the display, drawn with code-page 437 line characters.
std::string DisplayBox() {
  auto line = [](char left, char fill, char right) {
    return std::string(1, left) + std::string(18, fill) + std::string(1, right);
  };
  // Five blanks in the rule leave room for the mode name that CalcDialog::Draw writes into this
  // row; 1 + 5 + 13 + 1 gives the same 20 columns as the other rows.
  std::string rule =
      std::string(1, '\xC3') + std::string(5, ' ') + std::string(13, '\xC4') + '\xB4';
  std::string blankLine = line('\xB3', ' ', '\xB3');
  return line('\xD5', '\xCD', '\xB8') + '\r' + blankLine + '\r' + rule + '\r' + blankLine + '\r' +
         blankLine + '\r' + blankLine + '\r' + line('\xD4', '\xCD', '\xBE');
}

std::string RightAligned(const std::string& text) {
  // The length test keeps the unsigned subtraction from wrapping. "123" gets 13 blanks in front;
  // the two characters the callers append then fill the 18 columns of a line view.
  return text.size() >= CalcTextMax ? text : std::string(CalcTextMax - text.size(), ' ') + text;
}

struct ButtonLayout {
  const char* caption;
  std::uint16_t command;
  int ax, ay, bx, by;
  std::uint8_t flags;
};

// These are inserted before the clear buttons, whose places in insertion order a stored window
// records; adding or removing an entry shifts those places, and CalcDialog::Load then rejects
// windows stored earlier.
constexpr ButtonLayout KeypadButtons[] = {
    {"7", cmCalcDigit0 + 7, 1, 8, 6, 10, tv::bfNormal},
    {"8", cmCalcDigit0 + 8, 6, 8, 11, 10, tv::bfNormal},
    {"9", cmCalcDigit0 + 9, 11, 8, 16, 10, tv::bfNormal},
    {"/", cmCalcDivide, 16, 8, 21, 10, tv::bfNormal},
    {"4", cmCalcDigit0 + 4, 1, 10, 6, 12, tv::bfNormal},
    {"5", cmCalcDigit0 + 5, 6, 10, 11, 12, tv::bfNormal},
    {"6", cmCalcDigit0 + 6, 11, 10, 16, 12, tv::bfNormal},
    {"*", cmCalcMultiply, 16, 10, 21, 12, tv::bfNormal},
    {"1", cmCalcDigit0 + 1, 1, 12, 6, 14, tv::bfNormal},
    {"2", cmCalcDigit0 + 2, 6, 12, 11, 14, tv::bfNormal},
    {"3", cmCalcDigit0 + 3, 11, 12, 16, 14, tv::bfNormal},
    {"-", cmCalcMinus, 16, 12, 21, 14, tv::bfNormal},
    {"0", cmCalcDigit0 + 0, 1, 14, 6, 16, tv::bfNormal},
    {".", cmCalcPoint, 6, 14, 11, 16, tv::bfNormal},
    {"=", cmCalcEquals, 11, 14, 16, 16, tv::bfNormal},
    {"+", cmCalcAdd, 16, 14, 21, 16, tv::bfNormal},
    {"~S~ave", cmCalcSave, 21, 2, 31, 4, tv::bfLeftJust},
    {"~R~ecall", cmCalcRecall, 21, 4, 31, 6, tv::bfNormal},
    {"~M~ode", cmCalcMode, 21, 8, 31, 10, tv::bfLeftJust},
};

tv::TButton* NewButton(const ButtonLayout& b) {
  return new tv::TButton(tv::TRect(b.ax, b.ay, b.bx, b.by), b.caption, b.command, b.flags);
}

}  // namespace

CalcLineView::CalcLineView(const tv::TRect& bounds) : tv::TView(bounds) {}

void CalcLineView::Draw() {
  for (int y = 0; y < Size.y; ++y) {
    tv::TDrawBuffer b;
    b.MoveChar(0, ' ', GetColor(LineColor), Size.x);
    if (y < static_cast<int>(Lines.size()))
      b.MoveStr(0, Lines[static_cast<std::size_t>(y)], GetColor(LineColor));
    WriteLine(0, y, Size.x, 1, b);
  }
}

CalcDialog::CalcDialog() : tv::TDialog(tv::TRect(1, 1, 34, 18), "Calculator") {
  Flags = tv::wfMove | tv::wfClose;
  Options |= tv::ofTileable;
  HelpCtx = HelpContext;

  Insert(new tv::TStaticText(tv::TRect(1, 1, 21, 8), DisplayBox()));
  MemoryView = new CalcLineView(tv::TRect(2, 2, 20, 3));
  Insert(MemoryView);
  DisplayView = new CalcLineView(tv::TRect(2, 4, 20, 7));
  Insert(DisplayView);
  for (const ButtonLayout& b : KeypadButtons) Insert(NewButton(b));
  ClearEntryButton =
      new tv::TButton(tv::TRect(21, 10, 31, 12), "clr~E~nt", cmCalcClearEntry, tv::bfNormal);
  Insert(ClearEntryButton);
  ClearAllButton =
      new tv::TButton(tv::TRect(21, 12, 31, 14), "~C~lear", cmCalcClearAll, tv::bfNormal);
  Insert(ClearAllButton);
  F8Button = new tv::TButton(tv::TRect(21, 10, 31, 12), "F8=CE", cmCalcClearEntry, tv::bfNormal);
  // F8Button and F9Button share the rectangles of the two clear buttons, so they start hidden,
  // which matches the decimal mode CalcData starts in.
  F8Button->State &= static_cast<std::uint16_t>(~tv::sfVisible);
  Insert(F8Button);
  F9Button = new tv::TButton(tv::TRect(21, 12, 31, 14), "F9=CA", cmCalcClearAll, tv::bfNormal);
  F9Button->State &= static_cast<std::uint16_t>(~tv::sfVisible);
  Insert(F9Button);
  Insert(new tv::TButton(tv::TRect(21, 14, 31, 16), "E~x~port", cmCalcExportButton, tv::bfNormal));
  SelectNext(false);

  // CalcData's constructor cleared CalcError and DivideByZero, set the
  // memory to 0 and the mode to Dec, and cleared all.
  Data.ShowError = [this] {
    // Drawn before the wait, since the error text is so far only in ResultText.
    WriteLines();
    WaitForEvent();
  };
  WriteLines();
}

CalcDialog::~CalcDialog() { GiveBackKeyboard(); }

void CalcDialog::WaitForEvent() {
  // The error stays on the display until the next key or click; that event
  // is left in the queue and handled as usual afterwards.
  while (!EventAvail()) {}
}

void CalcDialog::WriteLines() {
  MemoryView->Lines = {RightAligned(Data.MemoryText) + "  "};
  // An operator code outside the table shows as blanks. With entry 12 and OpAdd pending, the
  // middle line is 14 blanks and "12 +".
  DisplayView->Lines = {
      RightAligned(Data.OperandText) + "  ",
      RightAligned(Data.EntryText) + OperatorMarks[Data.PendingOp <= OpDivide ? Data.PendingOp : 0],
      RightAligned(Data.ResultText) + (Data.State == ShowingResult ? " =" : "  "),
  };
  MemoryView->DrawView();
  DisplayView->DrawView();
}

void CalcDialog::Draw() {
  tv::TDialog::Draw();
  // Written after the dialog's own drawing, which would otherwise cover it with the box.
  // WriteLines does not touch this name, so a mode change needs a full DrawView.
  WriteStr(3, 3, ModeNames[Data.Mode == ModeHex ? 1 : 0], ModeNameColor);
}

void CalcDialog::ShowModeButtons() {
  bool hex = Data.Mode == ModeHex;
  tv::TButton* shown[2] = {hex ? F8Button : ClearEntryButton, hex ? F9Button : ClearAllButton};
  tv::TButton* hidden[2] = {hex ? ClearEntryButton : F8Button, hex ? ClearAllButton : F9Button};
  // The pairs overlap, so one is hidden before the other appears. Both follow Data.Mode rather
  // than toggling, so a refused switch leaves the right buttons.
  for (tv::TButton* b : hidden) b->Hide();
  for (tv::TButton* b : shown) b->Show();
}

void CalcDialog::HandleEvent(tv::TEvent& event) {
  if (event.what == tv::evKeyDown) {
    // Done before the base class sees the key, so Enter means Equals here instead of pressing a
    // button. A key that gives 0 goes on as a key event.
    if (std::uint16_t command = CalcKeyCommand(event.keyDown.keyCode, Data.Mode)) {
      event.what = tv::evCommand;
      event.message.command = command;
      event.message.infoPtr = nullptr;
    }
  }
  if (event.what == tv::evCommand) {
    std::uint16_t command = event.message.command;
    if (command == cmCalcExportButton) {
      if (!Data.ResultText.empty()) {
        // The message carries the address of a local copy, so a receiver has to take the text
        // before AskDesktop returns.
        std::string text = Data.ResultText;
        AskDesktop(cmCalcExport, &text);
      }
      WriteLines();
      ClearEvent(event);
      return;
    }
    if (Data.Command(command)) {
      if (command == cmCalcMode) {
        ShowModeButtons();
        DrawView();
      }
      WriteLines();
      ClearEvent(event);
      return;
    }
  }
  tv::TDialog::HandleEvent(event);
  AnswerDesktopBroadcast(*this, event, cmCalculatorPresent);
}

void CalcDialog::SetState(std::uint16_t state, bool enable) {
  tv::TDialog::SetState(state, enable);
  if (state & tv::sfSelected) {
    if (enable)
      TakeKeyboard();
    else
      GiveBackKeyboard();
  }
  if (state & tv::sfActive) SetArrangeCommands(enable, true);
}

// There is no divide-error trap to take over here: the engine sets
// CalcError itself. What remains of the selection duties is Num Lock: the
// flag is switched on and the terminal's keypad put into numeric mode, and
// both are put back when the window loses the selection.
void CalcDialog::TakeKeyboard() {
  // A second call would read back the Num Lock set here and lose the user's setting. Since
  // LoadFields resets SavedNumLock, it has to run before the keyboard is taken.
  if (keyboardTaken_) return;
  keyboardTaken_ = true;
  std::uint8_t flags = bios::KeyboardFlags();
  Data.SavedNumLock = (flags & bios::kbNumState) != 0;
  bios::SetKeyboardFlags(static_cast<std::uint8_t>(flags | bios::kbNumState));
  tv::SetNumericKeypad(true);
}

void CalcDialog::GiveBackKeyboard() {
  if (!keyboardTaken_) return;
  keyboardTaken_ = false;
  // The flags are read afresh and one bit is changed, so other locks switched meanwhile keep their
  // state.
  std::uint8_t flags = bios::KeyboardFlags();
  flags = static_cast<std::uint8_t>(Data.SavedNumLock ? flags | bios::kbNumState
                                                      : flags & ~bios::kbNumState);
  bios::SetKeyboardFlags(flags);
  tv::SetNumericKeypad(Data.SavedNumLock);
}

void CalcDialog::SizeLimits(tv::TPoint& min, tv::TPoint& max) {
  // Equal limits fix the size, which CalcDialog::Load also demands of a stored window.
  min = Size;
  max = Size;
}

void OpenCalculator() {
  if (SelectPresentWindow(cmCalculatorPresent)) return;
  if (!tv::Application) return;
  tv::Application->InsertWindow(new CalcDialog());
}

void CloseCalculator() {
  if (tv::TWindow* w = PresentWindow(cmCalculatorPresent)) w->Close();
}
