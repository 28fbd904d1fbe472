// The printer ports against real targets: a file, a FIFO read by this test
// (as cat would), and programs run by /bin/sh. Nothing may block, no
// character may be lost or doubled, and a reader that goes away is a status,
// never the end of the program.
#include "platform/bios/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/files.h"

namespace {

using namespace bios;

constexpr int Port = 1;  // LPT2: any port behaves alike
constexpr uint8_t ReadyStatus = prNotBusy | prSelected;

struct PortGuard {
  ~PortGuard() { SetPrinterTarget(Port, {}); }
};

PrinterTarget PathTarget(const std::string& path) {
  PrinterTarget t;
  t.kind = PrinterTarget::Path;
  t.HostPath = path;
  return t;
}

PrinterTarget ShellTarget(const std::string& line) {
  PrinterTarget t;
  t.kind = PrinterTarget::Program;
  t.Argv = {"/bin/sh", "-c", line};
  return t;
}

// Prints the text as the printing routine would, waiting while busy.
void PrintAll(const std::string& text) {
  for (char c : text) {
    uint8_t st = PrinterPrint(Port, static_cast<uint8_t>(c));
    for (int i = 0; i < 5000 && st != ReadyStatus; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      st = PrinterStatus(Port);
    }
    ASSERT_EQ(st, ReadyStatus);
  }
}

PrinterJobResult WaitForEnd() {
  PrinterJobResult r;
  for (int i = 0; i < 5000; ++i) {
    if (PrinterJobEnded(r)) return r;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the program did not end";
  return r;
}

std::string Drain(int fd) {
  std::string got;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
  return got;
}

TEST(Printer, AFileCollectsOneJobAfterTheOther) {
  PortGuard g;
  ScratchDir dir;
  SetPrinterTarget(Port, PathTarget(dir / "out.prn"));
  PrintAll("first\r\n");
  PrinterEndJob(Port);
  PrintAll("second\f");
  PrinterEndJob(Port);
  EXPECT_EQ(ReadBytes(dir / "out.prn"), "first\r\nsecond\f");

  // No target, or one that cannot be opened: not ready, never ready-looking.
  for (const PrinterTarget& t : {PrinterTarget{}, PathTarget(dir / "no/such/folder")}) {
    SetPrinterTarget(Port, t);
    EXPECT_EQ(PrinterStatus(Port) & (prNotBusy | prIoError), prIoError);
  }
  EXPECT_EQ(PrinterStatus(PrinterPortCount), prIoError);  // no such port
}

TEST(Printer, AFifoWaitsForItsReaderAndLosesNothing) {
  PortGuard g;
  ScratchDir dir;
  std::string fifo = dir / "lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  SetPrinterTarget(Port, PathTarget(fifo));

  // Nobody reads yet: not ready, and the character is kept.
  EXPECT_TRUE(PrinterPrint(Port, 'A') & prIoError);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(PrinterStatus(Port), ReadyStatus);

  // More than the pipe holds: busy (never blocking) until the reader takes it.
  std::string sent = "A", got;
  bool wasBusy = false;
  for (int i = 0; i < 200000; ++i) {
    uint8_t c = static_cast<uint8_t>('a' + i % 26);
    uint8_t st = PrinterPrint(Port, c);
    while (st != ReadyStatus) {
      ASSERT_EQ(st & prFailure, 0) << int(st);
      wasBusy = true;
      got += Drain(reader);
      st = PrinterStatus(Port);
    }
    sent += static_cast<char>(c);
  }
  got += Drain(reader);
  EXPECT_TRUE(wasBusy);
  EXPECT_TRUE(got == sent) << got.size() << " of " << sent.size();

  // The reader goes away: a failure status, and this program goes on; the
  // character comes first once a reader is back.
  close(reader);
  uint8_t st = PrinterPrint(Port, 'Z');
  EXPECT_TRUE(st & prIoError) << int(st);
  EXPECT_TRUE(PrinterStatus(Port) & prIoError);
  reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  EXPECT_EQ(PrinterStatus(Port), ReadyStatus);
  PrintAll("!");
  PrinterEndJob(Port);
  EXPECT_EQ(Drain(reader), "Z!");
  close(reader);
}

TEST(Printer, AProgramReadsTheJobAndItsExitStatusIsKept) {
  PortGuard g;
  ScratchDir dir;
  struct Case {
    std::string line, text;
    int status;
    bool accepted;
    std::string errorText;
  } cases[] = {
      {"cat > '" + dir / "out" + "'", "to the program\r\n", 0, true, ""},
      {"cat > /dev/null; echo 'no paper' >&2; exit 3", "x", 3, true, "no paper\n"},
      {"exit 0", std::string(300000, 'y'), 0, false, ""},  // reads nothing: EPIPE
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SetPrinterTarget(Port, ShellTarget(c.line));
    ASSERT_EQ(PrinterStatus(Port), ReadyStatus);
    if (c.accepted) {
      PrintAll(c.text);
    } else {
      // It writes until the pipe breaks, and is told so.
      uint8_t st = ReadyStatus;
      for (std::size_t i = 0; i < c.text.size() && !(st & prFailure); ++i) {
        st = PrinterPrint(Port, 'y');
        while (st == prSelected) st = PrinterStatus(Port);
      }
      EXPECT_TRUE(st & prIoError);
    }
    PrinterEndJob(Port);
    PrinterJobResult r = WaitForEnd();
    EXPECT_EQ(r.Port, Port);
    EXPECT_EQ(r.ExitStatus, c.status);
    EXPECT_EQ(r.Accepted, c.accepted);
    EXPECT_EQ(r.ErrorText, c.errorText);
  }
  EXPECT_EQ(ReadBytes(dir / "out"), "to the program\r\n");
}

}  // namespace
