#include "platform/dos/spawn.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/env.h"
#include "platform/dos/errors.h"

extern char** environ;

namespace dos {

namespace {

// The child being waited for and a SIGTERM / SIGHUP that came meanwhile:
// plain data, for the handler.
volatile sig_atomic_t gChild = 0;
volatile sig_atomic_t gPending = 0;

void PassOn(int sig) {
  gPending = sig;
  if (pid_t child = gChild) {
    // An interactive shell ignores SIGTERM: a hang-up ends it and its jobs.
    ::kill(child, sig);
    ::kill(child, SIGHUP);
    ::kill(child, SIGCONT);
    pid_t group = ::getpgid(child);
    if (group > 0 && group != ::getpgrp()) {
      ::kill(-group, sig);
      ::kill(-group, SIGHUP);
      ::kill(-group, SIGCONT);
    }
  }
}

// Waits for the child; once a signal was passed on, a child that is still
// there after three seconds is killed.
int WaitFor(pid_t pid) {
  int status = 0;
  int waited = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, gPending ? WNOHANG : 0);
    if (r == pid) return status;
    if (r < 0 && errno != EINTR) return 0;
    if (r == 0) {
      if (++waited > 60) {
        ::kill(pid, SIGKILL);
        pid_t group = ::getpgid(pid);
        if (group > 0 && group != ::getpgrp()) ::kill(-group, SIGKILL);
      }
      ::usleep(50000);
    }
  }
}

}  // namespace

int SpawnWait(const std::string& program, const std::vector<std::string>& args, int& exitStatus) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return SpawnWaitArgv(program.c_str(), argv.data(), exitStatus);
}

int SpawnWaitArgv(const char* program, char* const argv[], int& exitStatus, const char* stdinPath) {
  exitStatus = 0;
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGTTOU, SIGTTIN})
    sigaddset(&defaults, s);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  if (stdinPath) posix_spawn_file_actions_addopen(&files, 0, stdinPath, O_RDONLY, 0);

  SavedInterrupts interrupts = IgnoreInterrupts();
  // Ctrl-Z in the child stops the waiting parent plainly too: a handler of
  // the screen's would take the terminal back on the way out of the stop,
  // under the feet of the program that still runs. A child that makes
  // itself the terminal's foreground (an interactive shell) leaves us in
  // the background: touching the terminal then must not stop us.
  struct sigaction plain {
  }, ignore{}, oldTstp{}, oldTtou{}, oldTerm{}, oldHup{}, passOn{};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  passOn.sa_handler = PassOn;
  sigemptyset(&passOn.sa_mask);
  sigaction(SIGTSTP, &plain, &oldTstp);
  sigaction(SIGTTOU, &ignore, &oldTtou);
  const bool foreground = ::isatty(0) && ::tcgetpgrp(0) == ::getpgrp();

  pid_t pid = 0;
  gPending = 0;
  sigaction(SIGTERM, &passOn, &oldTerm);
  sigaction(SIGHUP, &passOn, &oldHup);
  int rc = std::strchr(program, '/') != nullptr
               ? posix_spawn(&pid, program, &files, &attr, argv, environ)
               : posix_spawnp(&pid, program, &files, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
  int result = deOk;
  if (rc != 0) {
    result = DosErrorFromErrno(rc);
    if (rc == ENOENT || rc == ENOTDIR) result = deFileNotFound;
  } else {
    gChild = pid;
    if (gPending) PassOn(gPending);  // it came before the child was known
    int status = WaitFor(pid);
    gChild = 0;
    exitStatus = WIFEXITED(status)     ? WEXITSTATUS(status)
                 : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                       : 1;
  }
  // The terminal is ours again, whatever the child left it to.
  if (foreground && ::tcgetpgrp(0) != ::getpgrp()) ::tcsetpgrp(0, ::getpgrp());
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  RestoreInterrupts(interrupts);
  sigaction(SIGTSTP, &oldTstp, nullptr);
  if (int sig = gPending) {
    // Now the signal does what it would have done (the terminal restored,
    // TAV.SWP removed, the program ended), never stopped by the terminal.
    gPending = 0;
    ::raise(sig);
  }
  sigaction(SIGTTOU, &oldTtou, nullptr);
  return result;
}

SavedInterrupts IgnoreInterrupts() {
  SavedInterrupts saved;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &saved.Int);
  sigaction(SIGQUIT, &ignore, &saved.Quit);
  return saved;
}

void RestoreInterrupts(const SavedInterrupts& saved) {
  sigaction(SIGINT, &saved.Int, nullptr);
  sigaction(SIGQUIT, &saved.Quit, nullptr);
}

std::string ProgramBesideSelf(const std::string& name) {
  char self[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = 0;
  std::string path(self);
  path.resize(path.rfind('/') + 1);
  path += name;
  return ::access(path.c_str(), X_OK) == 0 ? path : std::string();
}

int RunShellLine(const std::string& line, int& exitStatus, const std::string& stdinHost) {
  std::string shell = ComSpecHost();
  const char* argv[] = {shell.c_str(), "-c", line.c_str(), nullptr};
  return SpawnWaitArgv(shell.c_str(), const_cast<char* const*>(argv), exitStatus,
                       stdinHost.empty() ? nullptr : stdinHost.c_str());
}

}  // namespace dos
