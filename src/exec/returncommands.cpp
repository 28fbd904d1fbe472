/*
 * Writes two small scripts into a new temporary folder and keeps it first on PATH while the object
 * lives; the destructor puts PATH back, then deletes them.
 */
#include "exec/returncommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dos/env.h"

namespace {

constexpr const char* kNames[] = {"EXIT", "M"};
constexpr char kScript[] =
    "#!/bin/sh\n"
    "# Ends the command shell this is typed in, back to Tavora.\n"
    "kill -HUP \"$PPID\"\n";

}  // namespace

ReturnCommands::ReturnCommands() {
  std::string pattern = dos::HostTempPattern("tav-return-");
  // folder_ is set only once the folder exists, so an empty one tells the destructor there is
  // nothing to undo.
  if (!::mkdtemp(pattern.data())) return;
  folder_ = pattern;
  for (const char* name : kNames) {
    std::string path = folder_ + "/" + name;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
    if (fd < 0) continue;
    ssize_t n = ::write(fd, kScript, sizeof kScript - 1);
    (void)n;
    ::close(fd);
  }
  const char* old = std::getenv("PATH");
  hadPath_ = old != nullptr;
  if (old) oldPath_ = old;
  // An unset or empty PATH adds no colon, since an empty entry would mean the current directory.
  std::string path = folder_ + (old && *old ? ":" + oldPath_ : std::string());
  ::setenv("PATH", path.c_str(), 1);
}

ReturnCommands::~ReturnCommands() {
  if (folder_.empty()) return;
  if (hadPath_)
    ::setenv("PATH", oldPath_.c_str(), 1);
  else
    ::unsetenv("PATH");
  for (const char* name : kNames) ::unlink((folder_ + "/" + name).c_str());
  ::rmdir(folder_.c_str());
}
