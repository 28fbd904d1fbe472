// A failed write in journal mode rolls the change back at once: the
// operation reports its 1000x number and the files are as before.
#include <functional>
#include <sstream>

#include "fileblock/check.h"
#include "fileblock/netdrive.h"
#include "scratch.h"

namespace {

class RollbackTest : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    FbCreate(fb_, "RB", 30, 1, Keys({{6, false}}));
    for (int i = 0; i < 62; ++i) {
      std::int32_t rec = 0;
      FbAddRecord(fb_, rec, Record(30, "r").data());
      FbInsertKey(fb_, 1, rec, Key(i));
    }
    // The root is full. Record 63 leaves a freed slot; 64 has no key, so
    // deleting it leaves the index sound.
    std::int32_t rec = 0;
    FbAddRecord(fb_, rec, Record(30, "freed").data());
    FbAddRecord(fb_, rec, Record(30, "keyless record").data());
    FbDeleteRecord(fb_, 63);
    ASSERT_TRUE(FbOk);
    FbSetJournalMode(fb_, true);
    ASSERT_TRUE(FbOk);
  }
  static std::string Key(int i) { return "k" + std::to_string(100 + i); }
  Fileblock fb_ = nullptr;
};

struct ChangeCase {
  const char* Name;
  std::uint16_t Rollback;
  std::function<void(Fileblock)> Change;
};

TEST_F(RollbackTest, EveryFailedWriteRollsBack) {
  const std::vector<ChangeCase> cases = {
      {"InsertSplittingTheRoot", FbErrSaveInsertKey, [](Fileblock fb) { FbInsertKey(fb, 1, 1, "k0a"); }},
      {"AddReusingAFreedSlot", FbErrSaveAdd,
       [](Fileblock fb) {
         std::int32_t rec = 0;
         FbAddRecord(fb, rec, Record(30, "new").data());
       }},
      // Its link must not be left in the record's first bytes.
      {"DeleteRecord", FbErrSaveDelete, [](Fileblock fb) { FbDeleteRecord(fb, 64); }},
      {"RemoveKey", FbErrSaveRemoveKey, [](Fileblock fb) { FbRemoveKey(fb, 1, 3, Key(3)); }},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Entries before = WalkIndex(fb_);
    const std::int32_t inUse = FbRecordsInUse(fb_);
    std::vector<unsigned char> record64(30);
    FbReadRecord(fb_, 64, record64.data());
    const bool wasFree = FbSlotIsFree(fb_, 64);
    bool done = false;
    for (long n = 1; !done && n < 200; ++n) {
      fb::FaultPlan plan;
      plan.FailWrite = n;
      fb::Faults = &plan;
      c.Change(fb_);
      fb::Faults = nullptr;
      done = FbOk;
      if (!done) {
        EXPECT_EQ(FbErrorCode, c.Rollback) << "failed write " << n;
        EXPECT_EQ(FbErrorClass(), 3);
        EXPECT_EQ(WalkIndex(fb_), before) << "failed write " << n;
        EXPECT_EQ(FbRecordsInUse(fb_), inUse);
        std::vector<unsigned char> now(30);
        FbReadRecord(fb_, 64, now.data());
        EXPECT_EQ(now, record64) << "failed write " << n;
        EXPECT_EQ(FbSlotIsFree(fb_, 64), wasFree);
        EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{}) << "failed write " << n;
      }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{});
  }
  FbClose(fb_);
  EXPECT_TRUE(FbOk);
  EXPECT_FALSE(Exists("RB.DIA"));
}

TEST_F(RollbackTest, ClosingInJournalModeKeepsTheHeaders) {
  std::int32_t rec = 0;
  FbAddRecord(fb_, rec, Record(30, "x").data());
  FbInsertKey(fb_, 1, rec, "zzz");
  const std::int32_t allocated = fb_->Areas[0].Allocated;
  FbClose(fb_);
  ASSERT_TRUE(FbOk);
  FbOpen(fb_, "RB");
  ASSERT_TRUE(FbOk);
  EXPECT_EQ(fb_->Areas[0].Allocated, allocated);
  EXPECT_EQ(FbKeysInIndex(fb_, 1), 63);
  EXPECT_EQ(FbRecordsInUse(fb_), 64);
  EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{});
}

TEST(FbStartUp, RefusesTooSmallACacheAndStartsOnALocalDrive) {
  dos::Drive c;
  c.Letter = 'C';
  c.Host = "/tmp";
  dos::SetDriveTable({c});
  std::ostringstream out;
  EXPECT_FALSE(FbStartUp("C:\\", 7, out));
  EXPECT_EQ(out.str(), "Insufficient memory\n");
  std::ostringstream fine;
  EXPECT_TRUE(FbStartUp("C:\\TAVORA", 8, fine));
  EXPECT_TRUE(FbStartUp("Q:\\TAVORA", 8, fine));  // a drive not mapped is no network drive
  EXPECT_EQ(fine.str(), "");
  PagestackRelease();
}

}  // namespace
