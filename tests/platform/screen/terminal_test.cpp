// The terminal back end in a pseudo-terminal: whatever way the program
// ends, the terminal settings afterwards are the ones before (as stty sees
// them).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/screen/screen.h"
#include "platform/views/views.h"

namespace {

std::string Stty(const std::string& tty) {
  std::string cmd = "stty -g < " + tty + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// Reads from the master side until `marker` shows or the time is up.
bool WaitFor(int master, const std::string& marker, std::string& seen, int ms = 5000) {
  while (ms > 0) {
    if (seen.find(marker) != std::string::npos) return true;
    struct pollfd p {
      master, POLLIN, 0
    };
    if (poll(&p, 1, 50) > 0) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return seen.find(marker) != std::string::npos;
      seen.append(buf, static_cast<size_t>(n));
    }
    ms -= 50;
  }
  return false;
}

void Drain(int master, std::string& seen) {
  char buf[4096];
  struct pollfd p {
    master, POLLIN, 0
  };
  ssize_t n;
  while (poll(&p, 1, 20) > 0 && (n = read(master, buf, sizeof buf)) > 0)
    seen.append(buf, static_cast<size_t>(n));
}

enum class Ending { Signal, Exit, Stop, Exception, Uncaught };

class Faulty : public tv::TView {
 public:
  Faulty() : TView(tv::TRect(0, 0, 1, 1)) { Options |= tv::ofPostProcess; }
  void HandleEvent(tv::TEvent& e) override {
    if (e.what == tv::evKeyDown) throw std::runtime_error("view failed");
  }
};

[[noreturn]] void Child(Ending ending) {
  setenv("TERM", "xterm-256color", 1);
  struct rlimit none {
    0, 0
  };
  setrlimit(RLIMIT_CORE, &none);
  char go[2];  // "g\n": the whole line, so that no byte is left for the screen
  if (read(STDIN_FILENO, go, 2) != 2) _exit(90);
  if (ending == Ending::Exception) {
    tv::TApplication app;
    app.InitScreen();
    tv::DeskTop->Insert(new Faulty);
    for (int i = 0; const char c : std::string("READY")) tv::Screen().Put(i++, 0, {uint8_t(c), 7});
    app.Run();  // a key makes the view throw: the program ends with code 1
    _exit(91);
  }
  tv::StartTerminalScreen();
  for (int i = 0; const char c : std::string("READY")) tv::Screen().Put(i++, 0, {uint8_t(c), 7});
  tv::Screen().Update();
  if (ending == Ending::Uncaught) {
    sleep(1);
    // Thrown where no handler can catch it: std::terminate runs.
    void (*volatile thrower)() = [] { throw std::runtime_error("nobody catches this"); };
    auto call = [&]() noexcept { thrower(); };
    call();
  }
  if (ending == Ending::Exit) {
    sleep(1);
    std::exit(3);
  }
  if (ending == Ending::Stop) {
    sleep(1);
    tv::StopScreen();
    _exit(0);
  }
  for (;;) {
    tv::TEvent e;
    tv::Screen().Backend()->PollEvent(e, 100);
  }
}

// Whatever stops a case early, its child does not outlive it: one that has
// not been reaped (pid > 0) is killed and reaped, and the pty is closed.
struct ChildGuard {
  pid_t pid;
  int master;
  ~ChildGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(master);
  }
};

struct EndingCase {
  const char* name;
  Ending ending;
  int signal;  // for Ending::Signal; the exit code otherwise
};

TEST(TerminalBackend, TerminalIsRestoredOnEveryWayOut) {
  const EndingCase cases[] = {
      {"SIGTERM", Ending::Signal, SIGTERM},
      {"SIGHUP", Ending::Signal, SIGHUP},
      {"SIGINT", Ending::Signal, SIGINT},
      {"SIGQUIT", Ending::Signal, SIGQUIT},
      {"SIGABRT", Ending::Signal, SIGABRT},
      {"exit()", Ending::Exit, 3},
      {"normal end", Ending::Stop, 0},
      {"exception in a view", Ending::Exception, 1},
      {"exception outside the event loop", Ending::Uncaught, 1},
  };
  for (const EndingCase& c : cases) {
    int master = -1;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    fflush(nullptr);
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0) << "forkpty";
    if (pid == 0) Child(c.ending);
    ChildGuard guard{pid, master};
    std::string tty = ptsname(master);
    std::string before = Stty(tty);
    ASSERT_FALSE(before.empty()) << c.name;
    ASSERT_EQ(write(master, "g\n", 2), 2);
    std::string seen;
    EXPECT_TRUE(WaitFor(master, "READY", seen)) << c.name << ": " << seen;
    std::string during = Stty(tty);
    EXPECT_NE(during, before) << c.name << ": the screen runs in raw mode";
    if (c.ending == Ending::Signal) kill(pid, c.signal);
    if (c.ending == Ending::Exception) {
      ASSERT_EQ(write(master, "x", 1), 1);
    }
    int status = 0;
    for (int waited = 0; waited < 100 && guard.pid > 0; ++waited) {
      Drain(master, seen);
      if (waitpid(pid, &status, WNOHANG) == pid)
        guard.pid = -1;
      else
        usleep(50000);
    }
    if (guard.pid > 0) {
      ADD_FAILURE() << c.name << ": the program did not end: " << seen;
      continue;
    }
    if (c.ending == Ending::Signal) {
      EXPECT_TRUE(WIFSIGNALED(status)) << c.name;
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
      }
    } else {
      EXPECT_TRUE(WIFEXITED(status)) << c.name;
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), c.signal) << c.name;
      }
    }
    Drain(master, seen);
    EXPECT_EQ(Stty(tty), before) << c.name;
    if (c.ending == Ending::Exception) {
      EXPECT_NE(seen.find("view failed"), std::string::npos);
    }
    if (c.ending == Ending::Uncaught) {
      EXPECT_NE(seen.find("nobody catches this"), std::string::npos) << seen;
    }
  }
}

}  // namespace

#include "platform/screen/terminal.h"

namespace {

TEST(TerminalBackend, DosColoursMapToTheTerminalsOwn) {
  // The terminal numbers colours red-first (1 red, 4 blue), DOS blue-first;
  // the bright half is +8 where the terminal has 16 colours.
  struct {
    int dos, colors, expected;
  } cases[] = {
      {0, 16, 0},   {1, 16, 4},   {2, 16, 2}, {3, 16, 6}, {4, 16, 1},
      {5, 16, 5},   {6, 16, 3},   {7, 16, 7}, {8, 16, 8}, {9, 16, 12},
      {14, 16, 11}, {15, 16, 15}, {9, 8, 4},  {15, 8, 7},  // bright shown bold instead
  };
  for (const auto& c : cases) EXPECT_EQ(tv::DosToCursesColor(c.dos, c.colors), c.expected) << c.dos;
}

}  // namespace
