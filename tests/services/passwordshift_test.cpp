// The password shift is a setting of the site, with the amount the files of
// this system have always been written with when it is not set.
#include "services/passwordshift.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(PasswordShiftSetting, TakenFromTheEnvironment) {
  struct Case {
    const char* value;  // nullptr: not set
    bool ok;
    int shift;
  } cases[] = {
      {nullptr, true, 23}, {"", true, 23},  // unset or empty: the default
      {"0", true, 0},      {"255", true, 255}, {"7", true, 7},    {"256", false, 23},
      {"-1", false, 23},   {"1x", false, 23},  {" 5", false, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    if (c.value)
      setenv(PasswordShiftVariable, c.value, 1);
    else
      unsetenv(PasswordShiftVariable);
    PasswordShift = 99;
    std::string error;
    EXPECT_EQ(TakePasswordShiftSetting(error), c.ok);
    EXPECT_EQ(PasswordShift, c.shift);
    EXPECT_EQ(error.empty(), c.ok) << error;
  }
  unsetenv(PasswordShiftVariable);
  PasswordShift = DefaultPasswordShift;
}

}  // namespace
