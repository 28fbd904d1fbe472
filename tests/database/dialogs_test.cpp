// Browse, find, order, the reports, the record dialog, the wait window, the
// broadcasts the window answers, and damaged files, in the whole shell.
#include <fstream>

#include "database/ui/dbdialogs.h"
#include "fileblock/filelayer.h"
#include "platform/dos/paths.h"
#include "services/commands.h"
#include "services/real6.h"
#include "services/startdir.h"
#include "services/strings.h"
#include "shellfixture.h"

using namespace tv;
using bios::KeyWordOf;

namespace {

using DialogsTest = ShellWithDatabases;

std::string Trimmed(const std::string& s) { return StripTrailing(StripLeading(s)); }

std::string ProjectId(DatabaseWindow* w) {
  return Trimmed(w->Db.TextOf(w->Db.Layout.FieldLabelled("Project ID"), w->Db.CurrentRecord));
}

// Projects C "Zulu", A "Mike", B "Alpha" (in that physical order).
void ThreeProjects(THeadless& h) {
  h.Command(cmProjectsDb);
  for (auto [id, name] : {std::pair{"C", "Zulu"}, {"A", "Mike"}, {"B", "Alpha"}})
    h.Key(KeyWordOf('A')).Text(id).Key(kbTab).Text(name).Key(kbF2);
}

TEST_F(DialogsTest, BrowseFindAndOrder) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  ThreeProjects(h);
  // Browse lists the records in the order; Enter goes to the one chosen.
  h.Key(KeyWordOf('b')).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Browse Projects Database")) << Shot(h);
    int zulu = RowWith(h, "Zulu"), mike = RowWith(h, "Mike"), alpha = RowWith(h, "Alpha");
    EXPECT_TRUE(zulu < mike && mike < alpha) << Shot(h);
  });
  h.Key(kbCtrlPgUp).Key(kbDown).Key(kbEnter).Check([&] { EXPECT_EQ(ProjectId(Front()), "A"); });
  // Order by Project Name: the status line names it and the walk follows it.
  h.Key(KeyWordOf('o')).Key(kbDown).Key(kbDown).Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, " Order: Project Name   3 Records ")) << Shot(h);
    EXPECT_EQ(ProjectId(Front()), "A") << "the window stays on its record";
  });
  h.Key(kbCtrlPgUp).Check([&] { EXPECT_EQ(ProjectId(Front()), "B"); });
  h.Key(kbF6).Check([&] { EXPECT_EQ(ProjectId(Front()), "A"); });
  // Find by Project ID (the field before the order's): at or after the value typed.
  h.Key(KeyWordOf('f')).Key(kbShiftTab).Key(kbUp).Key(kbTab).Text("c").Key(kbEnter).Check([&] {
    EXPECT_EQ(ProjectId(Front()), "C");
  });
  h.Key(KeyWordOf('f')).Key(kbShiftTab).Key(kbUp).Key(kbTab).Text("AA").Key(kbEnter).Check([&] {
    EXPECT_EQ(ProjectId(Front()), "B");
  });
  h.Key(KeyWordOf('f')).Key(kbShiftTab).Key(kbUp).Key(kbTab).Text("Z").Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "No key found and no larger keys")) << Shot(h);
  });
  h.Key(kbEnter).Check([&] { EXPECT_EQ(ProjectId(Front()), "B"); });
  app.Run();
}

