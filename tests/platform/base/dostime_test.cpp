// The packed DOS date and time, in a fixed time zone so that local time is
// known; python's datetime gives the seconds of each case.
#include "platform/base/dostime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

constexpr uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  return uint32_t((year - 1980) << 9 | month << 5 | day) << 16 |
         uint32_t(hour << 11 | minute << 5 | second / 2);
}

class DosTime : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_)
      setenv("TZ", oldTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(DosTime, PackAndUnpack) {
  struct Case {
    int64_t seconds;  // datetime(...).replace(tzinfo=timezone.utc).timestamp()
    uint32_t packed;
    int64_t back;  // what the packed form stands for
    const char* why;
  } cases[] = {
      {1709214330, Packed(2024, 2, 29, 13, 45, 30), 1709214330, "a leap day, even seconds"},
      {1709214331, Packed(2024, 2, 29, 13, 45, 30), 1709214330, "odd seconds round down"},
      {315532800, Packed(1980, 1, 1, 0, 0, 0), 315532800, "the first day there is"},
      {0, Packed(1980, 1, 1, 0, 0, 0), 315532800, "before 1980: the first day"},
      {4354819199, Packed(2107, 12, 31, 23, 59, 58), 4354819198, "the last second seven bits hold"},
      {7258118400, Packed(2107, 1, 1, 0, 0, 0), 4323283200, "2200 keeps its day in 2107"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(base::PackDosTime(c.seconds), c.packed);
    EXPECT_EQ(base::UnpackDosTime(c.packed), c.back);
  }
}

}  // namespace
