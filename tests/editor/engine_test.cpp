// The editor engine without a screen: key sequences against the text, the
// cursor and the selection; the dialogs it asks for; the clipboard; find and
// replace; the limits of the buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "platform/bios/keys.h"

namespace {

using namespace bios::keycodes;
using bios::KeyWordOf;

// Feeds key and command events straight into TTextEditor objects and compares the text, offsets
// and flags that result with literal values. The fixture points the global EditorDialog at a
// scripted log, so a box the engine asks for becomes a recorded code and a prepared answer. Make
// builds an editor and Press and Command drive it; the tables repeat this with a fresh editor for
// each row. Search strings, flags, clipboard and command states are shared between editors, so the
// setup resets the first three and the test that activates editors deactivates them again.
constexpr uint16_t kbCtrlK = 0x250B, kbCtrlQ = 0x1011, kbCtrlO = 0x180F;
constexpr uint8_t Shift = bios::kbLeftShift;

// The shift state travels beside the key word because a cursor key has the same code with and
// without Shift: {kbRight} moves, {kbRight, Shift} selects.
struct Key {
  uint16_t code;
  uint8_t shift = 0;
};

// Keys for the characters of a string.
std::vector<Key> Typed(const std::string& s) {
  std::vector<Key> keys;
  for (char c : s) keys.push_back({bios::KeyWordOf(c)});
  return keys;
}

// Records the dialogs asked for and answers from a script.
struct DialogLog {
  std::vector<int> codes;
  std::string find, replace;
  uint16_t options = 0;
  // Returned for both the Find and the Replace dialog; the record is filled in whatever the
  // answer, so a test can cancel a dialog that was completed.
  uint16_t answer = tv::cmOK;
  std::vector<uint16_t> prompts;  // answers to edReplacePrompt, in turn
  void Install() {
    // The handler captures this, so the log has to stay at its address and outlive every call of
    // EditorDialog until another handler is installed.
    EditorDialog = [this](int code, void* info) -> uint16_t {
      // Recorded before any answer is chosen, so Count also includes dialogs that were cancelled.
      codes.push_back(code);
      if (code == edFind) {
        auto* rec = static_cast<TFindDialogRec*>(info);
        rec->Find = find;
        rec->Options = options;
        return answer;
      }
      if (code == edReplace) {
        auto* rec = static_cast<TReplaceDialogRec*>(info);
        rec->Find = find;
        rec->Replace = replace;
        rec->Options = options;
        return answer;
      }
      if (code == edReplacePrompt) {
        // A prompt beyond the end of the script is cancelled; front() on an empty vector would be
        // undefined.
        if (prompts.empty()) return tv::cmCancel;
        uint16_t a = prompts.front();
        prompts.erase(prompts.begin());
        return a;
      }
      // Boxes without a record to fill, such as edSearchFailed and edOutOfMemory, are only counted
      // and confirmed.
      return tv::cmOK;
    };
  }
  int Count(int code) const {
    int n = 0;
    for (int c : codes) n += c == code;
    return n;
  }
};

// GoogleTest constructs a new fixture for each test, so the log starts empty, but the engine's
// globals survive from one test to the next and need the explicit reset in SetUp.
class Engine : public ::testing::Test {
 protected:
  void SetUp() override {
    log.Install();
    FindStr.clear();
    ReplaceStr.clear();
    EditorFlags = efBackupFiles | efPromptOnReplace;
    EmptyClipboard();
  }
  void TearDown() override {
    // The installed handler points into this fixture's log, which is about to be destroyed. A
    // handler without captures takes its place, so a later call cannot reach a dead object.
    EditorDialog = [](int, void*) -> uint16_t { return tv::cmCancel; };
  }
  // An editor of 40 x 10 cells holding the text, cursor at its start.
  std::unique_ptr<TTextEditor> Make(const std::string& text, uint32_t bufSize = 4096) {
    // The last of the three pointers is the indicator; the indicator test builds its own editor to
    // pass one.
    auto e =
        std::make_unique<TTextEditor>(tv::TRect(0, 0, 40, 10), nullptr, nullptr, nullptr, bufSize);
    // The text goes at the very end of the buffer, leaving the free space in front of it, where
    // the cursor is: "abc" in 4096 bytes occupies 4093 to 4095. The copy is unchecked, so the text
    // must be shorter than bufSize.
    std::copy(text.begin(), text.end(), e->Buffer + e->BufSize - text.size());
    // SetText receives only a length, so the bytes must already be in place.
    e->SetText(static_cast<uint32_t>(text.size()));
    return e;
  }
  static void Press(TTextEditor& e, const std::vector<Key>& keys) {
    for (const Key& k : keys) {
      // A fresh event for each key, because the editor may clear one it has handled. What a prefix
      // such as Ctrl+K started must therefore be remembered by the editor, not by the event.
      tv::TEvent ev;
      ev.what = tv::evKeyDown;
      ev.keyDown.keyCode = k.code;
      ev.keyDown.shift = k.shift;
      e.HandleEvent(ev);
    }
  }
  // Goes past the key map, for commands that a test wants to send without depending on a key
  // binding.
  static void Command(TTextEditor& e, uint16_t command) {
    tv::TEvent ev = tv::CommandEvent(command);
    e.HandleEvent(ev);
  }
  DialogLog log;
};

// Offsets count bytes of the text, so CR LF counts as two. Where no selection is expected,
// selStart and selEnd both equal the cursor.
struct KeyCase {
  const char* why;
  std::string text;
  std::vector<Key> keys;
  std::string after;
  uint32_t cursor;
  uint32_t selStart, selEnd;
  // -1 skips the check. The column differs from the offset within the line once a tab is involved:
  // "a\tb" ends at offset 3 but column 9.
  int column = -1;  // the display column, where it matters
};

TEST_F(Engine, KeySequences) {
  // Offsets can be worked out from the text. In the column cases, End and Left give column 9; the
  // second line starts at 12, its tab reaches column 8 and x ends at column 9, offset 14; the
  // third line starts at 16, so column 9 there is 25. PgDn in a view of 10 rows moves 9 lines of 3
  // bytes each, to 27.
  const std::vector<KeyCase> cases = {
      {"CR LF is one step right",
       "ab\r\ncd",
       {{kbRight}, {kbRight}, {kbRight}},
       "ab\r\ncd",
       4,
       4,
       4},
      {"and one step left",
       "ab\r\ncd",
       {{kbCtrlPgDn}, {kbLeft}, {kbLeft}, {kbLeft}},
       "ab\r\ncd",
       2,
       2,
       2},
      {"a tab reaches the next multiple of 8", "a\tb", {{kbEnd}}, "a\tb", 3, 3, 3, 9},
      {"down keeps the column as far as the line goes",
       "abcdefghij\r\n\tx\r\nabcdefghij",
       {{kbEnd}, {kbLeft}, {kbDown}},
       "abcdefghij\r\n\tx\r\nabcdefghij",
       14,
       14,
       14,
       9},
      {"and takes it up again on a longer line",
       "abcdefghij\r\n\tx\r\nabcdefghij",
       {{kbEnd}, {kbLeft}, {kbDown}, {kbDown}},
       "abcdefghij\r\n\tx\r\nabcdefghij",
       25,
       25,
       25,
       9},
      {"up on the first line goes to its start",
       "abc\r\ndef",
       {{kbEnd}, {kbUp}},
       "abc\r\ndef",
       0,
       0,
       0},
      {"down on a last line that is not empty goes to the text end",
       "abc\r\ndef",
       {{kbDown}, {kbDown}},
       "abc\r\ndef",
       8,
       8,
       8},
      {"word right skips the word, then the gap",
       "foo bar_1  baz",
       {{kbCtrlRight}, {kbCtrlRight}},
       "foo bar_1  baz",
       11,
       11,
       11},
      {"word left",
       "foo bar_1  baz",
       {{kbCtrlPgDn}, {kbCtrlLeft}, {kbCtrlLeft}},
       "foo bar_1  baz",
       4,
       4,
       4},
      {"Shift extends the selection",
       "abcd",
       {{kbRight, Shift}, {kbRight, Shift}},
       "abcd",
       2,
       0,
       2},
      {"Shift with the keypad's digit is the cursor key",
       "abcd",
       {{0x4D36, Shift}},
       "abcd",
       1,
       0,
       1},
      {"typing does not replace a selection",
       "abcd",
       {{kbRight, Shift}, {kbRight, Shift}, {KeyWordOf('X')}},
       "abXcd",
       3,
       3,
       3},
      {"Backspace drops the selection and deletes one character",
       "abcd",
       {{kbRight, Shift}, {kbRight, Shift}, {kbBack}},
       "acd",
       1,
       1,
       1},
      {"Del likewise", "abcd", {{kbRight, Shift}, {kbRight, Shift}, {kbDel}}, "abd", 2, 2, 2},
      {"Backspace over CR LF joins the lines", "ab\r\ncd", {{kbDown}, {kbBack}}, "abcd", 2, 2, 2},
      {"Ctrl+T deletes to the next word", "foo bar baz", {{kbCtrlT}}, "bar baz", 0, 0, 0},
      {"Ctrl+Y deletes the line with its end",
       "l1\r\nl2\r\nl3",
       {{kbDown}, {kbRight}, {kbCtrlY}},
       "l1\r\nl3",
       4,
       4,
       4},
      {"overwrite replaces the character under the cursor",
       "abc",
       {{kbIns}, {KeyWordOf('X')}},
       "Xbc",
       1,
       1,
       1},
      {"but inserts at a line end",
       "ab\r\ncd",
       {{kbIns}, {kbEnd}, {KeyWordOf('X')}},
       "abX\r\ncd",
       3,
       3,
       3},
      {"Ins twice is insert again", "abc", {{kbIns}, {kbIns}, {KeyWordOf('X')}}, "Xabc", 1, 1, 1},
      {"Enter copies the indent", "  \tab", {{kbEnd}, {kbEnter}}, "  \tab\r\n  \t", 10, 10, 10, 8},
      {"Ctrl+O turns auto indent off",
       "  ab",
       {{kbCtrlO}, {kbEnd}, {kbEnter}},
       "  ab\r\n",
       6,
       6,
       6},
      {"Ctrl+K then a key not in its map types the key",
       "",
       {{kbCtrlK}, {KeyWordOf('x')}},
       "x",
       1,
       1,
       1},
      {"Ctrl+K B: the cursor keys extend the selection",
       "abcd",
       {{kbCtrlK}, {0x3002}, {kbRight}, {kbRight}},
       "abcd",
       2,
       0,
       2},
      {"Ctrl+K Y deletes the block",
       "abcd",
       {{kbRight, Shift}, {kbRight, Shift}, {kbCtrlK}, {0x1579}},
       "cd",
       0,
       0,
       0},
      {"Ctrl+Del deletes the block", "abcd", {{kbRight, Shift}, {kbCtrlDel}}, "bcd", 0, 0, 0},
      {"Ctrl+PgDn, Ctrl+PgUp", "ab\r\ncd", {{kbCtrlPgDn}, {kbCtrlPgUp}}, "ab\r\ncd", 0, 0, 0},
      {"Home and End", "ab\r\ncdef", {{kbDown}, {kbEnd}}, "ab\r\ncdef", 8, 8, 8},
      {"a tab is typed", "", {{kbTab}}, "\t", 1, 1, 1, 8},
      {"a control character is not typed", "", {{kbCtrlE}}, "", 0, 0, 0},
      {"PgDn moves the view height less one line",
       "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nA\r\nB",
       {{kbPgDn}},
       "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nA\r\nB",
       27,
       27,
       27},
      {"and PgUp back",
       "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nA\r\nB",
       {{kbCtrlPgDn}, {kbPgUp}},
       "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nA\r\nB",
       7,
       7,
       7},
      {"Shift+Down marks to the same column below",
       "abc\r\ndef",
       {{kbRight}, {kbDown, Shift}},
       "abc\r\ndef",
       6,
       1,
       6},
      {"Backspace at the text start does nothing", "ab", {{kbBack}}, "ab", 0, 0, 0},
      {"Del at the text end does nothing", "ab", {{kbCtrlPgDn}, {kbDel}}, "ab", 2, 2, 2},
      {"Del before CR LF joins the lines", "ab\r\ncd", {{kbEnd}, {kbDel}}, "abcd", 2, 2, 2},
      {"Ctrl+T at the last word deletes to the end",
       "ab cd",
       {{kbCtrlRight}, {kbCtrlT}},
       "ab ",
       3,
       3,
       3},
      {"Ctrl+Y on a last line without end", "ab\r\ncd", {{kbDown}, {kbCtrlY}}, "ab\r\n", 4, 4, 4},
      {"Ctrl+Y keeps the selection's text",
       "ab\r\ncd",
       {{kbRight, Shift}, {kbDown}, {kbCtrlY}},
       "ab\r\n",
       4,
       4,
       4},
  };
  for (const KeyCase& c : cases) {
    // A new editor for each row keeps a toggled overwrite mode or a pending prefix key out of the
    // next one.
    auto e = Make(c.text);
    Press(*e, c.keys);
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and c.why tells which
    // row failed.
    EXPECT_EQ(e->Text(), c.after) << c.why;
    EXPECT_EQ(e->CurPtr, c.cursor) << c.why;
    EXPECT_EQ(e->SelStart, c.selStart) << c.why;
    EXPECT_EQ(e->SelEnd, c.selEnd) << c.why;
    if (c.column >= 0) {
      EXPECT_EQ(e->CurPos.x, c.column) << c.why;
    }
    // The line counter follows every change.
    std::string t = e->Text();
    // Counting CR is enough because the line ends in this table are all CR LF. Text without one is
    // still one line, hence the 1.
    EXPECT_EQ(e->Limit.y, 1 + std::count(t.begin(), t.end(), '\r')) << c.why;
    // The cursor's row is the number of line ends before it: offset 4 in "ab\r\ncd" has one CR in
    // front and so lies on row 1.
    EXPECT_EQ(e->CurPos.y, std::count(t.begin(), t.begin() + e->CurPtr, '\r')) << c.why;
  }
}

TEST_F(Engine, InsModeShowsTheBlockCursor) {
  auto e = Make("abc");
  Press(*e, {{kbIns}});
  EXPECT_TRUE(e->Overwrite);
  EXPECT_TRUE(e->GetState(tv::sfCursorIns));
  Press(*e, {{kbIns}});
  EXPECT_FALSE(e->GetState(tv::sfCursorIns));
}

TEST_F(Engine, FullBufferRefusesTheInsertion) {
  // A buffer of 10 takes 9 characters, since the text length has to stay below the buffer size.
  auto e = Make("", 10);
  Press(*e, Typed("123456789"));
  EXPECT_EQ(e->Text(), "123456789");
  EXPECT_EQ(log.Count(edOutOfMemory), 0);
  Press(*e, Typed("0"));
  EXPECT_EQ(e->Text(), "123456789");
  EXPECT_EQ(log.Count(edOutOfMemory), 1);
  // A replacement of the same length still fits.
  Press(*e, {{kbLeft, Shift}});
  // Typing does not replace a selection, so the selected 9 must be cleared first; that leaves 8
  // characters and room for one.
  Command(*e, cmClear);
  Press(*e, Typed("x"));
  EXPECT_EQ(e->Text(), "12345678x");
}

TEST_F(Engine, NoBufferMakesTheEditorInvalid) {
  // A request of almost 4 GB is expected to be refused. The editor object still exists afterwards,
  // with a buffer size of 0, and reports the failure through Valid.
  auto e = std::make_unique<TTextEditor>(tv::TRect(0, 0, 10, 5), nullptr, nullptr, nullptr,
                                         uint32_t{0xFFFFFFFF});
  EXPECT_FALSE(e->Valid(tv::cmValid));
  EXPECT_EQ(e->BufSize, 0u);
  EXPECT_EQ(log.Count(edOutOfMemory), 1);
  Press(*e, Typed("a"));  // refused, never written anywhere
  EXPECT_EQ(e->Text(), "");
}

TEST_F(Engine, Clipboard) {
  // A block selected backwards: exactly the selected text.
  auto e = Make("hello world");
  Press(*e, {{kbCtrlRight}, {kbCtrlRight}});
  Press(*e, {{kbLeft, Shift}, {kbLeft, Shift}, {kbLeft, Shift}});
  // Two words right reach the text end at 11, and three steps back leave the cursor at 8, the low
  // end of the selection. The copy must take 8 to 11 although the cursor is not at the end of the
  // block.
  EXPECT_EQ(e->CurPtr, 8u);
  Press(*e, {{kbCtrlIns}});
  EXPECT_EQ(std::string(ClipboardText()), "rld");
  EXPECT_FALSE(e->HasSelection());  // copy ends the selection
  // Cut, then paste replaces a selection.
  Press(*e, {{kbCtrlPgUp}, {kbRight, Shift}, {kbShiftDel}});
  EXPECT_EQ(std::string(ClipboardText()), "h");
  EXPECT_EQ(e->Text(), "ello world");
  // After the cut the cursor is at 0, so this selects "el". Unlike a typed character, a paste
  // takes the place of the selection.
  Press(*e, {{kbRight, Shift}, {kbRight, Shift}, {kbShiftIns}});
  EXPECT_EQ(e->Text(), "hlo world");
  // Ctrl+K C pastes, Ctrl+K K copies.
  Press(*e, {{kbCtrlPgDn}, {kbCtrlK}, {KeyWordOf('c')}});
  EXPECT_EQ(e->Text(), "hlo worldh");
  Press(*e, {{kbLeft, Shift}, {kbLeft, Shift}, {kbCtrlK}, {KeyWordOf('k')}});
  EXPECT_EQ(std::string(ClipboardText()), "dh");
  // Shared by every editor, and emptied when any editor goes.
  auto other = Make("x");
  Press(*other, {{kbShiftIns}});
  EXPECT_EQ(other->Text(), "dhx");
  // Destroying this editor empties the clipboard even though the other one is still alive; the
  // next paste then has nothing to insert.
  e.reset();
  EXPECT_TRUE(ClipboardText().empty());
  Press(*other, {{kbShiftIns}});
  EXPECT_EQ(other->Text(), "dhx");
}

TEST_F(Engine, CommandStatesFollowTheEditor) {
  auto e = Make("abc");
  e->SetState(tv::sfActive, true);
  EXPECT_FALSE(tv::TView::CommandEnabled(cmCut));
  EXPECT_TRUE(tv::TView::CommandEnabled(cmReadBlock));  // 4093 bytes free
  Press(*e, {{kbRight, Shift}});
  for (uint16_t c : {cmCut, cmCopy, cmClear, cmWriteBlock, cmPrintBlock})
    EXPECT_TRUE(tv::TView::CommandEnabled(c)) << c;
  // SetUp emptied the clipboard, so a selection alone does not enable Paste.
  EXPECT_FALSE(tv::TView::CommandEnabled(cmPaste));
  Press(*e, {{kbCtrlIns}});
  EXPECT_TRUE(tv::TView::CommandEnabled(cmPaste));
  // Copying ended the selection, which disables the commands that need one.
  EXPECT_FALSE(tv::TView::CommandEnabled(cmCopy));
  e->SetState(tv::sfActive, false);
  // Walks the command numbers, so each value from cmCut to cmPrintBlock is checked, whichever
  // command it belongs to.
  for (uint16_t c = cmCut; c <= cmPrintBlock; ++c) EXPECT_FALSE(tv::TView::CommandEnabled(c)) << c;
  // With 3 of 100 bytes used, the free space is too small for reading a block, while the 4093
  // bytes above were enough.
  auto small = Make("abc", 100);
  small->SetState(tv::sfActive, true);
  EXPECT_FALSE(tv::TView::CommandEnabled(cmReadBlock));
  // Command states are static and outlive the editor, so it is deactivated before the test ends.
  small->SetState(tv::sfActive, false);
}

TEST_F(Engine, FindStartsAtTheTextStartAndSearchAgainFromTheCursor) {
  auto e = Make("ab cd ab cd ab");
  // The cursor starts behind every match, so a hit at 0 shows that Find ignores it. The matches
  // lie at 0, 6 and 12.
  Press(*e, {{kbCtrlPgDn}});
  log.find = "ab";
  log.options = 0;
  Press(*e, {{kbCtrlQ}, {KeyWordOf('f')}});
  EXPECT_EQ(e->SelStart, 0u);
  EXPECT_EQ(e->SelEnd, 2u);
  Press(*e, {{kbCtrlL}});
  EXPECT_EQ(e->SelStart, 6u);
  Press(*e, {{kbCtrlL}});
  EXPECT_EQ(e->SelStart, 12u);
  EXPECT_EQ(log.Count(edSearchFailed), 0);
  Press(*e, {{kbCtrlL}});  // no wrap-around
  EXPECT_EQ(log.Count(edSearchFailed), 1);
  // A failed search leaves the previous match selected.
  EXPECT_EQ(e->SelStart, 12u);
}

struct SearchCase {
  const char* why;
  uint16_t command;
  std::string text, find, replace;
  uint16_t options;
  std::string after;
  // Expected number of edSearchFailed boxes. A single search that finds nothing shows one, while
  // replace all shows none, even without a single match.
  int failedDialogs;
};

TEST_F(Engine, FindAndReplace) {
  // In the whole-word rows an underscore belongs to the word and a full stop does not, so "cat_"
  // stays and "cat." becomes "X.". Replacing a by aa in "aaa" must give six letters: the search
  // goes on behind the inserted text instead of finding it again.
  const std::vector<SearchCase> cases = {
      {"whole words skip a part of a word", cmFind, "XAB AB", "AB", "", efWholeWordsOnly, "XAB AB",
       0},
      {"replace all, no prompt, no failure box", cmReplace, "a b a b a", "a", "xy", efReplaceAll,
       "xy b xy b xy", 0},
      {"case folded", cmReplace, "Cat cat CAT", "cat", "dog", efReplaceAll, "dog dog dog", 0},
      {"case sensitive", cmReplace, "Cat cat CAT", "cat", "dog", efReplaceAll | efCaseSensitive,
       "Cat dog CAT", 0},
      {"whole words", cmReplace, "cat cats cat_ cat.", "cat", "X", efReplaceAll | efWholeWordsOnly,
       "X cats cat_ X.", 0},
      {"a replacement holding the find text does not loop", cmReplace, "aaa", "a", "aa",
       efReplaceAll, "aaaaaa", 0},
      {"an empty replacement deletes", cmReplace, "a-b-c", "-", "", efReplaceAll, "abc", 0},
      {"one replacement without replace all", cmReplace, "a a", "a", "b", 0, "b a", 0},
      {"not found says so", cmFind, "abc", "x", "y", 0, "abc", 1},
      {"an empty find text never matches", cmFind, "abc", "", "y", 0, "abc", 1},
      {"nor loops in replace all", cmReplace, "abc", "", "y", efReplaceAll, "abc", 0},
  };
  for (const SearchCase& c : cases) {
    auto e = Make(c.text);
    // One log serves all rows, so the codes of the previous row must go before counting.
    log.codes.clear();
    log.find = c.find;
    log.replace = c.replace;
    log.options = c.options;
    Command(*e, c.command);
    EXPECT_EQ(e->Text(), c.after) << c.why;
    EXPECT_EQ(log.Count(edSearchFailed), c.failedDialogs) << c.why;
  }
  // Find with whole words: XAB AB selects the second AB.
  auto e = Make("XAB AB");
  log.find = "AB";
  log.options = efWholeWordsOnly;
  Command(*e, cmFind);
  EXPECT_EQ(e->SelStart, 4u);
  EXPECT_EQ(e->SelEnd, 6u);
  // The replace rows ran just before, so this also shows that Find does not inherit their
  // efDoReplace flag.
  EXPECT_EQ(EditorFlags & efDoReplace, 0);
}

TEST_F(Engine, ReplacePrompt) {
  auto e = Make("a a a a");
  log.find = "a";
  log.replace = "b";
  log.options = efReplaceAll | efPromptOnReplace;
  // One answer for each a in turn: the first and third are replaced, the second is skipped, and
  // Cancel leaves the fourth as it was.
  log.prompts = {tv::cmYes, tv::cmNo, tv::cmYes, tv::cmCancel};
  Command(*e, cmReplace);
  EXPECT_EQ(e->Text(), "b a b a");
  EXPECT_EQ(log.Count(edReplacePrompt), 4);
  EXPECT_EQ(log.Count(edSearchFailed), 0);
  // Cancel in the Replace dialog changes nothing.
  log.answer = tv::cmCancel;
  Command(*e, cmReplace);
  EXPECT_EQ(e->Text(), "b a b a");
}

TEST_F(Engine, ReplaceAllIntoAFullBufferStopsAtTheFirstRefusal) {
  // The 9 characters may grow to 11. The first replacement adds 2 and fills the buffer; the second
  // would need 13, so it is refused with its a still in place, and one box appears rather than one
  // for each remaining match.
  auto e = Make("a a a a a", 12);
  log.find = "a";
  log.replace = "bbb";
  log.options = efReplaceAll;
  Command(*e, cmReplace);
  EXPECT_EQ(log.Count(edOutOfMemory), 1);
  EXPECT_EQ(e->Text(), "bbb a a a a");
}

TEST_F(Engine, ExportBroadcastReplacesTheSelectionAndIsTaken) {
  auto e = Make("1 + x");
  Press(*e, {{kbCtrlPgDn}, {kbLeft, Shift}});
  std::string result = "42";
  tv::TEvent ev;
  ev.what = tv::evBroadcast;
  ev.message.command = cmCalcExport;
  // The message carries a pointer to a std::string, which must live until HandleEvent returns.
  ev.message.infoPtr = &result;
  e->HandleEvent(ev);
  EXPECT_EQ(e->Text(), "1 + 42");
  // Clearing the event marks it as taken, so it is not handled a second time elsewhere.
  EXPECT_EQ(ev.what, tv::evNothing);
}

TEST_F(Engine, IndicatorFollowsTheCursorAndTheModifiedFlag) {
  // Declared before the editor so that it is destroyed after it; the editor holds a pointer to it.
  TLineIndicator ind(tv::TRect(0, 0, 20, 1), TLineIndicator::WindowStyle);
  auto e = std::make_unique<TTextEditor>(tv::TRect(0, 0, 40, 10), nullptr, nullptr, &ind, 4096);
  Press(*e, Typed("ab"));
  Press(*e, {{kbEnter}});
  Press(*e, Typed("c"));
  // Line and Column count from 0, so the c typed on the second line leaves both at 1.
  EXPECT_EQ(ind.Line, 1u);
  EXPECT_EQ(ind.Column, 1u);
  EXPECT_TRUE(ind.Modified);
}

TEST(LineIndicator, Rows) {
  struct Case {
    uint8_t style;
    uint32_t line, column;
    bool modified;
    std::string row;
  };
  const std::string D(1, '\xCD'), S(1, '\xC4');
  auto fill = [](const std::string& c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
  };
  // Each row is 16 cells wide and shows both numbers plus one. The plain style puts the colon at
  // column 5 and shows no mark even when modified. In the last case a blank, 9 digits, the colon
  // and the 6 digits of 100000 would need 17 cells, so the final digit is cut off.
  const std::vector<Case> cases = {
      // Line 12, column 5 as shown: the colon at column 7, the mark first.
      {TLineIndicator::WindowStyle, 11, 4, true, "\x0F" + fill(D, 3) + " 12:5 " + fill(D, 6)},
      {TLineIndicator::WindowStyle, 0, 0, false, fill(D, 5) + " 1:1 " + fill(D, 6)},
      {TLineIndicator::PlainStyle, 11, 4, true, fill(S, 2) + " 12:5 " + fill(S, 8)},
      // Wide numbers move left but stay inside and off the mark.
      {TLineIndicator::WindowStyle, 1234567, 99, true, "\x0F 1234568:100 " + fill(D, 2)},
      {TLineIndicator::WindowStyle, 123456789, 99999, false, " 123456790:10000"},
  };
  for (const Case& c : cases) {
    TLineIndicator ind(tv::TRect(0, 0, 16, 1), c.style);
    ind.SetValue(c.line, c.column, c.modified);
    EXPECT_EQ(ind.Row(16), c.row) << c.line;
  }
}

}  // namespace