TEST_F(DialogsTest, ReportsToAFile) {
  struct Case {
    std::uint16_t kind, open;
    std::vector<std::uint16_t> keys;  // choosing the report
    std::vector<std::string> present, absent;
  } cases[] = {
      {dkTimelog,
       cmTimelogDb,
       {KeyWordOf('R'), KeyWordOf('P')},
       {"Timelog Database Detail", "Project Summary",
        "P1                               2         17.00",
        "Total                            3         27.50"},
       {}},
      {dkTimelog,
       cmTimelogDb,
       {KeyWordOf('R'), KeyWordOf('A')},
       {"3 entries", "Activity       coding", "Elapsed Hours  8.00"},
       {}},
      {dkUsers,
       cmUserDb,
       {KeyWordOf('R'), KeyWordOf('U')},
       {"User Database Detail", "jdoe      John Doe", "1 users"},
       {"secret"}},
      {dkUsers,
       cmUserDb,
       {KeyWordOf('R'), KeyWordOf('C')},
       {"User ID        jdoe", "Exit to DOS"},
       {"secret", "\nPassword "}},
  };
  for (const Case& c : cases) {
    const DatabaseKind& kind = *KindOf(c.kind);
    SCOPED_TRACE(kind.Title);
    RemoveDatabase(kind.FileblockName);
    std::filesystem::remove(dir + "/REPORT.TXT");
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(c.open);
    if (c.kind == dkTimelog) {
      for (auto [project, hours] : {std::pair{"P1", "0800a"}, {"P1", "0900a"}, {"P2", "1030a"}})
        h.Key(KeyWordOf('A'))
            .Text("jdoe")
            .Key(kbTab)
            .Text(project)
            .Key(kbTab)
            .Text("coding")
            .Key(kbTab)
            .Key(kbTab)
            .Key(kbTab)
            .Text("01021990")
            .Key(kbTab)
            .Text("1200a")
            .Key(kbTab)
            .Text("01021990")
            .Key(kbTab)
            .Text(hours)
            .Key(kbF2);
    } else {
      h.Key(KeyWordOf('A'))
          .Text("jdoe")
          .Key(kbTab)
          .Text("John Doe")
          .Key(kbTab)
          .Key(kbTab)
          .Text("secret")
          .Key(kbF2);
    }
    for (uint16_t k : c.keys) h.Key(k);
    // The destination: File, then the name.
    h.Check([&] { EXPECT_TRUE(OnScreen(h, "Send to")) << Shot(h); });
    h.Key(kbDown).Key(kbTab).Key(kbCtrlY).Text("REPORT.TXT").Key(kbEnter);
    app.Run();
    const std::string text = Read("REPORT.TXT");
    for (const std::string& p : c.present)
      EXPECT_NE(text.find(p), std::string::npos) << p << "\n" << text;
    for (const std::string& a : c.absent)
      EXPECT_EQ(text.find(a), std::string::npos) << a << "\n" << text;
  }
}

// A report to a file another window holds (an editor showing the last
// report) is refused with the in-use message, and the file stays.
TEST_F(DialogsTest, AReportToAFileInUseIsRefused) {
  class Holder : public TSystemWindow {
   public:
    Holder() : TSystemWindow(TRect(0, 0, 20, 5), "Edit: C:\\REPORT.TXT", wnNoNumber, 0) {}
    bool HasFileOpen(const std::string& path) override {
      return dos::FExpand(path) == "C:\\REPORT.TXT";
    }
  };
  Write("REPORT.TXT", "the last report");
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  ThreeProjects(h);
  h.Check([&] {
    DeskTop->Insert(new Holder);
    Front()->Select();
  });
  h.Key(KeyWordOf('R'))
      .Key(KeyWordOf('A'))
      .Key(kbDown)
      .Key(kbTab)
      .Key(kbCtrlY)
      .Text("report.txt")
      .Key(kbEnter);
  h.Check([&] {
    EXPECT_TRUE(OnScreen(h, "report.txt in use by Edit window")) << Shot(h);
    EXPECT_EQ(Read("REPORT.TXT"), "the last report");
  });
  h.Key(kbEnter);
  app.Run();
}

TEST_F(DialogsTest, ReportsOnTheScreenAndThroughThePrinter) {
  std::vector<std::string> printed;
  SetReportPrinter([&](const std::vector<std::string>& lines) {
    printed = lines;
    return true;
  });
  Start();
  {
    auto& h = UseHeadless();
    ShellApp app;
    ThreeProjects(h);
    h.Key(KeyWordOf('R')).Key(KeyWordOf('A')).Key(kbEnter).Check([&] {
      EXPECT_TRUE(OnScreen(h, "Project Database Detail")) << Shot(h);
      EXPECT_TRUE(OnScreen(h, "Project Name   Zulu")) << Shot(h);
    });
    h.Key(kbEsc).Key(KeyWordOf('R')).Key(KeyWordOf('A')).Key(kbDown).Key(kbDown).Key(kbEnter);
    app.Run();
  }
  SetReportPrinter(nullptr);
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(Trimmed(printed.front()), "Project Database Detail");
  EXPECT_EQ(printed.back(), "3 entries");
}

