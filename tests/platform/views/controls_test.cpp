/*
 * Runs the basic controls, the palette and the history list inside a real TestApp on a headless
 * screen. Most tests queue keys, clicks and Check lambdas on THeadless first, then build the views
 * and call Run or ExecView, which plays the queue in order. A Check therefore runs in the middle
 * of the event loop and sees the screen and the views as the input queued before it left them. The
 * lambdas capture locals by reference, so a pointer may be null while it is queued but must be set
 * before the loop starts. Palette and history are shared by the whole program, so their tests
 * reset or clear them.
 */
#include <gtest/gtest.h>

#include "testapp.h"

namespace {

using namespace viewtest;

// ---- static text ----

struct WrapCase {
  const char* text;
  int width;
  // Expected rows without padding on the right; blanks on the left are kept because they show the
  // centring.
  std::vector<std::string> lines;
  const char* why;
};

// A line may fill the width exactly: "Hello big" has 9 characters and fits in 9, and the blank at
// the break is dropped. A word that is too long is cut every width characters, so "abcdefghij" at
// 4 gives 4, 4 and 2. The 03h mark takes no column itself: "abc" in 9 gets (9 - 3) / 2 = 3 blanks
// in front.
TEST(StaticText, WrapsAtWordsCentresAndBreaks) {
  const WrapCase cases[] = {
      {"Hello world", 20, {"Hello world"}, "fits"},
      {"Hello world", 5, {"Hello", "world"}, "wraps at the blank"},
      {"Hello big world", 9, {"Hello big", "world"}, "as many words as fit"},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}, "a word longer than the width is cut"},
      {"one\rtwo", 20, {"one", "two"}, "CR breaks"},
      {"one\ntwo", 20, {"one", "two"}, "LF breaks"},
      {"one\r\ntwo", 20, {"one", "two"}, "CR LF is one break"},
      {"\x03"
       "abc",
       9,
       {"   abc"},
       "03h centres the line"},
      {"top\r\x03mid\rend", 9, {"top", "   mid", "end"}, "centring is per line"},
      {"abcd\refgh", 4, {"abcd", "efgh"}, "a full line followed by CR makes no empty line"},
      {"a\r\rb", 5, {"a", "", "b"}, "two breaks leave an empty line"},
      {"", 10, {}, "nothing"},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(WrapStaticText(c.text, c.width), c.lines) << c.why;
}

TEST(StaticText, DrawsItsLinesInTheDialogTextColour) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 30, 8), "Text");
  // The view is 10 columns wide and 3 rows high, just enough for the three wrapped lines.
  d->Insert(new TStaticText(TRect(2, 2, 12, 5), "Unable to open help file"));
  DeskTop->Insert(d);
  h.Check([&] {
    // Row 2 of the dialog is screen row 3, because the desktop starts below the menu bar. The
    // blanks up to column 10 belong to the check: the view fills its whole width.
    EXPECT_EQ(h.Text(2, 3, 10), "Unable to ");
    EXPECT_EQ(h.Text(2, 4, 10), "open help ");
    EXPECT_EQ(h.Text(2, 5, 10), "file      ");
    // The cast is needed because char may be signed, and an attribute above 7Fh would then not
    // compare equal to a uint8_t.
    EXPECT_EQ(h.Attr(2, 3), static_cast<uint8_t>(AppPalette()[72 - 1 + 5]));  // gray entry 6
  });
  // A dialog put on the desktop with Insert is left to it; one run with ExecView is deleted by the
  // caller.
  app.Run();
}

// ---- input line ----

struct EditCase {
  const char* name;
  // Text in the line when the run starts, all of it selected.
  const char* start;
  // Characters, key codes or the kShift markers below, sent one at a time.
  std::vector<uint16_t> keys;  // with kbShift in the high bit of a pair, see below
  const char* result;
  // Position in the text, not a screen column.
  int cursor;
};

// Markers for this table only: the loop turns each into the plain key with the left Shift held.
// They must differ from every key code the table uses.
constexpr uint16_t kShiftEnd = 0xF001, kShiftHome = 0xF002, kShiftLeft = 0xF003;

