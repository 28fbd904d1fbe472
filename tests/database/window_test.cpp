// The database window in the whole shell on the headless screen.
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/strings.h"
#include "shellfixture.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

using DatabaseWindowTest = ShellWithDatabases;

TEST_F(DatabaseWindowTest, FileMenuOpensEachDatabaseOnce) {
  struct Case {
    std::uint16_t command;
    const char* title;
    const char* file;
  } cases[] = {
      {cmGenericDb, "Generic Database", "TAVGEN"},  {cmProjectsDb, "Projects Database", "TAVPROJ"},
      {cmTimelogDb, "Timelog Database", "TAVTLOG"}, {cmUserDb, "User Database", "TAVUSERS"},
      {cmMenuListDb, "Menu List", "TAVMLIST"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Start();
    {
      auto& h = UseHeadless();
      ShellApp app;
      h.Command(c.command).Command(c.command).Check([&] {
        ASSERT_EQ(Windows().size(), 1u) << Shot(h);
        EXPECT_EQ(Front()->Title, c.title);
        EXPECT_TRUE(OnScreen(h, " Order: Sequential   0 Records ")) << Shot(h);
        EXPECT_TRUE(OnScreen(h, "Edit-data")) << Shot(h);
      });
      app.Run();
    }
    EXPECT_TRUE(Exists(std::string(c.file) + ".DB3"));
    EXPECT_EQ(Tavdb(std::string("check ") + c.file).substr(0, 4), "ok: ");
  }
}

// A form's layout is fixed: opened on a large terminal and then shrunk back,
// the window keeps its size (its labels) and moves inside the desktop.
TEST_F(DatabaseWindowTest, ShrinkingTheTerminalMovesTheFormButKeepsItsSize) {
  Start();
  auto& h = UseHeadless(43, 132);
  ShellApp app;
  TPoint opened{};
  h.Command(cmGenericDb).Idle().Check([&] {
    ASSERT_EQ(Windows().size(), 1u) << Shot(h);
    opened = Front()->Size;
  });
  h.Resize(25, 80).Idle().Check([&] {
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Front()->Size, opened);
    TRect inside = DeskTop->GetExtent();
    EXPECT_TRUE(inside.Contains(Front()->Origin) &&
                Front()->Origin.x + Front()->Size.x <= inside.b.x &&
                Front()->Origin.y + Front()->Size.y <= inside.b.y)
        << Shot(h);
    EXPECT_TRUE(OnScreen(h, " Order: Sequential   0 Records ")) << Shot(h);
  });
  app.Run();
}

}  // namespace

