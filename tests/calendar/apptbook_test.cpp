// The appointment book in the whole shell on the headless screen: one page
// (record) of TAVAPPT a day, checked with tavdb; the day looked up is the
// grid's; a day left empty keeps no page; a failed lookup adds nothing.
#include <filesystem>

#include "calendarshell.h"
#include "database/ui/dbwindow.h"

using namespace tv;

namespace {

class ApptBookTest : public CalendarShell {
 protected:
  // The front database window: the book while it runs.
  static DatabaseWindow* Book() {
    for (TWindow* w : WindowCensus())
      if (auto* d = dynamic_cast<DatabaseWindow*>(w)) return d;
    return nullptr;
  }
  // tavdb's line for the Date index's entry of a day: the day number plus
  // 1000000 right-aligned in ten (python gives the day number), a tab, the
  // record number.
  static std::string DayKey(int year, int month, int day) {
    const std::string number = RunTool("python3 -c 'import datetime; print(datetime.date(" +
                                       std::to_string(year) + "," + std::to_string(month) + "," +
                                       std::to_string(day) + ").toordinal() - 722814 + 1000000)'");
    std::string key = number.substr(0, number.find('\n'));
    std::string shown;
    for (std::size_t i = key.size(); i < 10; ++i) shown += "\\x20";
    return shown + key + "\t";
  }
  // The Date index as tavdb lists it, one entry a line.
  std::vector<std::string> DateIndex() const {
    std::vector<std::string> lines;
    std::string out = Tavdb("keys TAVAPPT 1");
    for (std::size_t at = 0; at < out.size();) {
      std::size_t end = out.find('\n', at);
      lines.push_back(out.substr(at, end - at));
      at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
  }
  static bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
  }
};

TEST_F(ApptBookTest, OnePagePerDay) {
  Start();
  auto& h = Screen(2026, 3, 17);
  ShellApp app;
  h.Key(kbAltL).Key(kbEnter).Check([&] {
    DatabaseWindow* b = Book();
    ASSERT_NE(b, nullptr) << Shot(h);
    EXPECT_TRUE(b->GetState(sfModal));
    EXPECT_EQ(b->Title, "Appointment Book (Edit Mode)");
    EXPECT_NE(RowWith(h, " 3/17/2026"), -1) << Shot(h);
    EXPECT_NE(h.Row(24).find("Appointment book stores information for one day"), std::string::npos)
        << Shot(h);
    EXPECT_EQ(b->Db.RecordCount(), 1) << "the page is there at once";
  });
  h.Text("Dentist").Key(kbF2).Check([&] {
    EXPECT_EQ(Book(), nullptr) << "F2 saves and closes the book" << Shot(h);
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_EQ(Calendar()->Grid->Date, GridDay({2026, 3, 17}));
    std::vector<std::string> index = DateIndex();
    ASSERT_EQ(index.size(), 1u) << Tavdb("keys TAVAPPT 1");
    EXPECT_TRUE(StartsWith(index[0], DayKey(2026, 3, 17))) << index[0];
  });
  // The second time the page is found, not made again.
  h.Key(kbEnter).Check([&] {
    ASSERT_NE(Book(), nullptr);
    EXPECT_NE(RowWith(h, "Dentist"), -1) << Shot(h);
  });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(Book(), nullptr);
    EXPECT_EQ(DateIndex().size(), 1u) << Tavdb("keys TAVAPPT 1");
    EXPECT_EQ(Tavdb("check TAVAPPT").substr(0, 4), "ok: ");
  });
  app.Run();
}