// The line takes at most 10 characters, so "12345678" accepts 9 and 0 and refuses the last 1. With
// "hello", Home and Right put the cursor at 1, Shift+End selects "ello" and typing i leaves "hi"
// with the cursor at 2. Ctrl+Left from the end of "one two" stops at 4, the start of "two", so the
// X leaves the cursor at 5.
TEST(InputLine, EditingKeys) {
  const EditCase cases[] = {
      {"typing replaces the text selected on focus", "old", {'n', 'e', 'w'}, "new", 3},
      {"End keeps the text", "old", {kbEnd, '!'}, "old!", 4},
      {"Home, Right, insert", "hello", {kbHome, kbRight, 'X'}, "hXello", 2},
      {"Backspace", "hello", {kbEnd, kbBack, kbBack}, "hel", 3},
      {"Del", "hello", {kbHome, kbDel}, "ello", 0},
      {"Ins switches to overwrite", "hello", {kbHome, kbIns, 'J', 'E'}, "JEllo", 2},
      {"maximum length", "12345678", {kbEnd, '9', '0', '1'}, "1234567890", 10},
      {"Ctrl+Y clears", "hello", {kbCtrlY, 'a'}, "a", 1},
      {"Shift+End selects, typing replaces", "hello", {kbHome, kbRight, kShiftEnd, 'i'}, "hi", 2},
      {"Shift+Left selects back, Backspace deletes it",
       "hello",
       {kbEnd, kShiftLeft, kShiftLeft, kbBack},
       "hel",
       3},
      {"Shift+Home then Del", "hello", {kbEnd, kbLeft, kShiftHome, kbDel}, "o", 0},
      {"Ctrl+Left jumps a word", "one two", {kbEnd, kbCtrlLeft, 'X'}, "one Xtwo", 5},
      {"CP437 characters are typed as they are", "", {0x0082}, "\x82", 1},
  };
  for (const EditCase& c : cases) {
    THeadless& h = UseHeadless();
    for (uint16_t k : c.keys) {
      // Shift travels as a separate argument, so the markers must be sorted out before the other
      // tests. Printable ASCII goes in as text; everything else, the CP437 character 82h included,
      // goes in as a key code.
      if (k == kShiftEnd)
        h.Key(kbEnd, bios::kbLeftShift);
      else if (k == kShiftHome)
        h.Key(kbHome, bios::kbLeftShift);
      else if (k == kShiftLeft)
        h.Key(kbLeft, bios::kbLeftShift);
      else if (k < 0x100 && k >= ' ' && k < 0x7F)
        h.Text(std::string(1, static_cast<char>(k)));
      else
        h.Key(k);
    }
    // Still null while the script is queued; the Check reads it through the reference during
    // ExecView, when it points to the line built below.
    TInputLine* in = nullptr;
    h.Check([&] {
      EXPECT_EQ(in->Data, c.result) << c.name;
      EXPECT_EQ(in->CurPos, c.cursor) << c.name;
    });
    // Ends the modal run. It has to come after the Check, which needs the dialog to be still
    // there.
    h.Key(kbEsc);
    TestApp app;
    auto* d = new TDialog(TRect(0, 0, 40, 8), "Edit");
    in = new TInputLine(TRect(2, 2, 30, 3), 10);
    d->Insert(in);
    in->SetText(c.start);
    // With everything selected, the first character typed replaces the old text, while End or Home
    // drops the selection and keeps it.
    in->SelectAll(true);
    DeskTop->ExecView(d);
    delete d;
  }
}

// The outer two of the ten columns are kept for the scroll arrows, which leaves eight for text.
TEST(InputLine, LongTextScrollsWithArrows) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 8), "Scroll");
  auto* in = new TInputLine(TRect(2, 2, 12, 3), 40);  // 8 characters show
  d->Insert(in);
  DeskTop->Insert(d);
  // Taken after both inserts, since the result depends on where the owners lie: here 2 across and
  // 2 + 1 = 3 down.
  TPoint o = in->MakeGlobal({0, 0});
  h.Text("abcdefghijklmn").Check([&] {
    // Fourteen characters were typed and the first one shown is g, index 6. The cursor stands
    // behind n at column 14 - 6 + 1 = 9, the one kept for the right arrow.
    EXPECT_EQ(h.Text(o.x, o.y, 10), "◄ghijklmn ");
    EXPECT_EQ(h.CursorPos().x, o.x + 9);
    EXPECT_TRUE(h.CursorVisible());
  });
  // Home scrolls back to index 0: nothing is hidden on the left, so that arrow gives way to a
  // blank, and the right one appears.
  h.Key(kbHome).Check([&] { EXPECT_EQ(h.Text(o.x, o.y, 10), " abcdefgh►"); });
  app.Run();
}