namespace {

// A record as typed: the texts of the selectable fields in Tab order ("" is
// just Tab), and what some fields show afterwards.
struct KindCase {
  std::uint16_t command;
  std::uint16_t kind;
  std::vector<std::string> first, second;                  // typed
  std::string key;                                         // label of the field told apart
  std::string firstShown, secondShown;                     // its text in the two records
  std::vector<std::pair<std::string, std::string>> shown;  // of the first record
};

const std::vector<KindCase>& KindCases() {
  static const std::vector<KindCase> cases = {
      {cmGenericDb,
       dkGeneric,
       {"", "WordStar", "7.0", "MicroPro", "wordproc", "495", "03151988", "4", "y", "WS-1234", "",
        "C:\\WS", "editor word", "classic"},
       {"", "Lotus 1-2-3", "2.01", "Lotus", "SPRDSHET", "", "", "", "", "", "", "", "", ""},
       "Program",
       "WordStar",
       "Lotus 1-2-3",
       // The counter goes on from the last one left (000002), not from a gap.
       {{"Entry No.", "000003"},
        {"Category", "wordproc"},
        {"Price", "    495.00"},
        {"Purchased", " 3/15/1988"},
        {"Disks", "  4"},
        {"Registered", "Y"}}},
      {cmProjectsDb,
       dkProjects,
       {"P1", "Apollo", "NASA", "Gene Kranz", "2815551212", "t", "", "07201969", "1000.5", "200",
        "-3", "12"},
       {"P2", "Gemini"},
       "Project ID",
       "P1",
       "P2",
       {{"Telephone", "(281) 555-1212"},
        {"Billable", "T"},
        {"Due Date", " 7/20/1969"},
        {"Budget", "     1000.50"},
        {"Hours Planned", "        200"},
        {"Priority", "    -3"},
        {"Team Size", "   12"}}},
      {cmTimelogDb,
       dkTimelog,
       {"jdoe", "P1", "coding", "vi", "first day", "01021990", "0900a", "01021990", "0530p"},
       {"ann", "P2", "testing"},
       "User ID",
       "jdoe",
       "ann",
       {{"Start Time", " 9:00:00am"}, {"End Time", " 5:30:00pm"}, {"Elapsed Hours", "    8.50"}}},
      {cmUserDb,
       dkUsers,
       {"jdoe", "John Doe", "123456789", "secret", "Sales"},
       {"ann", "Ann Lee", "", "", "Support"},
       "User ID",
       "jdoe",
       "ann",
       {{"Name", "John Doe"}, {"Employee No.", "123-45-6789"}, {"Department", "Sales"}}},
      {cmMenuListDb,
       dkMenuList,
       {"WS.EXE", "WordStar", "w", "ws", "C:\\WS", "Write letters", "1f", "on", "WORDPROC"},
       {"123.EXE", "Lotus", "", "123"},
       "Program File",
       "WS.EXE",
       "123.EXE",
       {{"Hot Key", "w"}, {"Color", "1F"}, {"Swap", "On "}, {"Category", "WORDPROC"}}},
  };
  return cases;
}

// Where a field of a kind's window is on the 80 x 25 screen (the window is
// centred on the desktop, the form one cell inside the frame).
TPoint FieldPoint(const DatabaseKind& kind, const std::string& label) {
  const FormDesign& form = *kind.Form;
  const int height = form.Rows + 2, top = (23 - height) / 2 + 1,
            left = (80 - (form.Columns + 2)) / 2;
  for (const FormField& f : form.Fields)
    if (PlainLabel(f.Label) == label) return {left + 1 + f.X + 1, top + 1 + f.Y};
  ADD_FAILURE() << "no field " << label;
  return {0, 0};
}

void TypeRecord(tv::THeadless& h, const std::vector<std::string>& texts) {
  for (const std::string& t : texts) h.Text(t).Key(kbTab);
}

// Add two records, walk them, edit one, delete the other: in each kind, on
// the screen and in the files.
TEST_F(DatabaseWindowTest, AddEditDeleteAndMoveInEachKind) {
  for (const KindCase& c : KindCases()) {
    const DatabaseKind& kind = *KindOf(c.kind);
    SCOPED_TRACE(kind.Title);
    RemoveDatabase(kind.FileblockName);
    Start();
    {
      auto& h = UseHeadless();
      ShellApp app;
      h.Command(c.command).Key(KeyWordOf('A'));
      TypeRecord(h, c.first);
      h.Key(kbF2).Check([&] {
        ASSERT_NE(Front(), nullptr);
        EXPECT_EQ(Front()->Mode, DatabaseWindow::mdView) << Shot(h);
        EXPECT_TRUE(OnScreen(h, " Order: Sequential   1 Records ")) << Shot(h);
      });
      h.Key(KeyWordOf('a'));  // the lower-case letter does the same
      TypeRecord(h, c.second);
      h.Key(kbF2).Check([&] { EXPECT_TRUE(OnScreen(h, "   2 Records ")) << Shot(h); });
      auto shows = [&](const std::string& text) {
        return [&, text] {
          EXPECT_EQ(StripTrailing(Front()->Db.TextOf(Front()->Db.Layout.FieldLabelled(c.key),
                                                     Front()->Db.CurrentRecord)),
                    text)
              << Shot(h);
        };
      };
      h.Key(kbCtrlPgUp).Check(shows(c.firstShown));
      h.Key(kbF6).Check(shows(c.secondShown));
      h.Key(kbF6).Check([&] { EXPECT_EQ(h.Beeps(), 1u); });  // no next record
      h.Key(kbF5).Check(shows(c.firstShown));
      h.Key(kbCtrlPgDn).Check(shows(c.secondShown));
      // Edit the second record's distinguishing field, then delete the first.
      const TPoint key = FieldPoint(kind, c.key);
      h.Key(KeyWordOf('E'))
          .Click(key.x, key.y)
          .Key(kbCtrlY)
          .Text(c.secondShown + "X")
          .Key(kbF2)
          .Check(shows(c.secondShown + "X"));
      h.Key(kbCtrlPgUp).Key(KeyWordOf('D')).Key(KeyWordOf('y')).Check([&] {
        EXPECT_TRUE(OnScreen(h, "   1 Records ")) << Shot(h);
      });
      h.Check(shows(c.secondShown + "X"));
      app.Run();
    }
    EXPECT_EQ(Tavdb(std::string("check ") + kind.FileblockName).substr(0, 4), "ok: ");
    // A new add of the first record, read back through the engine.
    Start();
    {
      auto& h = UseHeadless();
      ShellApp app;
      h.Command(c.command).Key(KeyWordOf('A'));
      TypeRecord(h, c.first);
      h.Key(kbF2).Key(kbCtrlPgUp).Check([&] {
        DatabaseWindow* w = Front();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Db.RecordCount(), 2);
        w->Db.ChooseOrder(w->Db.Layout.FieldLabelled(c.key));
        ASSERT_TRUE(w->Db.First());
        if (StripTrailing(w->Db.TextOf(w->Db.Layout.FieldLabelled(c.key), w->Db.CurrentRecord)) !=
            c.firstShown) {
          ASSERT_TRUE(w->Db.Next());
        }
        for (const auto& [label, text] : c.shown) {
          const int f = w->Db.Layout.FieldLabelled(label);
          EXPECT_EQ(w->Db.TextOf(f, w->Db.CurrentRecord),
                    PadRight(text, w->Db.Layout.Fields[static_cast<std::size_t>(f)].Width))
              << label;
        }
      });
      app.Run();
    }
    EXPECT_EQ(Tavdb(std::string("check ") + kind.FileblockName).substr(0, 4), "ok: ");
  }
}

}  // namespace