// The grid's day, not today, is looked up: by Enter, by the button, by a
// double click; an empty day keeps no page, a page emptied by the user goes.
TEST_F(ApptBookTest, TheSelectedDayAndNoEmptyPages) {
  Start();
  auto& h = Screen(2026, 3, 17);
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  const TPoint twentyFifth = GridPoint(13, 7);  // Wednesday 25 March 2026
  h.Key(kbRight).Key(kbRight).Key(kbRight).Command(cmApptBook).Check([&] {
    ASSERT_NE(Book(), nullptr) << Shot(h);
    EXPECT_NE(RowWith(h, " 3/20/2026"), -1) << Shot(h);
  });
  h.Key(kbEsc).Check([&] {
    EXPECT_EQ(Book(), nullptr);
    EXPECT_EQ(Tavdb("keys TAVAPPT 1"), "") << "a day only looked at keeps no page";
  });
  h.DoubleClick(twentyFifth.x, twentyFifth.y).Check([&] {
    ASSERT_NE(Book(), nullptr) << Shot(h);
    EXPECT_NE(RowWith(h, " 3/25/2026"), -1) << Shot(h);
  });
  h.Text("Meeting").Key(kbF2).Check([&] {
    EXPECT_EQ(Calendar()->Grid->Date, GridDay({2026, 3, 25}));
    ASSERT_EQ(DateIndex().size(), 1u);
    EXPECT_TRUE(StartsWith(DateIndex()[0], DayKey(2026, 3, 25))) << DateIndex()[0];
  });
  // Emptied: the page goes with its last word.
  h.Key(kbEnter).Key(kbEnd);
  for (int i = 0; i < 7; ++i) h.Key(kbBack);
  h.Key(kbF2).Check([&] {
    EXPECT_EQ(Book(), nullptr) << Shot(h);
    EXPECT_EQ(Tavdb("keys TAVAPPT 1"), "") << "the emptied page is removed";
    EXPECT_EQ(Tavdb("check TAVAPPT").substr(0, 4), "ok: ");
  });
  app.Run();
}

// Enter opens the book and goes no further: the event is consumed.
TEST_F(ApptBookTest, EnterIsConsumed) {
  Start();
  auto& h = Screen();
  ShellApp app;
  OpenCalendar();
  ASSERT_NE(Calendar(), nullptr);
  TEvent enter;
  enter.what = evKeyDown;
  enter.keyDown.keyCode = kbEnter;
  // The book runs inside the check, on the events that follow it.
  h.Check([&] {
    Calendar()->Grid->HandleEvent(enter);
    EXPECT_EQ(enter.what, evNothing);
  });
  h.Check([&] { EXPECT_NE(Book(), nullptr) << Shot(h); }).Key(kbEsc);
  app.Run();
  EXPECT_EQ(Book(), nullptr);
}

// A lookup that fails for another reason than "no such day" (a damaged
// index) is reported and adds nothing; files that cannot be opened are
// reported and nothing opens.
TEST_F(ApptBookTest, FailuresAreReportedAndAddNothing) {
  Start();
  {
    auto& h = Screen(2026, 3, 17);
    ShellApp app;
    h.Key(kbAltL).Key(kbEnter).Text("Dentist").Key(kbF2);
    app.Run();
  }
  ASSERT_EQ(DateIndex().size(), 1u) << Tavdb("keys TAVAPPT 1");
  const std::string data = Read("TAVAPPT.DB3");
  std::string index = Read("TAVAPPT.IX");
  const std::size_t page = 1184;  // the Date index's page, the last of the file
  ASSERT_GT(index.size(), page);
  index.replace(index.size() - page, page, std::string(page, '\xFF'));
  Write("TAVAPPT.IX", index);

  Start();
  auto& h = Screen(2026, 3, 18);
  ShellApp app;
  h.Key(kbAltL).Key(kbEnter).Check(
      [&] { EXPECT_NE(RowWith(h, "Index file probably corrupt"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] {
    EXPECT_EQ(Book(), nullptr);
    EXPECT_TRUE(Read("TAVAPPT.DB3") == data) << "no page added";
    std::filesystem::remove(dir + "/TAVAPPT.IX");
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_NE(RowWith(h, "Index file probably corrupt"), -1) << "the open fails" << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    EXPECT_EQ(Book(), nullptr);
    EXPECT_NE(Calendar(), nullptr);
  });
  app.Run();
}

}  // namespace