TEST(InputLine, PasswordLineNeverDrawsTheRealCharacters) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 8), "Password");
  auto* pw = new TPasswordLine(TRect(2, 2, 20, 3), 12);
  d->Insert(pw);
  DeskTop->Insert(d);
  TPoint o = pw->MakeGlobal({0, 0});
  // Filled by the first Check and compared in the second, so it must outlive both lambdas.
  uint8_t unselected = 0;
  h.Text("s3cret").Check([&] {
    EXPECT_EQ(h.Screen().find("s3cret"), std::string::npos);
    // Part of the text is looked for as well, because a line that showed only some of the
    // characters would pass the search for the whole word.
    EXPECT_EQ(h.Screen().find("s3c"), std::string::npos);
    EXPECT_EQ(h.Text(o.x, o.y, 8), " ****** ");
    unselected = h.Attr(o.x + 1, o.y);
  });
  // Selecting and scrolling still show only the mask.
  h.Key(kbHome, 0).Key(kbEnd, bios::kbLeftShift).Check([&] {
    EXPECT_NE(h.Attr(o.x + 1, o.y), unselected) << "the mask is shown selected";
    EXPECT_EQ(h.Text(o.x, o.y, 8), " ****** ");
    EXPECT_EQ(h.Screen().find("s3c"), std::string::npos);
    EXPECT_EQ(h.Screen().find("cret"), std::string::npos);
  });
  app.Run();
  // The typed text itself is kept in Data; the mask exists only on the screen.
  EXPECT_EQ(pw->Data, "s3cret");
}

TEST(InputLine, DataRecordIsALengthByteAndMaxLenBytes) {
  UseHeadless();
  TInputLine in(TRect(0, 0, 10, 1), 5);
  // One length byte plus the maximum of 5 characters, however long the text is at the moment.
  ASSERT_EQ(in.DataSize(), 6u);
  const uint8_t rec[6] = {9, 'a', 'b', 'c', 'd', 'e'};  // a bad length byte is cut to 5
  in.SetData(rec);
  EXPECT_EQ(in.Data, "abcde");
  uint8_t out[6];
  in.Data = "xy";
  in.GetData(out);
  // The array out is not initialised, so the three zeros show that GetData also fills the bytes
  // behind a short text.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{2, 'x', 'y', 0, 0, 0}));
}

// ---- status line ----

TEST(StatusLine, ShowsKeysAndTheHintOfTheFocusedView) {
  THeadless& h = UseHeadless();
  // Set to the real program just before Run, because the script is queued before that program
  // exists.
  TestApp* app = nullptr;
  Probe* w = nullptr;
  h.Idle().Check([&] {
    EXPECT_EQ(h.Row(24).substr(0, 20), " F1 Help  F10 Menu  ");
    EXPECT_EQ(h.Row(24).find("hint"), std::string::npos);  // context 0: keys only
  });
  h.Check([&] {
     w = new Probe(TRect(5, 5, 30, 12), "Hinted", 1);
     w->HelpCtx = 122;
     app->InsertWindow(w);
   })
      .Idle()
      .Check([&] { EXPECT_EQ(h.Text(0, 24, 29), " F1 Help  F10 Menu │ hint 122"); });
  // A view may change its context and have the status line follow at once.
  h.Check([&] {
    // Forgets the lookups made so far, so that the list shows only what follows.
    app->hints->asked.clear();
    w->HelpCtx = 203;
    StatusLine->Update();
    // Assigning the field looks nothing up by itself: only 203, current when Update was called,
    // may be in the list.
    w->HelpCtx = 201;
    EXPECT_EQ(app->hints->asked, std::vector<uint16_t>{203});
  });
  h.Key(kbF1);      // F1 becomes cmHelp
  h.Click(12, 24);  // clicking F10 Menu opens the bar; Esc closes it
  h.Key(kbEsc);
  TestApp a;
  app = &a;
  a.Run();
  // Opening the bar with the mouse and closing it with Esc sends no command, so the one from F1
  // stands alone.
  EXPECT_EQ(a.commands, std::vector<uint16_t>{cmHelp});
}

