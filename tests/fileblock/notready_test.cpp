// Drive not ready: the record manager's critical-error handler, 10110 from
// every kind of call, and the close that keeps the Fileblock for a retry.
#include <functional>

#include "fileblock/critical.h"
#include "platform/dos/errors.h"
#include "scratch.h"

namespace {

int PreviousCalls = 0;
dos::CriticalAction AskTheUser(char, int, bool) {
  ++PreviousCalls;
  return dos::CriticalAction::Ignore;
}

TEST(FbCriticalHandler, InstalledByInitRestoredByExit) {
  const auto before = dos::SetCriticalErrorHandler(AskTheUser);
  FbInit();
  FbInit();  // again: the handler kept is still the one from before
  EXPECT_EQ(dos::GetCriticalErrorHandler(), fb::CriticalError);
  PreviousCalls = 0;
  fb::TakeDriveNotReady();
  // Drive not ready fails at once and is remembered; the rest goes on.
  EXPECT_EQ(dos::RaiseCriticalError('A', dos::deDriveNotReady, false), dos::CriticalAction::Fail);
  EXPECT_EQ(PreviousCalls, 0);
  EXPECT_TRUE(fb::TakeDriveNotReady());
  EXPECT_FALSE(fb::TakeDriveNotReady());
  EXPECT_EQ(dos::RaiseCriticalError('A', dos::deWriteFault, true), dos::CriticalAction::Ignore);
  EXPECT_EQ(PreviousCalls, 1);
  EXPECT_FALSE(fb::TakeDriveNotReady());
  FbExit();
  EXPECT_EQ(dos::GetCriticalErrorHandler(), AskTheUser);
  dos::SetCriticalErrorHandler(before);
}

class NotReady : public Scratch {
 protected:
  // A database with one record under key "K", flushed.
  void Make() {
    FbCreate(fb_, "ND", 32, 1, Keys({{10, false}}));
    ASSERT_TRUE(FbOk);
    std::int32_t rec = 0;
    FbAddRecord(fb_, rec, Record(32, "first").data());
    FbInsertKey(fb_, 1, rec, "K");
    FbFlush(fb_);
    ASSERT_TRUE(FbOk) << FbErrorCode;
  }
  void DoorOpen(bool open) {
    plan_.NotReady = open;
    fb::Faults = open ? &plan_ : nullptr;
  }
  Fileblock fb_ = nullptr;
  fb::FaultPlan plan_;
};

TEST_F(NotReady, EveryKindOfCallReports10110) {
  Make();
  std::int32_t pending = 0;
  FbAddRecord(fb_, pending, Record(32, "unflushed").data());  // the flush has work
  ASSERT_TRUE(FbOk);
  struct Case {
    const char* What;
    std::function<void()> Call;
  };
  std::vector<unsigned char> buf(32);
  Fileblock other = nullptr;
  const Case cases[] = {
      {"read record", [&] { FbReadRecord(fb_, 1, buf.data()); }},
      {"delete record", [&] { FbDeleteRecord(fb_, 1); }},
      {"flush after a change", [&] { FbFlush(fb_); }},
      {"open", [&] { FbOpen(other, "ND2"); }},
      {"create", [&] { FbCreate(other, "ND3", 32, 0, Keys({})); }},
      {"close", [&] { FbClose(fb_); }},
  };
  for (const Case& c : cases) {
    DoorOpen(true);
    c.Call();
    DoorOpen(false);
    EXPECT_FALSE(FbOk) << c.What;
    EXPECT_EQ(FbErrorCode, FbErrNotReady) << c.What;
    EXPECT_EQ(FbErrorClass(), 2) << c.What;
    EXPECT_EQ(FbErrorText(FbErrorCode), "Drive not ready") << c.What;
  }
  EXPECT_EQ(other, nullptr);
}

TEST_F(NotReady, CloseKeepsTheFileblockUntilTheDiskIsBack) {
  Make();
  std::int32_t rec = 0;
  FbAddRecord(fb_, rec, Record(32, "second").data());
  FbInsertKey(fb_, 1, rec, "L");
  ASSERT_TRUE(FbOk);
  DoorOpen(true);
  FbClose(fb_);
  DoorOpen(false);
  EXPECT_EQ(FbErrorCode, FbErrNotReady);
  ASSERT_NE(fb_, nullptr);
  EXPECT_TRUE(FbIsOpen(fb_));
  // The disk is back: the close completes and nothing is lost.
  FbClose(fb_);
  EXPECT_TRUE(FbOk) << FbErrorCode;
  EXPECT_EQ(fb_, nullptr);
  FbOpen(fb_, "ND");
  ASSERT_TRUE(FbOk) << FbErrorCode;
  EXPECT_EQ(FbRecordsInUse(fb_), 2);
  std::int32_t found = 0;
  FbFindKey(fb_, 1, found, "L");
  EXPECT_TRUE(FbOk);
  EXPECT_EQ(found, rec);
  std::vector<unsigned char> buf(32);
  FbReadRecord(fb_, rec, buf.data());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buf.data())), "second");
}

}  // namespace
