// Printing as a user meets it, on the shell's desktop: a printer port that is
// a FIFO read by cat, a file, a program; "Printer not ready" and Retry, the
// busy wait, Esc during a job, and the report of a printer program that
// failed.
#include "services/ui/printing.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/views/views.h"
#include "services/printers.h"
#include "support/shellstart.h"

namespace {

using shelltest::StartDirTest;

class PrintingTest : public StartDirTest {
 protected:
  void SetUp() override {
    StartDirTest::SetUp();
    ConfigRecord.SetOptions(ConfigRecord.Options() & ~(optKeepUserMenu | optBeep));
    WriteBytes(dir_ / "TAV.CFG", std::string(ConfigRecord.Image.begin(), ConfigRecord.Image.end()));
  }
  void TearDown() override {
    PrintBusyPolls = 10000;
    std::string why;
    for (int port = 0; port < PrinterPorts; ++port) SetPrinterTargetText(port, "", why);
    StartDirTest::TearDown();
  }
  // The shell with LPT1 sent to target (as TAV.PRN says).
  tv::THeadless& Start(const std::string& target) {
    WriteBytes(dir_ / "TAV.PRN", "LPT1=" + target + "\r\n");
    tv::THeadless& h = tv::UseHeadless();
    StartServices();
    return h;
  }
  // While the box shows text, runs `meanwhile` and presses Enter on it
  // again and again (steps added to the script's end, so the job may take
  // its time); stops once the box is gone.
  static void WhileBoxShows(tv::THeadless& h, const std::string& text,
                            std::function<void()> meanwhile) {
    h.Check([&h, text, meanwhile] {
      if (h.Screen().find(text) == std::string::npos) return;
      meanwhile();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      h.Key(tv::kbEnter);
      WhileBoxShows(h, text, meanwhile);
    });
  }
  std::string Fifo() {
    std::string fifo = (dir_ / "LPT1.FIFO").string();
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    return fifo;
  }
};

std::string JobText() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " \x01\xB0\xFF\r\n";
  return text;
}

TEST_F(PrintingTest, NotReadyUntilCatReadsTheFifoThenEveryByteArrives) {
  std::string fifo = Fifo(), out = (dir_ / "out").string();
  auto& h = Start(fifo);
  ShellApp app;
  const std::string text = JobText();
  FILE* cat = nullptr;
  bool sawNotReady = false, printed = false;
  h.Check([&] {
    WhileBoxShows(h, "Printer not ready", [&] {
      sawNotReady = true;
      if (!cat) cat = popen(("cat '" + fifo + "' > '" + out + "'").c_str(), "r");
    });
    printed = PrinterReady() && PrintString(text);
    EndPrintJob();  // cat sees the end of its input
  });
  app.Run();
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(pclose(cat), 0);
  EXPECT_TRUE(sawNotReady);
  EXPECT_TRUE(printed);
  WriteBytes(dir_ / "sent", text);
  EXPECT_EQ(RunTool("cmp '" + out + "' '" + (dir_ / "sent").string() + "' && echo same"), "same\n");
}

TEST_F(PrintingTest, ABusyTimeOutAndRetrySendsTheCharacterAgain) {
  // A reader that takes nothing for a while: the pipe fills, the printer
  // stays busy past its polls, the user is asked, and after Retry the
  // character that timed out goes out (once), and so does the rest.
  std::string fifo = Fifo();
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto& h = Start(fifo);
  ShellApp app;
  PrintBusyPolls = 3;
  const std::string text = JobText() + JobText() + JobText() + JobText();
  std::string got;
  auto drain = [&] {
    char buf[65536];
    ssize_t n;
    while ((n = read(reader, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  };
  int asked = 0;
  bool printed = false;
  h.Check([&] {
    WhileBoxShows(h, "Printer not ready", [&] {
      ++asked;
      drain();
    });
    printed = PrintJob({text});
  });
  app.Run();
  drain();
  close(reader);
  EXPECT_GT(asked, 0);
  EXPECT_TRUE(printed);
  EXPECT_TRUE(got == text + "\r\n") << got.size() << " of " << text.size() + 2;
}

TEST_F(PrintingTest, KeysDuringAJob) {
  struct Case {
    uint16_t key, answer;  // waiting when the job starts; the answer to the question
    bool printed;
    const char* why;
  } cases[] = {
      {tv::kbEsc, bios::KeyWordOf('n'), true, "Esc, then No: the job goes on, whole"},
      {tv::kbEsc, tv::kbEsc, true, "Esc, then Esc (Cancel): the same"},
      {tv::kbEsc, bios::KeyWordOf('y'), false, "Esc, then Yes: stopped"},
      {bios::KeyWordOf('x'), 0, true, "another key asks nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::string out = (dir_ / "out.prn").string();
    std::remove(out.c_str());
    auto& h = Start(out);
    ShellApp app;
    bool printed = false;
    std::string screen;
    h.Check([&] { printed = PrintJob({"one", "two"}); });
    h.Key(c.key).Check([&] { screen = h.Screen(); });
    if (c.answer) h.Key(c.answer);
    app.Run();
    bool asked = screen.find("Print cancel requested, OK to stop?") != std::string::npos;
    EXPECT_EQ(asked, c.answer != 0) << screen;
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(ReadBytes(out), c.printed ? "one\r\ntwo\r\n" : "");
  }
}

TEST_F(PrintingTest, AFailedPrinterProgramIsReported) {
  struct Case {
    std::string program;
    const char* shown;  // nullptr: no box
  } cases[] = {
      {"|cat >/dev/null; echo 'paper jam in tray 2' >&2; exit 2", "paper jam"},  // its own words
      {"|cat >/dev/null; exit 4", "exit status"},  // silent: the status
      {"|cat >/dev/null", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    auto& h = Start(c.program);
    ShellApp app;
    bool printed = false;
    std::string screen;
    h.Check([&] { printed = PrintJob({"page"}); });
    // The program ends in its own time; the desktop reports it when it has.
    for (int i = 0; i < 40; ++i)
      h.Check([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }).Idle();
    h.Check([&] { screen = h.Screen(); }).Key(tv::kbEnter);
    app.Run();
    EXPECT_TRUE(printed);
    if (c.shown) {
      EXPECT_NE(screen.find("Printer program failed"), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    } else {
      EXPECT_EQ(screen.find("Printer program failed"), std::string::npos) << screen;
    }
  }
}

}  // namespace
