// The swap image, in TAV.SWP or in the EMS stand-in:
//
// | Offset | Size     | Meaning                                        |
// |--------|----------|------------------------------------------------|
// | 0      | SwapSize | the arena's used part, byte for byte, from its |
// |        |          | base up; written in 32 KB pieces (EMS: 16 KB   |
// |        |          | pages, logical page n at n * 16384)            |
//
// No header: the image lives only while the child runs and is removed on
// every way out.
#include "exec/swapexec.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "exec/commandline.h"
#include "platform/base/ascii.h"
#include "platform/dos/arena.h"
#include "platform/dos/disk.h"
#include "platform/dos/drives.h"
#include "platform/dos/env.h"
#include "platform/dos/errors.h"
#include "platform/dos/paths.h"
#include "platform/dos/signals.h"
#include "platform/dos/spawn.h"

bool UseEmsSwap = true;
bool QuietEmsSwap = true;
bool AllowFloppySwap = false;
bool HiddenSwapFile = true;
uint32_t EmsStandInPages = 0;
dos::Arena* SwapArena = nullptr;

namespace {

constexpr std::size_t kFilePiece = 32768;
constexpr std::size_t kEmsPage = 16384;

// Everything the exit and signal handlers touch is plain data.
struct SwapState {
  volatile sig_atomic_t EmsInUse = 0;
  int EmsHandle = -1;
  volatile sig_atomic_t FileInUse = 0;
  int SwapHandle = -1;
  char SwapFileName[4096] = {};  // host path, for unlink in a handler
  std::size_t SwapSize = 0;
};
SwapState gSwap;
bool gShowMessages = true;
bool gEmsPagesRead = false;
std::string gLastError;
bool gSaveFailed = false;
bool gRefused = false;

struct sigaction gOldTerm, gOldHup;
void OnSignal(int sig);

void ReleasePlace() {
  if (gSwap.EmsInUse) {
    ::close(gSwap.EmsHandle);
    gSwap.EmsHandle = -1;
    gSwap.EmsInUse = 0;
  } else if (gSwap.FileInUse) {
    ::close(gSwap.SwapHandle);
    ::unlink(gSwap.SwapFileName);
    gSwap.SwapHandle = -1;
    gSwap.FileInUse = 0;
  }
}

void OnExit() { ReleasePlace(); }

// SIGTERM / SIGHUP: remove the image, then go the way the signal went before
// (the screen layer's handler restores the terminal), else die of it.
void OnSignal(int sig) {
  if (gSwap.FileInUse) ::unlink(gSwap.SwapFileName);
  dos::PassSignalOn(sig, sig == SIGTERM ? gOldTerm : gOldHup, OnSignal);
}

void Say(const char* bytes, std::size_t n) {
  if (!gShowMessages) return;
  while (n > 0) {
    ssize_t w = ::write(2, bytes, n);
    if (w <= 0) return;
    bytes += w;
    n -= static_cast<std::size_t>(w);
  }
}
template <std::size_t N>
void Say(const char (&s)[N]) {
  Say(s, N - 1);
}

bool EmsPresent() {
  if (!gEmsPagesRead) {
    gEmsPagesRead = true;
    if (EmsStandInPages == 0)
      if (const char* kb = std::getenv("TAV_EMS_KB"); kb && *kb)
        EmsStandInPages = static_cast<uint32_t>(std::strtoul(kb, nullptr, 10) / 16);
  }
  return EmsStandInPages > 0;
}

bool PrepareFile(const std::string& swapFile) {
  if (swapFile.empty()) {
    gLastError = "no swap file path";
    return false;
  }
  if (swapFile.size() > SwapPathMax) {
    gLastError = "swap file path longer than 79 characters";
    return false;
  }
  char drive =
      swapFile.size() >= 2 && swapFile[1] == ':' ? base::UpCase(swapFile[0]) : dos::CurrentDrive();
  if (!AllowFloppySwap && dos::IsFloppyDrive(drive)) {
    gLastError = "swap file refused on a floppy drive";
    return false;
  }
  int64_t free = dos::DiskFree(drive);
  if (free < 0 || static_cast<uint64_t>(free) <= gSwap.SwapSize) {
    gLastError = "not enough free space for the swap file";
    return false;
  }
  auto host = dos::ToHost(swapFile);
  if (!host || host->size() >= sizeof gSwap.SwapFileName) {
    gLastError = "swap file path cannot be mapped";
    return false;
  }
  // An old image of that name is replaced only when it is a regular file of
  // ours; a link or anything else in its place makes the create below fail.
  struct stat st {};
  if (::lstat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
    ::unlink(host->c_str());
  int fd = ::open(host->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    gLastError = std::string("cannot create the swap file: ") + std::strerror(errno);
    return false;
  }
  std::strcpy(gSwap.SwapFileName, host->c_str());
  gSwap.SwapHandle = fd;
  gSwap.FileInUse = 1;
  return true;
}

bool PrepareEms() {
  if (!UseEmsSwap || !EmsPresent()) return false;
  uint64_t pages = (gSwap.SwapSize + kEmsPage - 1) / kEmsPage;
  if (pages > EmsStandInPages) return false;
  int fd = ::memfd_create("tav-ems", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (::ftruncate(fd, static_cast<off_t>(pages * kEmsPage)) != 0) {
    ::close(fd);
    return false;
  }
  gSwap.EmsHandle = fd;
  gSwap.EmsInUse = 1;
  if (QuietEmsSwap) gShowMessages = false;
  return true;
}

bool PreparePlace(const std::string& swapFile) {
  if (gSwap.EmsInUse || gSwap.FileInUse) {
    gLastError = "a swap is already in progress";
    return false;
  }
  gSwap.SwapSize = SwapArena->UsedSize();
  if (PrepareEms()) return true;
  return PrepareFile(swapFile);
}

// Copies the used part to the image or back; false on any error or short transfer.
bool CopyImage(bool save) {
  int fd = gSwap.EmsInUse ? gSwap.EmsHandle : gSwap.SwapHandle;
  std::size_t piece = gSwap.EmsInUse ? kEmsPage : kFilePiece;
  uint8_t* base = SwapArena->Base();
  for (std::size_t at = 0; at < gSwap.SwapSize; at += piece) {
    std::size_t n = std::min(piece, gSwap.SwapSize - at);
    ssize_t done = save ? ::pwrite(fd, base + at, n, static_cast<off_t>(at))
                        : ::pread(fd, base + at, n, static_cast<off_t>(at));
    if (done != static_cast<ssize_t>(n)) return false;
  }
  return true;
}

std::vector<std::string> SplitTail(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t b = i;
    while (i < s.size() && s[i] != ' ') ++i;
    if (i > b) out.push_back(s.substr(b, i - b));
  }
  return out;
}

// The child's argument vector in one malloc block, outside the arena: while
// the arena's pages are given back nothing in it may be read or allocated.
class OutsideArgv {
 public:
  explicit OutsideArgv(const HostCommand& hc) {
    std::size_t count = hc.Args.size() + 1;
    std::size_t bytes = (count + 1) * sizeof(char*) + hc.Program.size() + 1;
    for (const std::string& a : hc.Args) bytes += a.size() + 1;
    block_ = static_cast<char**>(std::malloc(bytes));
    if (!block_) return;
    char* text = reinterpret_cast<char*>(block_ + count + 1);
    auto put = [&](std::size_t i, const std::string& str) {
      block_[i] = text;
      std::memcpy(text, str.c_str(), str.size() + 1);
      text += str.size() + 1;
    };
    put(0, hc.Program);
    for (std::size_t i = 0; i < hc.Args.size(); ++i) put(i + 1, hc.Args[i]);
    block_[count] = nullptr;
  }
  ~OutsideArgv() { std::free(block_); }
  OutsideArgv(const OutsideArgv&) = delete;
  OutsideArgv& operator=(const OutsideArgv&) = delete;
  bool Valid() const { return block_ != nullptr; }
  char* const* Argv() const { return block_; }

 private:
  char** block_ = nullptr;
};

}  // namespace

const std::string& SwapExecError() { return gLastError; }
void SetShowMessages(bool show) { gShowMessages = show; }
bool ShowMessages() { return gShowMessages; }
bool SwapImageSaveFailed() { return gSaveFailed; }
bool SwapCommandRefused() { return gRefused; }

void InitSwapEngine() {
  static bool done = false;
  if (!SwapArena) SwapArena = &dos::Arena::Instance();
  // The stand-in's size from the start, for System Info to show before
  // anything has been swapped.
  EmsPresent();
  if (done) return;
  done = true;
  std::atexit(OnExit);
}

int16_t SwapExec(const std::string& command, bool useShell, SwapProgressProc progress,
                 const std::string& swapFile) {
  InitSwapEngine();
  gLastError.clear();
  gSaveFailed = false;
  gRefused = false;
  if (command.size() > CommandMax) {
    gLastError = "command longer than 255 characters";
    gRefused = true;
    return 1;
  }
  HostCommand hc;
  if (command.empty() || useShell) {
    hc = ShellCommandFor(command);
  } else {
    std::size_t blank = command.find(' ');
    std::string program = command.substr(0, blank);
    auto host = dos::ToHost(program);
    hc.Program = host ? *host : program;
    if (blank != std::string::npos) hc.Args = SplitTail(command.substr(blank));
  }
  // The command shell's path has its field, whether it runs the line or a
  // line runs through the interpreter that hands it to the shell.
  if (hc.Program.size() > ComSpecMax ||
      ((command.empty() || useShell) && dos::ComSpecHost().size() > ComSpecMax)) {
    gLastError = "command shell path longer than 127 characters";
    gRefused = true;
    return 1;
  }
  OutsideArgv argv(hc);

  // The used part is empty when nothing is allocated: there is nothing to
  // save, and the child simply runs.
  bool saving = SwapArena->UsedSize() > 0;
  if (saving && !PreparePlace(swapFile)) return -5;

  if (progress) progress(0, 0);
  if (command.empty() && progress) {
    std::size_t paragraphs = SwapArena->Capacity() / 16;
    progress(1, static_cast<uint16_t>((paragraphs > 241 ? paragraphs - 241 : 0) / 64));
  }
  ExportDriveTable();

  // Nothing can stop the child now but a failed save; SIGTERM and SIGHUP
  // remove the image on their way out.
  struct sigaction onSig {};
  onSig.sa_handler = OnSignal;
  sigemptyset(&onSig.sa_mask);
  sigaction(SIGTERM, &onSig, &gOldTerm);
  sigaction(SIGHUP, &onSig, &gOldHup);
  // Ctrl-C and Ctrl-\ do nothing while the shell is half gone.
  dos::SavedInterrupts interrupts = dos::IgnoreInterrupts();

  int result = 1;
  // Whatever was allocated since the place was prepared is part of the image.
  gSwap.SwapSize = SwapArena->UsedSize();
  Say("Swapping out...");
  bool saved = !saving || CopyImage(true);
  if (saved) {
    Say("\r               \r");
    if (!saving || SwapArena->ReleaseUsed()) {
      int status = 0;
      result = argv.Valid() ? dos::SpawnWaitArgv(argv.Argv()[0], argv.Argv(), status)
                            : dos::deNotEnoughMemory;
      if (saving) {
        bool tty = ::isatty(2);
        if (tty)
          Say("\x1b"
              "7");
        Say("\r\nSwapping in...");
        if (!CopyImage(false)) {
          // Half the shell is gone: nothing sound is left to return to.
          static const char msg[] = "\r\nUnable to read back the swap image\r\n";
          ::write(2, msg, sizeof msg - 1);
          ReleasePlace();
          ::_exit(1);
        }
        Say("\r              \r");
        if (tty)
          Say("\x1b"
              "8");
      }
    } else {
      gLastError = "the arena's pages could not be given back";
      gSaveFailed = true;
    }
  } else {
    gLastError = "the swap image could not be saved";
    gSaveFailed = true;
    Say("\r               \r");
  }
  dos::RestoreInterrupts(interrupts);
  sigaction(SIGTERM, &gOldTerm, nullptr);
  sigaction(SIGHUP, &gOldHup, nullptr);

  if (progress && (!command.empty() || result != 0)) progress(2, 0);
  if (progress) progress(3, 0);
  if (result != 0 && gLastError.empty()) gLastError = "the program could not be started";
  ReleasePlace();
  return static_cast<int16_t>(result);
}
