/*
 * Checks how bytes from a terminal become BIOS key words and mouse reports, and how a tracker
 * turns those reports into mouse events. DecodeInput takes one item from the front of its input
 * and gives its kind and length; the caller erases that many bytes and calls again. Its second
 * argument says that nothing more is coming: with false an unfinished sequence is kIncomplete,
 * with true a lone ESC is settled as the Esc key. TMouseTracker remembers earlier reports, so its
 * steps depend on their order.
 */
#include "platform/screen/keydecode.h"

#include <gtest/gtest.h>

#include "platform/bios/keys.h"
#include "platform/bios/mouse.h"

namespace {

using tv::DecodeInput;
using tv::TDecoded;

struct KeyCase {
  // The text ends at its first zero byte, so a sequence containing byte 0 cannot be put in this
  // table.
  const char* bytes;
  // The high byte is the scan code and the low byte the character: 1E61h is scan code 1Eh with 'a'
  // (61h). Keys without a character have a low byte of 0, as Up is 4800h, and characters decoded
  // from UTF-8 have a scan code of 0, as in 00F0h.
  uint16_t key;
  const char* why;
};

// What xterm-like terminals send, and the BIOS word each one must become.
const KeyCase kKeys[] = {
    {"a", 0x1E61, "letter with its scan code"},
    {"A", 0x1E41, "capital"},
    {"1", 0x0231, "digit"},
    {" ", 0x3920, "space"},
    {"\r", 0x1C0D, "Enter"},
    {"\n", 0x1C0D, "keypad Enter as LF (tmux)"},
    {"\x1bOM", 0x1C0D, "keypad Enter in application keypad mode"},
    {"\t", 0x0F09, "Tab"},
    {"\x7f", 0x0E08, "Backspace as DEL"},
    {"\x08", 0x0E08, "Backspace as BS"},
    {"\x05", 0x1205, "Ctrl+E"},
    {"\x06", 0x2106, "Ctrl+F"},
    {"\x0c", 0x260C, "Ctrl+L"},
    {"\x14", 0x1414, "Ctrl+T"},
    {"\x19", 0x1519, "Ctrl+Y"},
    {"\x1b[A", 0x4800, "Up"},
    {"\x1b[B", 0x5000, "Down"},
    {"\x1b[C", 0x4D00, "Right"},
    {"\x1b[D", 0x4B00, "Left"},
    {"\x1bOA", 0x4800, "Up in application cursor mode"},
    {"\x1b[H", 0x4700, "Home"},
    {"\x1b[F", 0x4F00, "End"},
    {"\x1b[1~", 0x4700, "Home (vt220)"},
    {"\x1b[4~", 0x4F00, "End (vt220)"},
    {"\x1b[5~", 0x4900, "PgUp"},
    {"\x1b[6~", 0x5100, "PgDn"},
    {"\x1b[2~", 0x5200, "Ins"},
    {"\x1b[3~", 0x5300, "Del"},
    {"\x1b[2;2~", 0x0500, "Shift+Ins has a word of its own"},
    {"\x1b[3;2~", 0x0700, "Shift+Del has a word of its own"},
    {"\x1b[3;5~", 0x0600, "Ctrl+Del"},
    {"\x1b[1;5D", 0x7300, "Ctrl+Left"},
    {"\x1b[1;5C", 0x7400, "Ctrl+Right"},
    {"\x1b[5;5~", 0x8400, "Ctrl+PgUp"},
    {"\x1b[6;5~", 0x7600, "Ctrl+PgDn"},
    {"\x1b[1;3A", 0x9800, "Alt+Up"},
    {"\x1b[Z", 0x0F00, "Shift+Tab"},
    {"\x1bOP", 0x3B00, "F1"},
    {"\x1bOQ", 0x3C00, "F2"},
    {"\x1bOR", 0x3D00, "F3"},
    {"\x1bOS", 0x3E00, "F4"},
    {"\x1b[15~", 0x3F00, "F5"},
    {"\x1b[17~", 0x4000, "F6"},
    {"\x1b[21~", 0x4400, "F10"},
    {"\x1b[23~", 0x8500, "F11"},
    {"\x1b[24~", 0x8600, "F12"},
    {"\x1b[1;2P", 0x5400, "Shift+F1"},
    {"\x1b[21;2~", 0x5D00, "Shift+F10"},
    {"\x1b[1;5P", 0x5E00, "Ctrl+F1"},
    {"\x1b[1;3S", 0x6B00, "Alt+F4"},
    {"\x1b[15;3~", 0x6C00, "Alt+F5"},
    {"\x1b[17;3~", 0x6D00, "Alt+F6"},
    {"\x1b[20;3~", 0x7000, "Alt+F9"},
    {"\x1b[24;5~", 0x8A00, "Ctrl+F12"},
    {"\x1b[[A", 0x3B00, "F1 on the Linux console"},
    {"\x1b[[E", 0x3F00, "F5 on the Linux console"},
    {"\x1b[7~", 0x4700, "Home (rxvt)"},
    {"\x1b[8~", 0x4F00, "End (rxvt)"},
    {"\x1bOd", 0x7300, "Ctrl+Left (rxvt)"},
    {"\x1b[c", 0x4D00, "Shift+Right (rxvt)"},
    {"\x1bx", 0x2D00, "Alt+X from the ESC prefix"},
    {"\x1b"
     "f",
     0x2100, "Alt+F"},
    {"\x1bX", 0x2D00, "Alt+Shift+X is still Alt+X"},
    {"\x1b"
     "0",
     0x8100, "Alt+0"},
    {"\x1b"
     "1",
     0x7800, "Alt+1"},
    {"\x1b\x7f", 0x0E00, "Alt+Backspace"},
    {"\xc3\xa9", 0x0082, "UTF-8 e-acute is CP437 82h"},
    {"\xe2\x89\xa1", 0x00F0, "the identity sign is F0h"},
};

TEST(KeyDecode, TerminalSequencesBecomeBiosWords) {
  for (const KeyCase& c : kKeys) {
    std::string in = c.bytes;
    // Passing true makes each entry complete as it stands, so a prefix of a longer sequence is not
    // held back.
    TDecoded d = DecodeInput(in, true);
    EXPECT_EQ(d.kind, TDecoded::kKey) << c.why;
    EXPECT_EQ(d.keyCode, c.key) << c.why << std::hex << " got " << d.keyCode;
    // The whole entry must be consumed. If only part of "\x1b[3;5~" were taken, its tail would
    // come out as typed characters on the next call.
    EXPECT_EQ(d.length, in.size()) << c.why;
  }
}

// The modifier parameter is 1 plus a bit sum in which Shift is 1, Alt 2 and Ctrl 4, so 2 means
// Shift and 5 means Ctrl. Alt+X carries no parameter; there the ESC prefix alone has to set the
// Alt bit.
TEST(KeyDecode, ShiftBitsFollowTheModifiers) {
  EXPECT_TRUE(DecodeInput("\x1b[1;2C", true).shift & bios::kbShift);
  EXPECT_TRUE(DecodeInput("\x1b[1;5C", true).shift & bios::kbCtrlShift);
  EXPECT_TRUE(DecodeInput("\x1bx", true).shift & bios::kbAltShift);
  EXPECT_EQ(DecodeInput("\x1b[C", true).shift, 0);
}

TEST(KeyDecode, LoneEscapeWaitsUntilNothingFollows) {
  // More bytes could still turn this ESC into an arrow or function key, so the decoder has to ask
  // for them.
  EXPECT_EQ(DecodeInput("\x1b", false).kind, TDecoded::kIncomplete);
  TDecoded d = DecodeInput("\x1b", true);
  EXPECT_EQ(d.keyCode, bios::kbEsc);
  EXPECT_EQ(d.length, 1u);
  // Two escapes: the first is the Esc key on its own.
  d = DecodeInput("\x1b\x1b[A", false);
  // This is settled even with false, because the second ESC shows that the first begins no
  // sequence. Only one byte is taken, which leaves "\x1b[A" to be decoded as Up.
  EXPECT_EQ(d.keyCode, bios::kbEsc);
  EXPECT_EQ(d.length, 1u);
  // A sequence cut off among its parameters and a character with two of its three UTF-8 bytes must
  // both wait for the rest.
  EXPECT_EQ(DecodeInput("\x1b[1;", false).kind, TDecoded::kIncomplete);
  EXPECT_EQ(DecodeInput("\xe2\x89", false).kind, TDecoded::kIncomplete);
}

// Follows the loop a caller runs: Up takes 3 bytes, the letter x takes 1 and the mouse report the
// remaining 9. A wrong length at one step would spoil the decoding of the next.
TEST(KeyDecode, SequencesAreTakenOneAtATime) {
  std::string in = "\x1b[Ax\x1b[<0;5;3M";
  TDecoded d = DecodeInput(in, false);
  EXPECT_EQ(d.keyCode, 0x4800);
  in.erase(0, d.length);
  d = DecodeInput(in, false);
  // This is the plain letter, scan code 2Dh with 'x' (78h); Alt+X has the same scan code with a
  // low byte of 0.
  EXPECT_EQ(d.keyCode, 0x2D78);
  in.erase(0, d.length);
  d = DecodeInput(in, false);
  EXPECT_EQ(d.kind, TDecoded::kMouse);
  EXPECT_EQ(d.length, in.size());
}

struct MouseCase {
  const char* bytes;
  // Cells count from 0 here, while the report itself counts from 1.
  int x, y, button;
  bool press, motion;
};

// A report reads button;column;row, so 80;25 becomes x 79, y 24. A final M is a press and a final
// m a release. Motion adds 32 to the button number, which the decoder takes out again: 32 gives
// button 0 with motion set. The wheel keeps its numbers 64 and 65.
TEST(KeyDecode, SgrMouseReports) {
  const MouseCase cases[] = {
      {"\x1b[<0;1;1M", 0, 0, 0, true, false},       // left press at the top-left cell
      {"\x1b[<0;80;25m", 79, 24, 0, false, false},  // release
      {"\x1b[<2;10;5M", 9, 4, 2, true, false},      // right button
      {"\x1b[<32;11;5M", 10, 4, 0, true, true},     // drag with the left button
      {"\x1b[<64;3;3M", 2, 2, 64, true, false},     // wheel up
      {"\x1b[<65;3;3M", 2, 2, 65, true, false},     // wheel down
  };
  for (const MouseCase& c : cases) {
    TDecoded d = DecodeInput(c.bytes, true);
    // Adding 1 skips the ESC byte, so that a failure message does not send a live mouse sequence
    // to the terminal showing it.
    ASSERT_EQ(d.kind, TDecoded::kMouse) << c.bytes + 1;
    EXPECT_EQ(d.where.x, c.x);
    EXPECT_EQ(d.where.y, c.y);
    EXPECT_EQ(d.button, c.button);
    EXPECT_EQ(d.press, c.press);
    EXPECT_EQ(d.motion, c.motion);
  }
}

TEST(KeyDecode, UnknownSequencesAreSkippedWhole) {
  TDecoded d = DecodeInput("\x1b[99~rest", false);
  EXPECT_EQ(d.kind, TDecoded::kNone);
  // The five bytes of "\x1b[99~" go together and "rest" stays for the next call; otherwise pieces
  // of the unknown sequence would appear as typed keys.
  EXPECT_EQ(d.length, 5u);
}

}  // namespace

