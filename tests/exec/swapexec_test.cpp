#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <vector>

#include "execfixture.h"
#include "platform/dos/errors.h"

namespace {
std::vector<std::pair<uint8_t, uint16_t>> gPhases;
void RecordPhase(uint8_t phase, uint16_t value) { gPhases.emplace_back(phase, value); }

// Captures what the engine writes to standard error.
struct StderrCapture {
  std::string Path;
  int Saved = -1;
  explicit StderrCapture(const std::string& path) : Path(path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Saved = ::dup(2);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() { Restore(); }
  void Restore() {
    if (Saved >= 0) {
      ::dup2(Saved, 2);
      ::close(Saved);
      Saved = -1;
    }
  }
};

const std::string kChildReport =
    "stat -c '%s %a' TAV.SWP > \"$OUT/swp\" 2>/dev/null || echo none > \"$OUT/swp\"; "
    "grep VmRSS /proc/$PPID/status | tr -dc 0-9 > \"$OUT/rss\"";
}  // namespace

class SwapExecTest : public ExecTest {};

// The heart of the engine: while the child runs the image is in TAV.SWP (of
// the image's size, mode 0600), the shell's memory is down by about that size;
// afterwards the arena has its bytes back at the same addresses and the file is gone.
TEST_F(SwapExecTest, FileSwapGivesMemoryBackAndRestoresIt) {
  const std::size_t n = 48u << 20;
  uint8_t* block = Fill(n, 42);
  uint8_t* base = Heap->Base();
  std::size_t used = Heap->UsedSize();
  long before = RssKb();
  gPhases.clear();
  int16_t rc;
  {
    StderrCapture cap(Base + "/stderr");
    rc = SwapExec(kChildReport, true, &RecordPhase, "C:\\TAV.SWP");
  }
  ASSERT_EQ(rc, 0) << SwapExecError();
  EXPECT_EQ(ReadBytes(Base + "/swp"), std::to_string(used) + " 600\n");
  long during = std::atol(ReadBytes(Base + "/rss").c_str());
  long dropKb = before - during;
  EXPECT_GT(dropKb, static_cast<long>(used / 1024) * 8 / 10)
      << "before " << before << " during " << during;
  EXPECT_EQ(Heap->Base(), base);
  EXPECT_EQ(Heap->UsedSize(), used);
  EXPECT_TRUE(Same(block, n, 42));
  EXPECT_FALSE(HostExists(Root + "/TAV.SWP"));
  // The blocks are live again: freeing works as before.
  Heap->MemFree(block);
  EXPECT_EQ(Heap->UsedSize(), 0u);
  EXPECT_EQ(ReadBytes(Base + "/stderr"),
            "Swapping out...\r               \r\r\nSwapping in...\r              \r");
  std::vector<std::pair<uint8_t, uint16_t>> want = {{0, 0}, {2, 0}, {3, 0}};
  EXPECT_EQ(gPhases, want);
}

TEST_F(SwapExecTest, EmsStandInKeepsTheImageOutsideTheProcess) {
  const std::size_t n = 32u << 20;
  uint8_t* block = Fill(n, 7);
  EmsStandInPages = (64u << 20) / 16384;
  long before = RssKb();
  int16_t rc;
  {
    StderrCapture cap(Base + "/stderr");
    rc = SwapExec(kChildReport, true, nullptr, "C:\\TAV.SWP");
  }
  ASSERT_EQ(rc, 0) << SwapExecError();
  EXPECT_EQ(ReadBytes(Base + "/swp"), "none\n");  // no swap file with EMS
  long during = std::atol(ReadBytes(Base + "/rss").c_str());
  EXPECT_GT(before - during, static_cast<long>(n / 1024) * 8 / 10);
  EXPECT_TRUE(Same(block, n, 7));
  EXPECT_EQ(ReadBytes(Base + "/stderr"), "");  // quiet with EMS ...
  EXPECT_FALSE(ShowMessages());
  // ... and for the rest of the run, file swaps included.
  EmsStandInPages = 1;  // too small for the image: the file is used
  {
    StderrCapture cap(Base + "/stderr2");
    rc = SwapExec("true", true, nullptr, "C:\\TAV.SWP");
  }
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ReadBytes(Base + "/stderr2"), "");
  EXPECT_TRUE(Same(block, n, 7));
}

