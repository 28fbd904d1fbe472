// The memo field's data record, its place in a dialog, and the stream forms
// of the editor family.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "editor/memo.h"
#include "platform/dos/arena.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"

namespace {

// The same bufSize goes to the constructor and to MemoRecord, so the record is as long as the memo
// expects. The record is a temporary and is gone once the SetData statement ends.
std::unique_ptr<TTextMemo> MemoWith(const std::string& text, uint32_t bufSize) {
  auto m = std::make_unique<TTextMemo>(tv::TRect(0, 0, 20, 4), nullptr, nullptr, nullptr, bufSize);
  m->SetData(MemoRecord(text, bufSize).data());
  return m;
}

TEST(Memo, DataRecord) {
  // A memo of 100 bytes holding three letters: 3, 0, the letters, 97 zeros.
  auto m = MemoWith("abc", 100);
  // Two bytes of length and then the whole 100-byte buffer, however short the text is.
  ASSERT_EQ(m->DataSize(), 102u);
  // The 0xEE filling shows up in the comparison if GetData leaves a byte unwritten, for example in
  // the zeros after the text.
  std::vector<uint8_t> rec(102, 0xEE);
  m->GetData(rec.data());
  std::vector<uint8_t> want(102, 0);
  want[0] = 3;
  want[2] = 'a', want[3] = 'b', want[4] = 'c';
  EXPECT_EQ(rec, want);
  EXPECT_EQ(rec, MemoRecord("abc", 100));
  // The record is the same wherever the cursor stands.
  tv::TEvent key;
  key.what = tv::evKeyDown;
  key.keyDown.keyCode = tv::kbRight;
  m->HandleEvent(key);
  std::vector<uint8_t> again(102);
  m->GetData(again.data());
  EXPECT_EQ(again, want);

  struct Case {
    const char* why;
    uint16_t storedLength;
    // A buffer of 20 holds at most 19 characters, so 19 passes whole while 20 and 0xFFFF both come
    // out as 19.
    std::size_t expected;
  } cases[] = {
      {"fits", 10, 10},
      {"the longest text the buffer holds", 19, 19},
      {"longer than the buffer: cut", 20, 19},
      {"past the record: cut", 0xFFFF, 19},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> r(22, 'x');
    // The length is stored low byte first: 20 becomes 0x14, 0x00.
    r[0] = static_cast<uint8_t>(c.storedLength & 0xFF);
    r[1] = static_cast<uint8_t>(c.storedLength >> 8);
    auto memo = std::make_unique<TTextMemo>(tv::TRect(0, 0, 20, 4), nullptr, nullptr, nullptr, 20);
    memo->SetData(r.data());
    EXPECT_EQ(memo->Text().size(), c.expected) << c.why;
    // MemoRecordText reads the record without a memo and must cut at the same place as SetData.
    EXPECT_EQ(MemoRecordText(r.data(), r.size(), 20).size(), c.expected) << c.why;
  }
  // A memo's buffer keeps to the 16-bit record.
  TTextMemo wide(tv::TRect(0, 0, 20, 4), nullptr, nullptr, nullptr, 1u << 20);
  EXPECT_EQ(wide.BufSize, MaxMemoBuffer);
}

TEST(Memo, TabGoesToTheDialogAndTheExportIsCutToTheField) {
  tv::TDialog d(tv::TRect(0, 0, 40, 10), "Form");
  auto* memo = new TTextMemo(tv::TRect(2, 2, 30, 5), nullptr, nullptr, nullptr, 10);
  auto* line = new tv::TInputLine(tv::TRect(2, 6, 30, 7), 20);
  d.Insert(memo);
  d.Insert(line);
  // The memo has to be current before the Tab, or the move to the input line would prove nothing.
  memo->Select();
  tv::TEvent tab;
  tab.what = tv::evKeyDown;
  tab.keyDown.keyCode = tv::kbTab;
  d.HandleEvent(tab);
  EXPECT_EQ(d.Current, line);
  EXPECT_EQ(memo->Text(), "");

  // Thirteen digits for a buffer of 10: the first nine go in and the rest is dropped.
  std::string result = "1234567890123";
  tv::TEvent exported = tv::CommandEvent(cmCalcExport, &result);
  memo->HandleEvent(exported);
  EXPECT_EQ(memo->Text(), "123456789");
  // The memo clears the event although the text was cut, which marks the export as taken.
  EXPECT_EQ(exported.what, tv::evNothing);
}

TEST(EditorStreams, RoundTrip) {
  // The stream finds the code that rebuilds an object by its registered type, so this comes before
  // the first Put or Get.
  RegisterEditorStreams();
  tv::TGroup owner(tv::TRect(0, 0, 40, 12));
  auto* h = new tv::TScrollBar(tv::TRect(18, 11, 38, 12));
  auto* v = new tv::TScrollBar(tv::TRect(39, 1, 40, 11));
  auto* ind = new TLineIndicator(tv::TRect(2, 11, 16, 12), TLineIndicator::WindowStyle);
  owner.Insert(h);
  owner.Insert(v);
  owner.Insert(ind);
  auto* memo = new TTextMemo(tv::TRect(1, 1, 39, 11), h, v, ind, 300);
  owner.Insert(memo);
  memo->SetData(MemoRecord("first\r\nsecond", 300).data());
  memo->HelpCtx = 1017;

  tv::TMemoryStream s;
  s.Put(ind);
  s.Put(memo);
  TTextEditor plain(tv::TRect(0, 0, 10, 3), nullptr, nullptr, nullptr, 50);
  s.Put(&plain);
  ASSERT_TRUE(s.Ok());

  // Objects come back in the order they were put: indicator, memo, plain editor.
  s.Seek(0);
  std::unique_ptr<tv::TStreamable> indicator(s.Get());
  auto* i2 = dynamic_cast<TLineIndicator*>(indicator.get());
  ASSERT_NE(i2, nullptr);
  EXPECT_EQ(i2->Style, TLineIndicator::WindowStyle);
  EXPECT_EQ(i2->GetBounds().a.x, 2);

  std::unique_ptr<tv::TStreamable> loaded(s.Get());
  auto* m2 = dynamic_cast<TTextMemo*>(loaded.get());
  ASSERT_NE(m2, nullptr);
  EXPECT_EQ(m2->Text(), "first\r\nsecond");
  EXPECT_EQ(m2->BufSize, 300u);
  EXPECT_EQ(m2->HelpCtx, 1017);
  EXPECT_EQ(m2->Limit.y, 2);

  std::unique_ptr<tv::TStreamable> third(s.Get());
  auto* e3 = dynamic_cast<TTextEditor*>(third.get());
  ASSERT_NE(e3, nullptr);
  EXPECT_EQ(e3->BufSize, 50u);
  EXPECT_EQ(e3->Text(), "");
  EXPECT_TRUE(s.Ok());

  // In a group of the same siblings the references find them again.
  tv::TGroup copy(tv::TRect(0, 0, 40, 12));
  // The new siblings go in in the order of the first group: horizontal bar, vertical bar,
  // indicator, memo.
  auto* h2 = new tv::TScrollBar(tv::TRect(18, 11, 38, 12));
  auto* v2 = new tv::TScrollBar(tv::TRect(39, 1, 40, 11));
  copy.Insert(h2);
  copy.Insert(v2);
  // release() hands the object to the group, so the unique_ptr does not delete it as well; i2 and
  // m2 still point to the live views.
  copy.Insert(static_cast<TLineIndicator*>(indicator.release()));
  copy.Insert(static_cast<TTextMemo*>(loaded.release()));
  // Peers can be looked up only once the memo and its siblings share an owner, so this follows the
  // last Insert.
  m2->ResolvePeers();
  EXPECT_EQ(m2->HScrollBar, h2);
  EXPECT_EQ(m2->VScrollBar, v2);
  EXPECT_EQ(m2->Indicator, i2);
}

// A memo whose buffer cannot be had reads past its text, stays invalid, and
// leaves the stream in step; a damaged stream gives nothing.
TEST(EditorStreams, UnallocatedBufferAndDamage) {
  RegisterEditorStreams();
  tv::TMemoryStream s;
  {
    auto memo = MemoWith("some memo text", 200);
    s.Put(memo.get());
    // A marker right behind the memo: reading it back after the load proves that exactly the
    // memo's bytes were consumed.
    s.WriteWord(0xBEEF);
  }
  dos::Arena& arena = dos::Arena::Instance();
  const std::size_t reserve = arena.SafetyReserve();
  // With the reserve as large as the whole arena, no request for a buffer can be met.
  arena.SetSafetyReserve(arena.Capacity());
  int outOfMemory = 0;
  TEditorDialog old = EditorDialog;
  EditorDialog = [&](int code, void*) -> uint16_t {
    outOfMemory += code == edOutOfMemory;
    return tv::cmOK;
  };
  s.Seek(0);
  std::unique_ptr<tv::TStreamable> loaded(s.Get());
  // The reserve and the dialog are put back before the first ASSERT, which would leave the test at
  // once; the lambda also refers to the local outOfMemory.
  arena.SetSafetyReserve(reserve);
  EditorDialog = old;
  auto* m = dynamic_cast<TTextMemo*>(loaded.get());
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->Valid(tv::cmValid));
  // Valid ran with the old dialog back in place, so the one message counted came from the load.
  EXPECT_EQ(outOfMemory, 1);
  EXPECT_EQ(s.ReadWord(), 0xBEEF);

  // Cut short anywhere: no object, an error on the stream.
  const std::vector<uint8_t> whole = s.Bytes();
  // The last two bytes are the marker, so a cut at size - 2 would still hold a whole memo; the
  // loop stops short of that.
  for (std::size_t n = 2; n + 2 < whole.size(); n += 3) {
    tv::TMemoryStream cut(
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
    std::unique_ptr<tv::TStreamable> none(cut.Get());
    EXPECT_EQ(none, nullptr) << n;
    EXPECT_FALSE(cut.Ok()) << n;
  }
}

}  // namespace
