// Checks that need a user whom file modes bind (a read-only file, a folder
// without write permission) also run where the tests run as root, as CI
// does: the check runs in a forked child that keeps its uid but gives up
// every capability for good, so that even the owner of a file is held to
// its mode bits, as any user is.
#pragma once

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace support {

// Why a caller skips when WithoutPrivileges gives no result.
inline constexpr const char* NoUnprivilegedChild =
    "no child process without privileges can be made here, so the check did not run";

// Runs body in the child and returns its result (the checks stay with the
// caller); nullopt when the child could not give up its privileges. A child
// that dies fails the test.
inline std::optional<int> WithoutPrivileges(const std::function<int()>& body) {
  constexpr int kCannotDrop = 77;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    // Root's execve would give the capabilities back; the lock keeps them
    // away from any program the body starts. (Refused to a user who has
    // none to lose, which is fine.)
    prctl(PR_SET_SECUREBITS, SECBIT_NOROOT | SECBIT_NOROOT_LOCKED);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capset, &header, none) != 0) _exit(kCannotDrop);
    int result = body();
    _exit(write(pipeFds[1], &result, sizeof result) == sizeof result ? 0 : 1);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  int result = 0;
  ssize_t got = read(pipeFds[0], &result, sizeof result);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof result) {
    ADD_FAILURE() << "the unprivileged child ended with status " << status;
    return std::nullopt;
  }
  return result;
}

}  // namespace support
