// Every field type typed into a form, saved, and shown again; the texts a
// type refuses; the stored forms read back from the record.
#include "platform/base/littleendian.h"
#include "services/commands.h"
#include "services/real6.h"
#include "services/strings.h"
#include "shellfixture.h"
#include "typesform.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

using FieldTypesTest = ShellWithDatabases;

DatabaseWindow* OpenTypes() {
  DatabaseWindow* w = NewDatabaseWindow(TypesKind);
  if (!w->OpenDatabase(StartDir)) {
    delete w;
    return nullptr;
  }
  return static_cast<DatabaseWindow*>(Application->InsertWindow(w));
}

// Keys that go into a field: text typed, or one key.
struct Typing {
  std::string text;
  std::vector<uint16_t> keys;
};

TEST_F(FieldTypesTest, EveryTypeEnteredAndShown) {
  struct Case {
    const char* label;
    Typing typed;
    const char* shown;  // the field's text after saving
  } cases[] = {
      {"Text", {"Hello", {}}, "Hello     "},
      {"Small", {"42", {}}, " 42"},
      {"TrueFalse", {"t", {}}, "T"},
      {"Character", {"x", {}}, "x"},
      {"Buttons", {"", {kbDown}}, "1"},  // the second button
      {"Date", {"12251999", {}}, "12/25/1999"},
      {"Counter", {"41", {}}, "000041"},
      {"Hex", {"1f", {}}, "1F"},
      {"Integer", {"-3", {}}, "    -3"},
      {"Long", {"-123456789", {}}, " -123456789"},
      {"OnOff", {"on", {}}, "On "},
      {"Person", {"Mary Ann Jones, Jr.", {}}, "Mary Ann Jones, Jr. "},
      {"Phone", {"2125551212", {}}, "(212) 555-1212"},
      {"Real", {"3.14159", {}}, "      3.14"},
      {"Id", {"123456789", {}}, "123-45-6789"},
      {"Time", {"1230p", {}}, "12:30:00pm"},
      {"Word", {"65535", {}}, "65535"},
      {"YesNo", {"y", {}}, "Y"},
      {"Boxes", {"", {kbSpace, kbDown, kbDown, kbSpace}}, "5"},  // A and C
      {"Memo",
       {"two\rlines", {}},
       "                                        "},  // no text of its own
  };
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  DatabaseWindow* w = nullptr;
  h.Check([&] {
    w = OpenTypes();
    ASSERT_NE(w, nullptr);
  });
  h.Key(KeyWordOf('A'));
  for (const Case& c : cases) {
    h.Check([&, label = c.label] { w->Form->FocusField(w->Db.Layout.FieldLabelled(label)); });
    h.Text(c.typed.text);
    for (uint16_t k : c.typed.keys) h.Key(k);
  }
  h.Key(kbF2).Check([&] {
    ASSERT_EQ(w->Mode, DatabaseWindow::mdView) << Shot(h);
    ASSERT_TRUE(w->Db.GoTo(w->Db.RecNo));
    for (const Case& c : cases) {
      const int f = w->Db.Layout.FieldLabelled(c.label);
      EXPECT_EQ(w->Db.TextOf(f, w->Db.CurrentRecord), c.shown) << c.label;
      if (std::string(c.label) != "Buttons" && std::string(c.label) != "Boxes" &&
          std::string(c.label) != "Memo") {
        EXPECT_EQ(w->Form->Field(f)->Shown(), StripTrailing(c.shown)) << c.label;
      }
    }
    // The stored forms.
    auto at = [&](const char* label) {
      return w->Db.Layout.ValueIn(w->Db.CurrentRecord, w->Db.Layout.FieldLabelled(label));
    };
    EXPECT_EQ(at("TrueFalse")[0], 1);
    EXPECT_EQ(at("Hex")[0], 0x1F);
    EXPECT_EQ(base::GetWord(at("Integer")), 0xFFFD);
    EXPECT_EQ(base::GetLongInt(at("Long")), -123456789);
    EXPECT_EQ(at("OnOff")[0], 1);
    EXPECT_EQ(base::GetWord(at("Word")), 65535);
    EXPECT_EQ(at("YesNo")[0], 1);
    EXPECT_EQ(base::GetWord(at("Buttons")), 1);
    EXPECT_EQ(base::GetWord(at("Boxes")), 5);
    EXPECT_EQ(RealFromBytes(at("Time")), 12 * 3600 + 30 * 60);
    EXPECT_EQ(RealFromBytes(at("Date")), DayNumberOf(12, 25, 1999));
    EXPECT_EQ(RealFromBytes(at("Real")), RoundToReal(3.14));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at("Phone")), 15), "\x0E(212) 555-1212");
    // The memo: its length word and the text the editor holds.
    const std::string memo = w->Form->Field(w->Db.Layout.FieldLabelled("Memo"))->Shown();
    EXPECT_EQ(memo, "two\r\nlines");
    EXPECT_EQ(base::GetWord(at("Memo")), memo.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at("Memo")) + 2, memo.size()), memo);
  });
  app.Run();
}