TEST(StatusLine, KeysWorkInsideModalDialogs) {
  THeadless& h = UseHeadless();
  // The status line turns F1 into cmHelp while the dialog is modal, and Esc then ends the run.
  h.Key(kbF1).Key(kbEsc);
  TestApp app;
  struct HelpDialog : TDialog {
    HelpDialog() : TDialog(TRect(0, 0, 30, 8), "Help?") {}
    void HandleEvent(TEvent& e) override {
      // The base class goes first, so the test below sees only what the dialog itself did not use
      // up.
      TDialog::HandleEvent(e);
      if (e.what == evCommand && e.message.command == cmHelp) {
        sawHelp = true;
        ClearEvent(e);
      }
    }
    bool sawHelp = false;
  };
  auto* d = new HelpDialog;
  DeskTop->ExecView(d);
  EXPECT_TRUE(d->sawHelp);
  delete d;
}

// ---- lists ----

TEST(ListBox, KeysMouseAndSelection) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 12), "List");
  // Stands in the column just right of the list, which gets a pointer to it and keeps its Value in
  // step.
  auto* bar = new TScrollBar(TRect(30, 2, 31, 7));
  auto* list = new TListBox(TRect(2, 2, 30, 7), 1, bar);  // five rows
  d->Insert(bar);
  d->Insert(list);
  std::vector<std::string> items;
  for (int i = 0; i < 12; ++i) items.push_back("item " + std::to_string(i));
  list->NewList(items);
  DeskTop->Insert(d);
  TPoint o = list->MakeGlobal({0, 0});
  uint8_t focusedAttr = 0;
  h.Key(kbDown).Key(kbDown).Check([&] {
    EXPECT_EQ(list->Focused, 2);
    focusedAttr = h.Attr(o.x + 1, o.y + 2);
    EXPECT_NE(focusedAttr, h.Attr(o.x + 1, o.y + 1));
  });
  // A page is the five visible rows: the focus goes from 2 to 7, and the top item becomes 7 - 5 +
  // 1 = 3 so that item 7 is on the last row.
  h.Key(kbPgDn).Check([&] {
    EXPECT_EQ(list->Focused, 7);
    EXPECT_EQ(list->TopItem, 3);
    EXPECT_EQ(bar->Value, 7);
    EXPECT_EQ(h.Text(o.x, o.y, 8), " item 3 ");
  });
  h.Key(kbCtrlPgDn).Check([&] { EXPECT_EQ(list->Focused, 11); });
  h.Key(kbDown).Check([&] { EXPECT_EQ(list->Focused, 11); });
  // With item 11 on the last row the top item is 7, so a click on row 1 hits item 8.
  h.Click(o.x + 3, o.y + 1).Check([&] { EXPECT_EQ(list->Focused, 8); });
  // One wheel step up moves the focus by three items, from 8 to 5.
  h.Wheel(o.x + 3, o.y + 1, -1).Check([&] { EXPECT_EQ(list->Focused, 5); });
  // The scroll bar's down arrow moves the focus with it.
  h.Click(o.x + 28, o.y + 4).Check([&] { EXPECT_EQ(list->Focused, 6); });
  app.Run();
}

TEST(ListBox, DoubleClickAnnouncesTheItem) {
  THeadless& h = UseHeadless();
  TestApp app;
  struct Picker : TDialog {
    Picker() : TDialog(TRect(0, 0, 40, 12), "Pick") {
      list = new TListBox(TRect(2, 2, 30, 7), 2, nullptr);
      Insert(list);
      list->NewList({"a", "b", "c", "d", "e", "f", "g"});
    }
    void HandleEvent(TEvent& e) override {
      TDialog::HandleEvent(e);
      // The list reports a double click as a broadcast without naming the item, so the index is
      // read from the list's own focus.
      if (e.what == evBroadcast && e.message.command == cmListItemSelected) chosen = list->Focused;
    }
    TListBox* list;
    // No item has this index, so a missing broadcast cannot pass for a choice of item 0.
    int chosen = -1;
  };
  auto* p = new Picker;
  DeskTop->Insert(p);
  // Two columns of five rows, each column 15 wide: "g" is column 1, row 1.
  TPoint o = p->list->MakeGlobal({0, 0});
  // Column 16 / 15 = 1 and row 1 give item 1 * 5 + 1 = 6.
  h.DoubleClick(o.x + 16, o.y + 1);
  app.Run();
  EXPECT_EQ(p->chosen, 6);
}