TEST_F(SwapExecTest, NoPlaceForTheImage) {
  Fill(1u << 20, 1);
  std::string img = Base + "/a.img";
  {
    std::ifstream in(std::string(TAV_SOURCE_DIR) + "/tests/fixtures/fat/fat12-360k.img",
                     std::ios::binary);
    std::ofstream(img, std::ios::binary) << in.rdbuf();
  }
  std::vector<dos::Drive> drives;
  std::string err;
  ASSERT_TRUE(dos::ParseDriveTable("C=" + Root + ";A=" + img, drives, err)) << err;
  dos::SetDriveTable(drives);
  ASSERT_TRUE(dos::SetCurrentDrive('C'));
  ::mkdir((Root + "/TAV.SWP.DIR").c_str(), 0755);
  ::symlink((Base + "/victim").c_str(), (Root + "/LINK.SWP").c_str());
  std::ofstream(Base + "/victim") << "keep";
  struct Case {
    std::string Path;
    bool Floppy;
    const char* Why;
  } cases[] = {
      {"", false, "no path"},
      {"C:\\" + std::string(76, 'X') + ".SWP", false,
       "longer than 79 characters: refused, not cut"},
      {"A:\\TAV.SWP", false, "a floppy without AllowFloppySwap"},
      {"A:\\TAV.SWP", true, "a floppy allowed, but 220 KB free and the image is bigger"},
      {"C:\\LINK.SWP", false, "a link in its place is not followed nor removed"},
      {"C:\\NODIR\\TAV.SWP", false, "the folder does not exist"},
  };
  for (const Case& c : cases) {
    AllowFloppySwap = c.Floppy;
    std::remove((Base + "/ran").c_str());
    EXPECT_EQ(SwapExec("touch \"$OUT/ran\"", true, nullptr, c.Path), -5) << c.Why;
    EXPECT_FALSE(HostExists(Base + "/ran")) << c.Why << ": nothing may run";
  }
  EXPECT_EQ(ReadBytes(Base + "/victim"), "keep");
  EXPECT_TRUE(HostExists(Root + "/LINK.SWP"));
}

TEST_F(SwapExecTest, AnOldReadOnlyImageIsReplaced) {
  Fill(1u << 16, 3);
  std::ofstream(Root + "/TAV.SWP") << "old";
  ::chmod((Root + "/TAV.SWP").c_str(), 0444);
  EXPECT_EQ(SwapExec(kChildReport, true, nullptr, "C:\\TAV.SWP"), 0) << SwapExecError();
  EXPECT_EQ(ReadBytes(Base + "/swp"), std::to_string(Heap->UsedSize()) + " 600\n");
  EXPECT_FALSE(HostExists(Root + "/TAV.SWP"));
}

