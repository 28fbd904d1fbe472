#include "platform/dos/spawn.h"

#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/env.h"
#include "platform/dos/errors.h"

extern char** environ;

namespace dos {

int SpawnWait(const std::string& program, const std::vector<std::string>& args, int& exitStatus) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return SpawnWaitArgv(program.c_str(), argv.data(), exitStatus);
}

int SpawnWaitArgv(const char* program, char* const argv[], int& exitStatus) {
    exitStatus = 0;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTSTP);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    SavedInterrupts interrupts = IgnoreInterrupts();
    // Ctrl-Z in the child stops the waiting parent plainly too: a handler of
    // the screen's would take the terminal back on the way out of the stop,
    // under the feet of the program that still runs.
    struct sigaction plain {}, oldTstp {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(SIGTSTP, &plain, &oldTstp);

    pid_t pid = 0;
    int rc = std::strchr(program, '/') != nullptr
                 ? posix_spawn(&pid, program, nullptr, &attr, argv, environ)
                 : posix_spawnp(&pid, program, nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    int result = deOk;
    if (rc != 0) {
        result = DosErrorFromErrno(rc);
        if (rc == ENOENT || rc == ENOTDIR) result = deFileNotFound;
    } else {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
    }
    RestoreInterrupts(interrupts);
    sigaction(SIGTSTP, &oldTstp, nullptr);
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

int RunShellLine(const std::string& line, int& exitStatus) {
    return SpawnWait(ComSpecHost(), {"-c", line}, exitStatus);
}

}  // namespace dos
