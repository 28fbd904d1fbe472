// The forms that follow the running configuration's date order, clock mode
// and drive lists.
#include <gtest/gtest.h>

#include "services/config.h"
#include "services/dates.h"
#include "services/fieldtext.h"
#include "services/paths.h"
#include "services/real6.h"
#include "services/times.h"

namespace {

// Keeps a copy of the whole record image and puts it back, so the changed date order, clock mode
// and floppy list do not reach other tests.
class ConfiguredForms : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ConfigRecord.Image; }
  void TearDown() override { ConfigRecord.Image = saved_; }
  std::array<std::uint8_t, ConfigSize> saved_{};
};

TEST_F(ConfiguredForms, DefaultsAndChangedSettings) {
  ConfigRecord.SetDefaults();
  // 46800 seconds, which is one in the afternoon.
  Real6 noon = EncodeReal(13 * 3600);
  EXPECT_EQ(FormatDate(1, 5, 1992), " 1/05/1992");
  EXPECT_EQ(FormatTime(13, 0, 0), " 1:00:00pm");
  EXPECT_EQ(FieldToText(noon.data(), noon.size(), 10, 0, ftTimeOfDay), " 1:00:00pm");
  EXPECT_EQ(FloppyIndex('B'), 1);
  // C is not in the default list "AB", and a drive outside the list gives 4.
  EXPECT_EQ(FloppyIndex('C'), 4);

  // The calls below pass no style, so they must follow the record as it is now.
  ConfigRecord.SetWord(cfg::ofsDateOrder, 1);
  ConfigRecord.SetWord(cfg::ofsClockMode, 1);
  EXPECT_EQ(FormatDate(1, 5, 1992), " 5/01/1992");
  EXPECT_EQ(DateToDayNumber(" 5/01/1992"), 4388);
  EXPECT_EQ(DayNumberToDate(4388), " 5/01/1992");
  EXPECT_EQ(FormatTime(13, 0, 0), "13:00:00");
  EXPECT_EQ(SecondsToTime(BlankValue), "  :  :  ");
  EXPECT_TRUE(FieldTextValid("13:00:00", 8, 0, ftTimeOfDay));
  EXPECT_EQ(FieldToText(noon.data(), noon.size(), 8, 0, ftTimeOfDay), "13:00:00");

  ConfigRecord.SetStr(cfg::ofsFloppyList, cfg::roomFloppyList, "BA");
  // The index is the position in the list, not the letter: "BA" puts B at 0 and A at 1.
  EXPECT_EQ(FloppyIndex('A'), 1);
  EXPECT_EQ(FloppyIndex('B'), 0);
}

}  // namespace
