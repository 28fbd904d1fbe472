#include "exec/returncommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kNames[] = {"EXIT", "M"};
constexpr char kScript[] =
    "#!/bin/sh\n"
    "# Ends the command shell this is typed in, back to Tavora.\n"
    "kill -HUP \"$PPID\"\n";

}  // namespace

ReturnCommands::ReturnCommands() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tav-return-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (!::mkdtemp(buf.data())) return;
    folder_ = buf.data();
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
    std::string path = folder_ + (old && *old ? ":" + oldPath_ : std::string());
    ::setenv("PATH", path.c_str(), 1);
}

ReturnCommands::~ReturnCommands() {
    if (folder_.empty()) return;
    if (hadPath_) ::setenv("PATH", oldPath_.c_str(), 1);
    else ::unsetenv("PATH");
    for (const char* name : kNames) ::unlink((folder_ + "/" + name).c_str());
    ::rmdir(folder_.c_str());
}