// What a field refuses: out of range or not a date or time ("Invalid
// entry" when the field is left), or letters the type is not typed with
// (dropped as they are typed).
TEST_F(FieldTypesTest, BadEntriesAreRefused) {
  struct Case {
    const char* label;
    const char* typed;
    bool refused;      // "Invalid entry" on leaving
    const char* kept;  // the field's text afterwards
  } cases[] = {
      {"Small", "300", true, "300"},
      {"Integer", "40000", true, "40000"},
      {"Long", "2147483648", true, "2147483648"},
      {"Word", "70000", true, "70000"},
      {"Date", "02301992", true, "02/30/1992"},  // there is no 30 February
      {"Time", "2561", true, "25:61:  am"},
      {"Real", "123456789", true, "123456789"},  // does not fit 10 with 2 decimals
      {"Hex", "G7", false, "07"},                // the G is not typed
      {"TrueFalse", "X", false, "F"},
      {"Integer", "a-b", true, "-"},  // only the minus is typed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.typed);
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    DatabaseWindow* w = nullptr;
    h.Check([&] { w = OpenTypes(); });
    h.Key(KeyWordOf('A')).Check([&] { w->Form->FocusField(w->Db.Layout.FieldLabelled(c.label)); });
    h.Text(c.typed).Key(kbTab).Check(
        [&] { EXPECT_EQ(OnScreen(h, "Invalid entry"), c.refused) << Shot(h); });
    if (c.refused) h.Key(kbEnter);
    h.Check([&] {
      const int f = w->Db.Layout.FieldLabelled(c.label);
      EXPECT_EQ(w->Form->FocusedField() == f, c.refused) << "the focus stays on a refused field";
      EXPECT_EQ(w->Form->Field(f)->Shown(), c.kept);
    });
    app.Run();
  }
}

// A key a masked field does not take, typed over its whole value (as the
// field is when the focus comes to it), leaves the value as it was.
TEST_F(FieldTypesTest, ARefusedKeyOverAWholeValueKeepsIt) {
  struct Case {
    const char* label;
    const char* typed;  // first, then the field is left and focused again
    const char* shown;
  } cases[] = {
      {"Date", "12251999", "12/25/1999"},
      {"Time", "1230p", "12:30:  pm"},
      {"Phone", "2125551212", "(212) 555-1212"},
  };
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  DatabaseWindow* w = nullptr;
  h.Check([&] { w = OpenTypes(); });
  h.Key(KeyWordOf('A'));
  for (const Case& c : cases) {
    auto focus = [&, label = c.label] { w->Form->FocusField(w->Db.Layout.FieldLabelled(label)); };
    h.Check(focus).Text(c.typed);
    h.Check([&] { w->Form->FocusField(w->Db.Layout.FieldLabelled("Text")); });
    h.Check(focus).Text("E").Check([&, c] {
      EXPECT_EQ(w->Form->Field(w->Db.Layout.FieldLabelled(c.label))->Shown(), c.shown) << c.label;
    });
  }
  app.Run();
}

}  // namespace
