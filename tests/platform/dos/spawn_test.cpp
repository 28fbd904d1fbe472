#include "platform/dos/spawn.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {
void Handler(int) {}

// The signals the waiting parent catches, ignores or leaves at default, as
// the kernel reports them for it in /proc while the child runs.
struct Dispositions {
  unsigned long long Caught = 0, Ignored = 0;
};
Dispositions ParentSeenByChild(const std::string& out) {
  std::ifstream f(out);
  Dispositions d;
  std::string key, hex;
  while (f >> key >> hex) {
    if (key == "SigCgt:") d.Caught = std::stoull(hex, nullptr, 16);
    if (key == "SigIgn:") d.Ignored = std::stoull(hex, nullptr, 16);
  }
  return d;
}
unsigned long long Bit(int sig) { return 1ull << (sig - 1); }
}  // namespace

// While a child runs, the parent ignores Ctrl-C and Ctrl-\ and lets Ctrl-Z
// stop it plainly (no handler that would take the terminal back); afterwards
// its own handlers are in place again.
TEST(Spawn, ParentSignalsWhileTheChildRuns) {
  struct sigaction mine {
  }, old{};
  mine.sa_handler = Handler;
  sigemptyset(&mine.sa_mask);
  sigaction(SIGTSTP, &mine, &old);
  sigaction(SIGINT, &mine, nullptr);
  char out[] = "/tmp/tavspawnXXXXXX";
  int fd = ::mkstemp(out);
  ASSERT_GE(fd, 0);
  ::close(fd);
  int status = -1;
  std::string script = "grep -E '^Sig(Cgt|Ign):' /proc/$PPID/status > '" + std::string(out) + "'";
  ASSERT_EQ(dos::SpawnWait("/bin/sh", {"-c", script}, status), 0);
  EXPECT_EQ(status, 0);
  Dispositions d = ParentSeenByChild(out);
  std::remove(out);
  EXPECT_EQ(d.Caught & Bit(SIGTSTP), 0u) << "Ctrl-Z must stop the parent without its handler";
  EXPECT_EQ(d.Ignored & Bit(SIGTSTP), 0u);
  EXPECT_NE(d.Ignored & Bit(SIGINT), 0u);
  EXPECT_NE(d.Ignored & Bit(SIGQUIT), 0u);

  struct sigaction now {};
  sigaction(SIGTSTP, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &Handler);
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &Handler);
  sigaction(SIGTSTP, &old, nullptr);
  signal(SIGINT, SIG_DFL);
}
