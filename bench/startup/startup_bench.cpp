// Start-up to the first full screen and back out, and the resident memory
// of an idle shell.
//
//   ProcessStartup: the real tav on a pseudo-terminal (80x25): from the
//     spawn until the menu bar and the status line have been drawn, then
//     Alt+X until it has ended. Counters: first_screen_ms; final_frame_ms,
//     the last output before the screen stays still for 300 ms (a first
//     screen that is not the final one shows as the difference; the goal is
//     under 20 ms); rss_kb (idle, after the first screen), exit_ms.
//   InProcessStartup: the application object on the headless screen, built
//     (first full screen) and destroyed.
//   Redraw: the whole desktop drawn again and sent to the headless screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/screen/headless.h"
#include "services/config.h"
#include "services/startdir.h"
#include "shell/overlay.h"
#include "shell/shellapp.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path MakeStartDir() {
  char name[] = "/tmp/tav-bench-XXXXXX";
  if (!mkdtemp(name)) std::abort();
  std::filesystem::path dir = name;
  std::filesystem::copy_file(std::string(TAV_BINARY_DIR) + "/TAV.OVR", dir / "TAV.OVR");
  // Not a first start: the About box would stand in front of the desktop.
  TConfigRecord defaults;
  defaults.SetOptions(static_cast<uint16_t>(defaults.Options() & ~optKeepUserMenu));
  std::ofstream(dir / "TAV.CFG", std::ios::binary)
      .write(reinterpret_cast<const char*>(defaults.Image.data()), ConfigSize);
  return dir;
}

// What the terminal shows, without the escape sequences.
void AppendVisible(std::string& text, const char* data, ssize_t n) {
  static bool inEscape = false;
  for (ssize_t i = 0; i < n; ++i) {
    char c = data[i];
    if (inEscape) {
      if ((c >= '@' && c <= '~' && c != '[') || c == '\a') inEscape = false;
      continue;
    }
    if (c == '\x1b')
      inEscape = true;
    else
      text += c;
  }
}

bool ReadUntil(int fd, std::string& visible, bool (*done)(const std::string&), int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  char buf[4096];
  while (!done(visible)) {
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    AppendVisible(visible, buf, n);
  }
  return true;
}

// Reads what follows until the terminal has been quiet for quietMs (at most
// limitMs); returns when the last of it came (from, when nothing came).
Clock::time_point LastOutput(int fd, Clock::time_point from, int quietMs, int limitMs) {
  Clock::time_point last = from, deadline = from + std::chrono::milliseconds(limitMs);
  char buf[4096];
  for (;;) {
    auto now = Clock::now();
    int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
    if (left <= 0) return last;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, std::min(quietMs, left)) <= 0) return last;
    if (read(fd, buf, sizeof buf) <= 0) return last;
    last = Clock::now();
  }
}

bool FirstScreen(const std::string& s) {
  return s.find("Utilities") != std::string::npos && s.find("Menu") != std::string::npos &&
         s.find("Help") != std::string::npos;
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void ProcessStartup(benchmark::State& state) {
  std::filesystem::path dir = MakeStartDir();
  std::string program = std::string(TAV_BINARY_DIR) + "/tav";
  double firstMs = 0, finalMs = 0, exitMs = 0;
  long rss = 0;
  int runs = 0;
  for (auto _ : state) {
    winsize size{25, 80, 0, 0};
    int master = -1;
    auto t0 = Clock::now();
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(99);
      setenv("TAV_DRIVES", ("C=" + dir.string()).c_str(), 1);
      setenv("TERM", "xterm-256color", 1);
      execl(program.c_str(), "tav", static_cast<char*>(nullptr));
      _exit(98);
    }
    std::string visible;
    if (!ReadUntil(master, visible, FirstScreen, 5000)) {
      state.SkipWithError("no first screen");
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(master);
      break;
    }
    auto t1 = Clock::now();
    state.PauseTiming();
    // Whatever still changes after the first screen (and the idle moment a
    // user would look at it).
    auto tFinal = LastOutput(master, t1, 300, 1000);
    rss = ResidentKb(pid);
    state.ResumeTiming();
    auto t2 = Clock::now();
    (void)!write(master, "\x1bx", 2);  // Alt+X
    // Drain until the child has ended.
    std::string rest;
    ReadUntil(
        master, rest, [](const std::string&) { return false; }, 2000);
    int status = 0;
    waitpid(pid, &status, 0);
    auto t3 = Clock::now();
    close(master);
    firstMs += Ms(t1 - t0);
    finalMs += Ms(tFinal - t0);
    exitMs += Ms(t3 - t2);
    ++runs;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tav did not end with exit code 0");
      break;
    }
  }
  if (runs > 0) {
    state.counters["first_screen_ms"] = firstMs / runs;
    state.counters["final_frame_ms"] = finalMs / runs;
    state.counters["exit_ms"] = exitMs / runs;
    state.counters["rss_kb"] = static_cast<double>(rss);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(ProcessStartup)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// A start directory made current with the common services set up in this
// process; put back and removed when it goes.
class InProcessStartDir {
 public:
  InProcessStartDir() : dir_(MakeStartDir()), old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_);
    setenv("TAV_DRIVES", ("C=" + dir_.string()).c_str(), 1);
    ok_ = InitCommonServices(error_);
  }
  ~InProcessStartDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  // False (the benchmark skipped with the console line) when start-up failed.
  bool Ready(benchmark::State& state) {
    if (!ok_) state.SkipWithError(error_.c_str());
    return ok_;
  }

 private:
  std::filesystem::path dir_, old_;
  std::string error_;
  bool ok_ = false;
};

void InProcessStartup(benchmark::State& state) {
  InProcessStartDir start;
  if (!start.Ready(state)) return;
  for (auto _ : state) {
    tv::UseHeadless();
    ShellApp app;
    benchmark::DoNotOptimize(&app);
  }
}
BENCHMARK(InProcessStartup)->Unit(benchmark::kMicrosecond);

void Redraw(benchmark::State& state) {
  InProcessStartDir start;
  if (!start.Ready(state)) return;
  tv::UseHeadless();
  ShellApp app;
  for (auto _ : state) {
    app.Redraw();
    tv::Screen().Invalidate();
    tv::Screen().Update();
  }
}
BENCHMARK(Redraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
