#include "install/partialfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/dos/signals.h"

namespace {

constexpr int Signals[] = {SIGHUP, SIGTERM, SIGINT};
constexpr const char Prefix[] = ".tav";
constexpr std::size_t PrefixLength = sizeof Prefix - 1, RandomLength = 6;

// What the handler touches: plain data.
char PartialPath[PATH_MAX];
volatile sig_atomic_t PartialActive = 0;
struct sigaction Previous[3];

int SlotOf(int sig) {
  for (int i = 0; i < 3; ++i)
    if (Signals[i] == sig) return i;
  return 0;
}

// Removes the partial file, then goes the way the signal went before.
void OnSignal(int sig) {
  if (PartialActive) ::unlink(PartialPath);
  dos::PassSignalOn(sig, Previous[SlotOf(sig)], OnSignal);
}

// Once, at the first partial file: the handlers that were there stay behind
// this one. A signal the program ignores (started under nohup) stays
// ignored: the file is not pulled away from a run that goes on.
void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  for (int i = 0; i < 3; ++i) {
    sigaction(Signals[i], nullptr, &Previous[i]);
    if (Previous[i].sa_handler != SIG_IGN) sigaction(Signals[i], &sa, nullptr);
  }
}

sigset_t Blocked() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : Signals) sigaddset(&set, s);
  return set;
}

}  // namespace

int CreatePartialFile(const std::string& folder, std::string& path) {
  InstallHandlers();
  path = folder + "/" + Prefix + std::string(RandomLength, 'X');
  if (path.size() >= sizeof PartialPath) {
    errno = ENAMETOOLONG;
    return -1;
  }
  // No signal between the file's making and its registration.
  const sigset_t block = Blocked();
  sigset_t old;
  sigprocmask(SIG_BLOCK, &block, &old);
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  const int saved = errno;
  if (fd >= 0) {
    std::memcpy(PartialPath, path.c_str(), path.size() + 1);
    PartialActive = 1;
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return fd;
}

void PartialFileDone() { PartialActive = 0; }

bool IsPartialFileName(const std::string& name) {
  if (name.size() != PrefixLength + RandomLength || name.compare(0, PrefixLength, Prefix) != 0)
    return false;
  for (std::size_t i = PrefixLength; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

int RemovePartialFiles(const std::string& folder) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    if (!IsPartialFileName(e->d_name)) continue;
    const std::string path = folder + "/" + e->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0)
      ++removed;
  }
  ::closedir(d);
  return removed;
}