// Dialog 6: a date and a time, in form-only mode, ended by F2.
TEST_F(DialogsTest, RecordDialogOfTheClock) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  std::uint8_t data[12];
  RealToBytes(DayNumberOf(1, 1, 2026), data);
  RealToBytes(9 * 3600, data + 6);
  std::uint16_t ended = 0;
  h.Check([&] {
    EXPECT_EQ(RecordDialog(7, nullptr, data, 3), nullptr);
    TWindow* dialog = RecordDialog(6, nullptr, data, 3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DataSize(), 12u);
    // The steps below run inside this modal run.
    ended = DeskTop->ExecView(dialog);
    dialog->GetData(data);
    delete dialog;
  });
  h.Check([&] {
    EXPECT_TRUE(OnScreen(h, " 1/01/2026")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, " 9:00:00am")) << Shot(h);
  });
  h.Text("07041990").Key(kbTab).Text("0130p").Key(kbF2);
  h.Check([&] {
    EXPECT_EQ(ended, cmOK);
    EXPECT_EQ(RealFromBytes(data), DayNumberOf(7, 4, 1990));
    EXPECT_EQ(RealFromBytes(data + 6), 13 * 3600 + 30 * 60);
  });
  app.Run();
}

// The window waits for a drive that is not ready: the wait window after
// ten rounds, then the record manager's text with Retry and Cancel.
TEST_F(DialogsTest, WaitingForTheDrive) {
  LockWaitRounds = 15;
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  fb::FaultPlan plan;
  ThreeProjects(h);
  h.Check([&] {
    plan.NotReady = true;
    fb::Faults = &plan;
  });
  h.Key(kbCtrlPgUp).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Waiting for")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "Drive not ready")) << Shot(h);
    EXPECT_TRUE(OnScreen(h, "Retry")) << Shot(h);
  });
  // Retry waits again; the drive comes back meanwhile.
  h.Key(kbEnter).Check([&] {
    EXPECT_TRUE(OnScreen(h, "Drive not ready")) << Shot(h);
    fb::Faults = nullptr;
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_FALSE(OnScreen(h, "Waiting for database")) << Shot(h);
    EXPECT_EQ(ProjectId(Front()), "C");
  });
  // Cancel gives up: the window keeps its record.
  h.Check([&] { fb::Faults = &plan; });
  h.Key(kbCtrlPgDn).Key(kbEsc).Check([&] {
    fb::Faults = nullptr;
    EXPECT_FALSE(OnScreen(h, "Waiting for database")) << Shot(h);
    EXPECT_FALSE(OnScreen(h, "Drive not ready")) << Shot(h);
    EXPECT_EQ(ProjectId(Front()), "C");
  });
  app.Run();
}

// The desktop's questions and notices: the files in use, the calculator's
// export into the focused field, the menu bar rebuilt, the window commands.
TEST_F(DialogsTest, AnswersTheDesktop) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Command(cmProjectsDb).Check([&] {
    for (const char* ext : {"DB3", "IX", "DIA"}) {
      std::string path = dos::JoinPath(StartDir, std::string("TAVPROJ.") + ext);
      EXPECT_EQ(WindowWithFileOpen(path), Front()) << path;
      EXPECT_EQ(WindowWithFileOpen(UpperStr(path)), Front()) << "DOS names have no case";
    }
    EXPECT_EQ(WindowWithFileOpen(dos::JoinPath(StartDir, "TAVGEN.DB3")), nullptr);
    for (std::uint16_t c : {cmCascade, cmTile, cmEraseAll, cmWindowList})
      EXPECT_TRUE(TProgram::CommandEnabled(c)) << c;
  });
  std::string result = "  42.5";
  h.Key(KeyWordOf('A')).Key(kbTab).Check([&] {
    EXPECT_EQ(AskDesktop(cmCalcExport, &result), Front());
    EXPECT_EQ(Front()->Form->Field(1)->Shown(), "42.5") << "cut to the width, no leading blanks";
  });
  h.Key(kbEsc).Key(KeyWordOf('n')).Check([&] {
    EXPECT_EQ(AskDesktop(cmCalcExport, &result), Front()) << "answered in view mode too";
    EXPECT_EQ(Front()->Form->Field(1)->Shown(), "");
    Message(Application, evCommand, cmRebuildMenu, nullptr);
    EXPECT_TRUE(OnScreen(h, "Edit-data")) << Shot(h);
  });
  // G and R open the Edit-data menu at Goto Record and Reports.
  h.Key(KeyWordOf('g')).Check([&] { EXPECT_TRUE(OnScreen(h, "Prev Record")) << Shot(h); });
  h.Key(kbEsc).Key(kbEsc).Key(kbEsc).Key(KeyWordOf('r')).Check([&] {
    EXPECT_TRUE(OnScreen(h, "All Entries Detail")) << Shot(h);
  });
  h.Key(kbEsc).Key(kbEsc).Key(kbEsc);
  app.Run();
}