TEST_F(SwapExecTest, ProgramsAndResults) {
  Fill(1u << 16, 5);
  Script("ARGS.SH", "printf '%s|' \"$@\" > \"$OUT/args\"; exit 0");
  Script("SHELL.SH", "echo $# > \"$OUT/shellargs\"");
  // Without the shell: the first word is the program, the rest its arguments.
  EXPECT_EQ(SwapExec("C:\\ARGS.SH one two", false, nullptr, "C:\\TAV.SWP"), 0);
  EXPECT_EQ(ReadBytes(Base + "/args"), "one|two|");
  EXPECT_EQ(SwapExec("C:\\ARGS.SH", false, nullptr, "C:\\TAV.SWP"), 0);  // no blank: no arguments
  EXPECT_EQ(ReadBytes(Base + "/args"), "|");
  EXPECT_EQ(SwapExec("C:\\MISSING.EXE", false, nullptr, "C:\\TAV.SWP"), dos::deFileNotFound);
  std::ofstream(Root + "/PLAIN.TXT") << "not a program";
  EXPECT_EQ(SwapExec("C:\\PLAIN.TXT", false, nullptr, "C:\\TAV.SWP"),
            dos::deAccessDenied);  // no execute permission
  // An empty command starts the command shell with no arguments.
  ::setenv("COMSPEC", (Root + "/SHELL.SH").c_str(), 1);
  gPhases.clear();
  EXPECT_EQ(SwapExec("", false, &RecordPhase, "C:\\TAV.SWP"), 0);
  EXPECT_EQ(ReadBytes(Base + "/shellargs"), "0\n");
  ASSERT_EQ(gPhases.size(),
            3u);  // 0, 1 (with the size estimate), 3: no 2 for a shell that ended well
  EXPECT_EQ(gPhases[1].first, 1);
  EXPECT_EQ(gPhases[1].second, static_cast<uint16_t>((Heap->Capacity() / 16 - 241) / 64));
  EXPECT_EQ(gPhases[2].first, 3);
  // A command longer than its field is refused whole.
  ::setenv("COMSPEC", "/bin/sh", 1);
  std::string longCmd = "touch \"$OUT/ran\" #" + std::string(250, 'x');
  EXPECT_EQ(SwapExec(longCmd, true, nullptr, "C:\\TAV.SWP"), 1);
  EXPECT_FALSE(HostExists(Base + "/ran"));
  EXPECT_FALSE(HostExists(Root + "/TAV.SWP"));
}

TEST_F(SwapExecTest, EmptyArenaStillRunsTheChild) {
  EXPECT_EQ(Heap->UsedSize(), 0u);
  EXPECT_EQ(SwapExec(kChildReport, true, nullptr, "C:\\TAV.SWP"), 0);
  EXPECT_EQ(ReadBytes(Base + "/swp"), "none\n");
}

// A save that fails (here: the file size limit) runs nothing and leaves memory untouched.
TEST_F(SwapExecTest, FailedSaveRunsNothing) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    uint8_t* block = Fill(1u << 20, 9);
    int16_t rc = SwapExec("touch \"$OUT/ran\"", true, nullptr, "C:\\TAV.SWP");
    bool ok = rc == 1 && SwapImageSaveFailed() && Same(block, 1u << 20, 9) &&
              !HostExists(Base + "/ran") && !HostExists(Root + "/TAV.SWP");
    ::_exit(ok ? 0 : 10 + rc);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// TAV.SWP never survives the shell, not even a SIGTERM or SIGHUP while the child runs.
TEST_F(SwapExecTest, SignalsRemoveTheSwapFile) {
  for (int sig : {SIGTERM, SIGHUP}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Fill(4u << 20, 11);
      std::string cmd = "test -f TAV.SWP && touch \"$OUT/seen\"; kill -" + std::to_string(sig) +
                        " $PPID; sleep 1";
      SwapExec(cmd, true, nullptr, "C:\\TAV.SWP");
      ::_exit(0);  // not reached: the signal ends the process
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(HostExists(Base + "/seen")) << "the child saw the image";
    EXPECT_FALSE(HostExists(Root + "/TAV.SWP")) << sig;
    std::remove((Base + "/seen").c_str());
  }
}

// Ctrl-C and Ctrl-\ reach the child only; the shell carries on and cleans up.
TEST_F(SwapExecTest, InterruptsDoNotStopTheShell) {
  for (int sig : {SIGINT, SIGQUIT}) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      uint8_t* block = Fill(4u << 20, 17);
      int16_t rc = SwapExec("kill -" + std::to_string(sig) + " $PPID; sleep 0.2", true, nullptr,
                            "C:\\TAV.SWP");
      ::_exit(rc == 0 && Same(block, 4u << 20, 17) && !HostExists(Root + "/TAV.SWP") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
  }
}

// The exit handler removes the file when the program ends in the middle.
TEST_F(SwapExecTest, ExitRemovesTheSwapFile) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    InitSwapEngine();
    Fill(1u << 20, 13);
    // A progress procedure that ends the program after the child ran.
    SwapExec(
        "true", true,
        [](uint8_t phase, uint16_t) {
          if (phase == 2) std::exit(3);
        },
        "C:\\TAV.SWP");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(HostExists(Root + "/TAV.SWP"));
}
