// The todo list in the whole shell on the headless screen: its file saved
// and read back, its line ends, the one instance, the in-use answer, the
// question before changes are left, and the failures that keep the file.
#include "calendarshell.h"

using namespace tv;

namespace {

class TodoListTest : public CalendarShell {
 protected:
  static std::string TodoPath() { return "C:\\TAVTODO.TXT"; }
  // The calendar's request (53004), as its button makes it.
  static void Request() { OpenTodoList(); }
};

TEST_F(TodoListTest, SavedAndReadBack) {
  Start();
  auto& h = Screen();
  ShellApp app;
  // From the calendar: the button's letter alone while the grid has the focus.
  h.Key(kbAltL).Text("t").Check([&] {
    TodoWindow* t = Todo();
    ASSERT_NE(t, nullptr) << Shot(h);
    EXPECT_NE(RowWith(h, "Todo List"), -1);
    EXPECT_NE(h.Row(24).find("Todo list stores general information"), std::string::npos) << Shot(h);
    EXPECT_EQ(t->Path, TodoPath());
  });
  h.Text("Buy milk\rCall Bob").Key(kbF2).Check([&] {
    EXPECT_EQ(Read("TAVTODO.TXT"), "Buy milk\r\nCall Bob");
    EXPECT_FALSE(Todo()->Editor->Modified);
  });
  h.Key(kbEsc).Check(
      [&] { EXPECT_EQ(Todo(), nullptr) << "saved: closes without asking" << Shot(h); });
  h.Check(Request).Check([&] {
    ASSERT_NE(Todo(), nullptr);
    EXPECT_EQ(Todo()->Editor->Text(), "Buy milk\r\nCall Bob");
    EXPECT_NE(RowWith(h, "Call Bob"), -1) << Shot(h);
  });
  app.Run();
}

TEST_F(TodoListTest, AFileWrittenElsewhereKeepsItsLineEnds) {
  Write("TAVTODO.TXT", "one\ntwo\n");
  Start();
  auto& h = Screen();
  ShellApp app;
  h.Check(Request).Text("x").Key(kbF2).Check(
      [&] { EXPECT_EQ(Read("TAVTODO.TXT"), "xone\ntwo\n"); });
  app.Run();
}

TEST_F(TodoListTest, OneInstanceThatAnswersTheInUseQuestion) {
  Start();
  auto& h = Screen();
  ShellApp app;
  std::string path = TodoPath();
  h.Check(Request).Check(Request).Check([&] {
    EXPECT_EQ(WindowCensus().size(), 1u) << "a second request selects the list";
    EXPECT_EQ(WindowWithFileOpen(path), Todo());
    EXPECT_EQ(WindowWithFileOpen("C:\\OTHER.TXT"), nullptr);
  });
  h.Command(cmTextEditor, &path).Check([&] {
    EXPECT_NE(RowWith(h, "TAVTODO.TXT in use by Todo List"), -1) << Shot(h);
  });
  h.Key(kbEnter).Key(kbEsc).Command(cmTextEditor, &path).Check([&] {
    EXPECT_EQ(Todo(), nullptr);
    ASSERT_EQ(WindowCensus().size(), 1u) << Shot(h);
  });
  h.Check(Request).Check(
      [&] { EXPECT_NE(RowWith(h, "TAVTODO.TXT in use by Edit window"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] { EXPECT_EQ(Todo(), nullptr) << "the editor keeps the file"; });
  app.Run();
}

TEST_F(TodoListTest, LeavingChangesAsks) {
  Write("TAVTODO.TXT", "list");
  Start();
  auto& h = Screen();
  ShellApp app;
  h.Check(Request).Text("a").Key(kbEsc).Check(
      [&] { EXPECT_NE(RowWith(h, "Save changes made to TAVTODO.TXT?"), -1) << Shot(h); });
  h.Key(kbEsc).Check([&] { ASSERT_NE(Todo(), nullptr) << "Cancel keeps the list"; });
  h.Key(kbEsc).Text("n").Check([&] {
    EXPECT_EQ(Todo(), nullptr);
    EXPECT_EQ(Read("TAVTODO.TXT"), "list");
  });
  h.Check(Request).Text("b").Key(kbEsc).Text("y").Check([&] {
    EXPECT_EQ(Todo(), nullptr);
    EXPECT_EQ(Read("TAVTODO.TXT"), "blist");
  });
  app.Run();
}

// A log-off asks about a changed list; the next user finds neither the list
// nor the calendar (the calendar may not be allowed to them).
TEST_F(TodoListTest, LogOffAsksThenClosesTheCalendarAndTheList) {
  ConfigRecord.SetRights(1, ConfigRecord.Rights(1) & ~rightExitToDos);
  Start();
  auto& h = Screen();
  ShellApp app;
  h.Key(kbAltL).Text("t").Text("call").Key(kbAltX).Check(
      [&] { EXPECT_NE(RowWith(h, "Save changes made to TAVTODO.TXT?"), -1) << Shot(h); });
  h.Key(kbEsc).Check([&] {
    EXPECT_NE(Todo(), nullptr) << "Cancel: no log-off";
    EXPECT_NE(Calendar(), nullptr);
  });
  h.Key(kbAltX).Text("y").Check([&] {
    EXPECT_EQ(Read("TAVTODO.TXT"), "call");
    EXPECT_EQ(Todo(), nullptr);
    EXPECT_EQ(Calendar(), nullptr);
  });
  app.Run();
}

// A save that cannot replace the file says so and why, and keeps the changes; a file
// too large for the list is not opened.
TEST_F(TodoListTest, FailuresKeepTheFileAndTheChanges) {
  std::filesystem::create_directory(dir + "/TAVTODO.TXT");
  Start();
  auto& h = Screen();
  ShellApp app;
  h.Check(Request).Text("note").Key(kbF2).Check([&] {
    EXPECT_NE(RowWith(h, "Unable to save C:\\TAVTODO.TXT"), -1) << Shot(h);
    EXPECT_NE(RowWith(h, "Access denied (DOS error 5)"), -1) << "the why, not a bare number\n"
                                                             << Shot(h);
  });
  h.Key(kbEnter).Check([&] {
    ASSERT_NE(Todo(), nullptr);
    EXPECT_TRUE(Todo()->Editor->Modified);
  });
  h.Key(kbEsc).Text("y").Check([&] { EXPECT_NE(RowWith(h, "Unable to save"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] { EXPECT_NE(Todo(), nullptr) << "a failed save keeps the list open"; });
  h.Key(kbEsc).Text("n").Check([&] {
    EXPECT_EQ(Todo(), nullptr);
    std::filesystem::remove(dir + "/TAVTODO.TXT");
    Write("TAVTODO.TXT", std::string(MaxTodoFile + 1, 'x'));
  });
  h.Check(Request).Check(
      [&] { EXPECT_NE(RowWith(h, "TAVTODO.TXT is too large for the"), -1) << Shot(h); });
  h.Key(kbEnter).Check([&] { EXPECT_EQ(Todo(), nullptr); });
  app.Run();
}

}  // namespace
