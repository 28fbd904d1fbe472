// The DOS error texts: every code the errno table can yield has its text, and
// a box's report carries both the text and the number.
#include "platform/base/doserrors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

TEST(DosErrors, EveryCodeFromTheHostHasItsText) {
  for (int err = 1; err < 134; ++err) {
    int code = base::DosErrorFromErrno(err);
    EXPECT_NE(base::DosErrorText(code).rfind("DOS error", 0), 0u)
        << "errno " << err << " gives code " << code;
  }
}

// The host's own failures, through the one errno table to what a box says.
TEST(DosErrors, ReportsWhatTheHostSaid) {
  auto failure = [](int result) { return result < 0 ? base::DosErrorFromErrno(errno) : 0; };
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  struct Case {
    int code;
    const char* report;
  } cases[] = {
      {failure(::open("/nonexistent/tav", O_RDONLY)), "File not found (DOS error 2)"},
      {failure(::open("/dev/null/tav", O_RDONLY)), "Path not found (DOS error 3)"},
      {failure(::mkdir("/", 0700)), "File exists (DOS error 80)"},
      {failure(static_cast<int>(::write(full, "x", 1))), "Disk is full (DOS error 39)"},
      {0, "No error (DOS error 0)"},
      {99, "DOS error 99"},  // no text of its own: the number alone, once
  };
  ::close(full);
  for (const Case& c : cases) EXPECT_EQ(base::DosErrorReport(c.code), c.report);
  EXPECT_EQ(base::DosErrorText(5), "Access denied");
}

}  // namespace