TEST(Clusters, CheckBoxesAndRadioButtons) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Options");
  auto* checks = new TCheckBoxes(TRect(2, 2, 20, 5), {"~R~ed", "~G~reen", "~B~lue"});
  auto* radio = new TRadioButtons(TRect(22, 2, 38, 5), {"~O~ne", "~T~wo", "T~h~ree"});
  d->Insert(checks);
  d->Insert(radio);
  DeskTop->Insert(d);
  checks->Focus();
  TPoint c = checks->MakeGlobal({0, 0});
  // Check boxes keep one bit for each item, the first in the lowest bit. Space sets bit 0, two
  // Downs and a Space set bit 2, and Alt+G sets bit 1 from wherever the mark is.
  h.Key(kbSpace).Key(kbDown).Key(kbDown).Key(kbSpace).Key(kbAltG).Check([&] {
    EXPECT_EQ(checks->Value, 0b111);
    EXPECT_EQ(h.Text(c.x, c.y, 9), " [X] Red ");
  });
  // Radio buttons keep the index of the choice, not bits. The hot key works although the check
  // boxes have the focus.
  h.Key(kbAltH).Check([&] { EXPECT_EQ(radio->Value, 2); });
  // Up now changes the radio buttons, so Alt+H must have moved the focus to them too.
  h.Key(kbUp).Check([&] { EXPECT_EQ(radio->Value, 1); });
  // A click toggles: Red was set, so bit 0 is cleared and 111 becomes 110.
  h.Click(c.x + 2, c.y).Check([&] { EXPECT_EQ(checks->Value, 0b110); });
  app.Run();
}

TEST(Clusters, ArrowsMoveFromTheChoiceADialogSetItsRadioButtonsTo) {
  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Size");
  auto* radio = new TRadioButtons(TRect(2, 2, 20, 7), {"360", "720", "1.2", "1.44", "2.88"});
  // Written straight into the field before the insert, so the arrows have to start from Value and
  // not from a position remembered elsewhere.
  radio->Value = 3;  // as a dialog shows the current setting
  d->Insert(radio);
  DeskTop->Insert(d);
  radio->Focus();
  h.Key(kbUp).Check(
      [&] { EXPECT_EQ(radio->Value, 2) << "the one above 1.44, not a wrap from the first"; });
  h.Key(kbDown).Key(kbDown).Check([&] { EXPECT_EQ(radio->Value, 4); });
  app.Run();
}

// ---- palette ----

TEST(Palette, AStoredPaletteReplacesOnlyWhenItHasTheSameLength) {
  // Earlier tests may have changed the shared palette, so start from the built-in one.
  ResetPalette();
  std::string original = AppPalette();
  ASSERT_EQ(original.size(), static_cast<size_t>(AppPaletteSize));
  // A string of the wrong length is refused as a whole and leaves the current palette untouched.
  EXPECT_FALSE(SetAppPalette(std::string(10, '\x1f')));
  EXPECT_EQ(AppPalette(), original);
  std::string mine(original.size(), '\x4e');
  EXPECT_TRUE(SetAppPalette(mine));
  EXPECT_EQ(AppPalette(), mine);
  ResetPalette();
  EXPECT_EQ(AppPalette(), original);
}

TEST(Palette, ViewsDrawThroughTheChainAndRedrawAfterAChange) {
  THeadless& h = UseHeadless();
  TestApp* app = nullptr;
  // This cell is bare desktop, drawn with the first palette entry.
  h.Check([&] { EXPECT_EQ(h.Attr(10, 10), static_cast<uint8_t>(AppPalette()[0])); });
  h.Check([&] {
     // Changes one entry in a copy and hands the whole string back, since only a palette of full
     // length is accepted.
     std::string p = AppPalette();
     p[0] = '\x2e';
     SetAppPalette(p);
     app->Redraw();
   })
      .Idle()
      .Check([&] { EXPECT_EQ(h.Attr(10, 10), 0x2e); });
  TestApp a;
  app = &a;
  a.Run();
  // Puts the built-in colours back for the tests that run after this one.
  ResetPalette();
}