namespace {

using tv::TMouseTracker;

// Builds a decoded report directly, so that the tracker is tested without the byte decoder.
// Coordinates count from 0.
TDecoded Report(int x, int y, int button, bool press, bool motion = false) {
  TDecoded d;
  d.kind = TDecoded::kMouse;
  d.where = {x, y};
  d.button = button;
  d.press = press;
  d.motion = motion;
  return d;
}

struct ClickStep {
  TDecoded report;
  // The time is handed to Track by the step, so the double-click timing does not depend on how
  // fast the test runs.
  uint32_t ticks;
  uint16_t what;  // 0: no event
  bool dbl;
  // The buttons expected in the event. A release still names the button let go, and the wheel step
  // expects 0 although two buttons are held.
  uint8_t buttons;
};

TEST(MouseTracker, DoubleClicksDragsAndMoves) {
  // The limit is in the same ticks as the steps. Presses at 100 and 106 are 6 apart and make a
  // double click; those at 111 and 130 are 19 apart and do not. The press at 111 comes only 3
  // after the one at 108, but in another cell.
  bios::DoubleDelay = 8;
  const ClickStep steps[] = {
      {Report(5, 5, 0, true), 100, tv::evMouseDown, false, tv::mbLeftButton},
      {Report(5, 5, 0, false), 101, tv::evMouseUp, false, tv::mbLeftButton},
      {Report(5, 5, 0, true), 106, tv::evMouseDown, true, tv::mbLeftButton},  // within 8 ticks
      {Report(5, 5, 0, false), 107, tv::evMouseUp, false, tv::mbLeftButton},
      {Report(5, 5, 0, true), 108, tv::evMouseDown, false,
       tv::mbLeftButton},                               // a third press starts over
      {Report(5, 5, 0, true, true), 109, 0, false, 0},  // same cell: no move
      {Report(6, 5, 0, true, true), 109, tv::evMouseMove, false, tv::mbLeftButton},
      {Report(6, 5, 0, false), 110, tv::evMouseUp, false, tv::mbLeftButton},
      {Report(6, 5, 0, true), 111, tv::evMouseDown, false, tv::mbLeftButton},  // another cell
      {Report(6, 5, 0, false), 112, tv::evMouseUp, false, tv::mbLeftButton},
      {Report(6, 5, 0, true), 130, tv::evMouseDown, false, tv::mbLeftButton},  // too late
      {Report(6, 5, 2, true), 131, tv::evMouseDown, false,
       tv::mbLeftButton | tv::mbRightButton},  // other button, both held
      {Report(6, 5, 64, true), 132, tv::evMouseWheel, false, 0},
  };
  // One tracker serves all steps, because held buttons, the last cell and the last press must
  // carry over from step to step.
  TMouseTracker t;
  for (size_t i = 0; i < std::size(steps); ++i) {
    tv::TEvent e;
    bool got = t.Track(steps[i].report, steps[i].ticks, e);
    EXPECT_EQ(got, steps[i].what != 0) << "step " << i;
    // Without an event there is nothing in e to compare, so the dbl and buttons values of such a
    // step are not checked.
    if (!got) continue;
    EXPECT_EQ(e.what, steps[i].what) << "step " << i;
    EXPECT_EQ(e.mouse.doubleClick, steps[i].dbl) << "step " << i;
    EXPECT_EQ(e.mouse.buttons, steps[i].buttons) << "step " << i;
  }
}

}  // namespace