// The category of the Generic database: Lookup Data (F3) picks it from the
// table, and a code not in the table is refused.
TEST_F(DialogsTest, CategoryLookup) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  const int category = LayoutOf(*KindOf(dkGeneric)->Form).FieldLabelled("Category");
  h.Command(cmGenericDb).Key(KeyWordOf('A')).Check([&] { Front()->Form->FocusField(category); });
  h.Text("NOPE").Key(kbTab).Check([&] { EXPECT_TRUE(OnScreen(h, "Invalid entry")) << Shot(h); });
  h.Key(kbEnter).Key(kbF3).Check([&] { EXPECT_TRUE(OnScreen(h, "Word Processing")) << Shot(h); });
  h.Key(kbCtrlPgDn).Key(kbEnter).Check([&] {
    EXPECT_EQ(Front()->Form->Field(category)->Shown(), "WORDPROC");
    EXPECT_TRUE(OnScreen(h, "WORDPROC  Word Processing")) << Shot(h);
  });
  h.Key(kbTab).Check([&] { EXPECT_NE(Front()->Form->FocusedField(), category); });
  app.Run();
}

// Damaged files opened from the menu give the record manager's error box;
// nothing opens and nothing crashes.
TEST_F(DialogsTest, DamagedFilesAreReported) {
  struct Case {
    const char* what;
    std::function<void(const std::string& dir)> damage;
    const char* box;
  } cases[] = {
      {"data file cut short",
       [](const std::string& d) { std::filesystem::resize_file(d + "/TAVPROJ.DB3", 10); },
       "File read error"},
      {"left in use",
       [](const std::string& d) {
         std::string b = ReadBytes(d + "/TAVPROJ.DB3");
         b[20] = 1;
         WriteBytes(d + "/TAVPROJ.DB3", b);
       },
       "Index file probably corrupt"},
      {"index header page size",
       [](const std::string& d) {
         std::string b = ReadBytes(d + "/TAVPROJ.IX");
         b[12] = 0x7F;
         WriteBytes(d + "/TAVPROJ.IX", b);
       },
       "KeyLen or PageSize"},
      {"index missing", [](const std::string& d) { std::filesystem::remove(d + "/TAVPROJ.IX"); },
       "Index file probably corrupt"},
      {"another form",
       [](const std::string& d) {
         std::string b = ReadBytes(d + "/TAVPROJ.DB3");
         b[12] = 100;
         WriteBytes(d + "/TAVPROJ.DB3", b);
       },
       "Database Upgrade"},
      {"a journal that cannot be replayed",
       [](const std::string& d) { WriteBytes(d + "/TAVPROJ.DIA", "\x01\x88\x13"); },
       "Attempt to repair Fileblock failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveDatabase("TAVPROJ");
    Start();
    {
      auto& h = UseHeadless();
      ShellApp app;
      ThreeProjects(h);
      h.Key(kbEsc);
      app.Run();
    }
    c.damage(dir);
    Start();
    auto& h = UseHeadless();
    ShellApp app;
    h.Command(cmProjectsDb).Check([&] { EXPECT_TRUE(OnScreen(h, c.box)) << Shot(h); });
    h.Key(kbEnter).Check([&] { EXPECT_TRUE(Windows().empty()); });
    app.Run();
  }
}

// The Menu list has no menu item: Ctrl+F10 opens it.
TEST_F(DialogsTest, MenuListByItsKey) {
  Start();
  auto& h = UseHeadless();
  ShellApp app;
  h.Key(kbCtrlF10).Check([&] {
    ASSERT_NE(Front(), nullptr);
    EXPECT_EQ(Front()->Title, "Menu List");
  });
  app.Run();
}

}  // namespace
