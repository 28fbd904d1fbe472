#include "platform/bios/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>

extern char** environ;

namespace bios {

namespace {

constexpr uint8_t Ready = prNotBusy | prSelected;
constexpr uint8_t Busy = prSelected;
constexpr std::size_t ErrorTextRoom = 200;

// A program whose input was closed, until it has ended.
struct Ending {
  int Port = 0;
  pid_t Pid = -1;
  int ErrFd = -1;
  bool Accepted = true;
  std::string ErrorText;
};

struct Port {
  PrinterTarget Target;
  int Fd = -1;
  pid_t Pid = -1;  // the program of a Program target
  int ErrFd = -1;  // its standard error
  std::string ErrorText;
  bool Accepted = true;
  bool Holding = false;
  uint8_t Held = 0;
};

std::array<Port, PrinterPortCount> ports;
std::vector<Ending> endings;

void ReadErrors(int fd, std::string& text) {
  if (fd < 0) return;
  char buf[256];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0)
    if (text.size() < ErrorTextRoom)
      text.append(buf,
                  std::min<std::size_t>(static_cast<std::size_t>(n), ErrorTextRoom - text.size()));
}

bool SpawnProgram(Port& p) {
  const std::vector<std::string>& args = p.Target.Argv;
  if (args.empty()) return false;
  int in[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, in[0], 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&files, err[1], 2);
  // Its own process group, so keys at the terminal never reach it, and the
  // signals in their default state whatever this program did with them.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  ::close(in[0]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(err[0]);
    return false;
  }
  ::fcntl(in[1], F_SETFL, ::fcntl(in[1], F_GETFL) | O_NONBLOCK);
  ::fcntl(err[0], F_SETFL, ::fcntl(err[0], F_GETFL) | O_NONBLOCK);
  p.Fd = in[1];
  p.Pid = pid;
  p.ErrFd = err[0];
  p.ErrorText.clear();
  p.Accepted = true;
  return true;
}

bool Open(Port& p) {
  if (p.Fd >= 0) return true;
  switch (p.Target.kind) {
    case PrinterTarget::None: return false;
    case PrinterTarget::Program: return SpawnProgram(p);
    case PrinterTarget::Path: {
      // A FIFO without a reader refuses at once (ENXIO) instead of waiting;
      // a plain file collects one job after the other.
      struct stat st {};
      bool plain = ::stat(p.Target.HostPath.c_str(), &st) != 0 || S_ISREG(st.st_mode);
      int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
      if (plain) flags |= O_APPEND | O_CREAT;
      p.Fd = ::open(p.Target.HostPath.c_str(), flags, 0666);
      p.Accepted = true;
      return p.Fd >= 0;
    }
  }
  return false;
}

// Closes the target; a program goes on to the list of endings.
void Close(int index, bool dropHeld) {
  Port& p = ports[static_cast<std::size_t>(index)];
  if (p.Fd >= 0) ::close(p.Fd);
  p.Fd = -1;
  if (p.Pid > 0) endings.push_back({index, p.Pid, p.ErrFd, p.Accepted, p.ErrorText});
  p.Pid = -1;
  p.ErrFd = -1;
  if (dropHeld) p.Holding = false;
}

// One write of one byte. A reader that went away is EPIPE here, never the
// signal that would end the program: SIGPIPE is blocked around the write
// and a pending one taken away.
int WriteByte(int fd, uint8_t ch) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t w;
  do w = ::write(fd, &ch, 1);
  while (w < 0 && errno == EINTR);
  int err = w == 1 ? 0 : (w < 0 ? errno : EAGAIN);
  if (err == EPIPE) {
    timespec zero{};
    sigtimedwait(&pipeSet, nullptr, &zero);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return err;
}

// Sends the held character; the status that follows.
uint8_t Flush(int index) {
  Port& p = ports[static_cast<std::size_t>(index)];
  if (!Open(p)) return prIoError;
  ReadErrors(p.ErrFd, p.ErrorText);
  if (!p.Holding) return Ready;
  int err = WriteByte(p.Fd, p.Held);
  if (err == 0) {
    p.Holding = false;
    return Ready;
  }
  if (err == EAGAIN || err == EWOULDBLOCK) return Busy;
  // The target is gone or broken: closed, to be opened afresh on the next
  // request, the character still held.
  p.Accepted = false;
  Close(index, false);
  return err == ENOSPC || err == EDQUOT ? prPaperOut | prIoError : prIoError;
}

bool ValidPort(int port) { return port >= 0 && port < PrinterPortCount; }

}  // namespace

void SetPrinterTarget(int port, PrinterTarget target) {
  if (!ValidPort(port)) return;
  PrinterEndJob(port);
  ports[static_cast<std::size_t>(port)].Target = std::move(target);
}

const PrinterTarget& GetPrinterTarget(int port) {
  static const PrinterTarget none;
  return ValidPort(port) ? ports[static_cast<std::size_t>(port)].Target : none;
}

uint8_t PrinterStatus(int port) { return ValidPort(port) ? Flush(port) : prIoError; }

uint8_t PrinterPrint(int port, uint8_t ch) {
  if (!ValidPort(port)) return prIoError;
  Port& p = ports[static_cast<std::size_t>(port)];
  if (p.Holding) {
    // The one before has not gone out yet: this one cannot be taken.
    uint8_t status = Flush(port);
    if (p.Holding) return status & ~prNotBusy;
  }
  p.Held = ch;
  p.Holding = true;
  return Flush(port);
}

void PrinterEndJob(int port) {
  if (ValidPort(port)) Close(port, true);
}

bool PrinterJobOpen(int port) {
  return ValidPort(port) && ports[static_cast<std::size_t>(port)].Fd >= 0;
}

bool PrinterJobEnded(PrinterJobResult& result) {
  for (auto it = endings.begin(); it != endings.end(); ++it) {
    ReadErrors(it->ErrFd, it->ErrorText);
    int status = 0;
    pid_t got = ::waitpid(it->Pid, &status, WNOHANG);
    if (got == 0) continue;
    ReadErrors(it->ErrFd, it->ErrorText);
    if (it->ErrFd >= 0) ::close(it->ErrFd);
    result.Port = it->Port;
    result.Accepted = it->Accepted;
    result.ErrorText = it->ErrorText;
    if (got < 0)
      result.ExitStatus = 0;  // reaped elsewhere: nothing is known
    else
      result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    endings.erase(it);
    return true;
  }
  return false;
}

}  // namespace bios