TEST(Palette, IndexOutsideThePaletteGivesTheErrorColour) {
  UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 30, 8), "Colours");
  DeskTop->Insert(d);
  // Indexes count from 1, so 0 lies before the first entry and 33 lies past the end of the
  // dialog's own palette. Index 6 below is the valid one for comparison.
  EXPECT_EQ(d->GetColor(uint8_t{0}), ErrorAttr);
  EXPECT_EQ(d->GetColor(uint8_t{33}), ErrorAttr);
  EXPECT_EQ(d->GetColor(uint8_t{6}), static_cast<uint8_t>(AppPalette()[72 - 1 + 5]));
}

}  // namespace

namespace {

using namespace viewtest;

TEST(History, RemembersEntriesAndPutsAChosenOneBack) {
  // The lists outlive a dialog and a test, so entries left by others are removed first.
  HistoryClear();
  HistoryAdd(134, "dir");
  HistoryAdd(134, "cls");
  HistoryAdd(134, "dir");  // moves to the front, no double
  HistoryAdd(134, "");     // empty lines are not kept
  HistoryAdd(7, "other");
  // Newest first, and the entry added under 7 stays out of list 134.
  EXPECT_EQ(HistoryList(134), (std::vector<std::string>{"dir", "cls"}));

  THeadless& h = UseHeadless();
  TestApp app;
  auto* d = new TDialog(TRect(0, 0, 40, 12), "Dos");
  auto* in = new TInputLine(TRect(3, 3, 32, 4), 80);
  d->Insert(in);
  // Ties the input line to list 134: a choice made in the list is written into that line.
  d->Insert(new THistory(TRect(32, 3, 35, 4), in, 134));
  d->Insert(new TButton(TRect(17, 8, 25, 10), "OK", cmOK, bfDefault));
  in->Focus();
  // Down in the input line opens the list, which is why both the typed text and an old entry are
  // on the screen.
  h.Text("ver").Key(kbDown).Check([&] {
    EXPECT_NE(h.Screen().find("ver"), std::string::npos);
    EXPECT_NE(h.Screen().find("cls"), std::string::npos);
  });
  // The list holds ver (just typed), dir, cls: take the third.
  h.Key(kbDown).Key(kbDown).Key(kbEnter).Check([&] { EXPECT_EQ(in->Data, "cls"); });
  h.Key(kbEnter);  // OK records the line again
  EXPECT_EQ(DeskTop->ExecView(d), cmOK);
  // "cls" moves to the front when OK records it, and "ver", recorded when the list was opened,
  // comes next.
  EXPECT_EQ(HistoryList(134), (std::vector<std::string>{"cls", "ver", "dir"}));
  delete d;
}

TEST(Beep, ReachesTheHeadlessScreen) {
  THeadless& h = UseHeadless();
  // Only the difference counts, so beeps from earlier tests do not matter.
  uint32_t before = h.Beeps();
  bios::Beep();
  EXPECT_EQ(h.Beeps(), before + 1);
}

}  // namespace

namespace {

using namespace viewtest;

TEST(InputLine, CursorStaysOnTheFocusedLineThroughRedraws) {
  THeadless& h = UseHeadless();
  TestApp* app = nullptr;
  TInputLine* in = nullptr;
  h.Text("ab").Check([&] {
    // Column 0 is kept for the scroll arrow, so after two characters the cursor is at 1 + 2 = 3.
    // The position is worked out inside the lambda because the line does not exist yet when this
    // is queued.
    TPoint p = in->MakeGlobal({3, 0});
    EXPECT_TRUE(h.CursorVisible());
    EXPECT_EQ(h.CursorPos(), p);
  });
  h.Check([&] { app->Redraw(); }).Idle().Check([&] {
    EXPECT_TRUE(h.CursorVisible());
    EXPECT_EQ(h.CursorPos(), in->MakeGlobal({3, 0}));
  });
  h.Key(kbAltF).Check([&] { EXPECT_FALSE(h.CursorVisible()); });  // not inside a menu
  // The first Esc closes the box and the second leaves the bar; only then does the line get its
  // cursor back.
  h.Key(kbEsc).Key(kbEsc).Idle().Check([&] { EXPECT_TRUE(h.CursorVisible()); });
  TestApp a;
  app = &a;
  auto* w = new TWindow(TRect(5, 5, 40, 12), "Edit", 1);
  in = new TInputLine(TRect(2, 2, 30, 3), 20);
  w->Insert(in);
  a.InsertWindow(w);
  a.Run();
}

}  // namespace
