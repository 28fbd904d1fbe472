// A failed change: in journal mode (durable or undo) it is rolled back at
// once, the operation reports its 1000x number and the files are as before;
// without a journal the in-use mark stays. The freed chains serve a change
// the same in every mode.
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
      {"InsertSplittingTheRoot", FbErrSaveInsertKey,
       [](Fileblock fb) { FbInsertKey(fb, 1, 1, "k0a"); }},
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

enum class Mode { Plain, Journal, Undo };

void SetMode(Fileblock fb, Mode m) {
  if (m == Mode::Journal) FbSetJournalMode(fb, true);
  if (m == Mode::Undo) FbSetUndoJournal(fb, true);
}

// What the format gives meaning to: headers, pages, the records in use and
// the order of the freed chain of records.
std::string Picture(Fileblock fb) {
  std::ostringstream out;
  FbDump(fb, out);
  const std::int32_t recLen = fb->Areas[0].SlotSize;
  std::vector<unsigned char> r(recLen);
  for (std::int32_t n = 1; n <= fb->Areas[0].Allocated; ++n) {
    if (FbSlotIsFree(fb, n)) continue;
    FbReadRecord(fb, n, r.data());
    out << n << ":" << std::string(r.begin(), r.end()) << "\n";
  }
  for (std::int32_t n = fb->Areas[0].FreeHead; n > 0;) {
    out << "free " << n << "\n";
    FbReadRecord(fb, n, r.data());
    n = static_cast<std::int32_t>(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24);
  }
  return out.str();
}

class ChainTest : public Scratch {
 protected:
  static std::string Key(int i) { return "k" + std::to_string(1000 + i); }
  // 300 records with their keys; then records 3, 5 and 7 deleted and the
  // keys of 100..250 removed, which frees index pages.
  Fileblock Build(const std::string& name) {
    Fileblock fb = nullptr;
    FbCreate(fb, name, 30, 1, Keys({{6, false}}));
    for (int i = 1; i <= 300; ++i) {
      std::int32_t rec = 0;
      FbAddRecord(fb, rec, Record(30, "record " + std::to_string(i) + " from before").data());
      FbInsertKey(fb, 1, rec, Key(i));
    }
    for (int i : {3, 5, 7}) {
      FbRemoveKey(fb, 1, i, Key(i));
      FbDeleteRecord(fb, i);
    }
    for (int i = 100; i <= 250; ++i) FbRemoveKey(fb, 1, i, Key(i));
    EXPECT_TRUE(FbOk);
    EXPECT_GT(fb->Areas[1].FreeCount, 1);
    FbFlush(fb);
    return fb;
  }
  // One change: record 9 deleted, three records in the freed slots (9 again
  // first, as a replace would have it), then the keys back, on pages from
  // the freed chain.
  static std::vector<std::int32_t> Refill(Fileblock fb) {
    FbRemoveKey(fb, 1, 9, Key(9));
    FbDeleteRecord(fb, 9);
    std::vector<std::int32_t> numbers;
    for (int i = 0; i < 3; ++i) {
      std::int32_t rec = 0;
      FbAddRecord(fb, rec, Record(30, "new record " + std::to_string(i) + " of the change").data());
      FbInsertKey(fb, 1, rec, "n" + std::to_string(i));
      numbers.push_back(rec);
    }
    for (int i = 100; i <= 250; ++i) FbInsertKey(fb, 1, i, Key(i));
    return numbers;
  }
};

TEST_F(ChainTest, EveryModeTakesTheSameSlotsAndPages) {
  struct Result {
    std::vector<std::int32_t> Numbers;
    std::uintmax_t Data, Index;
    std::int32_t FreePages;
  };
  std::vector<Result> results;
  for (Mode m : {Mode::Plain, Mode::Journal, Mode::Undo}) {
    const std::string name = "M" + std::to_string(static_cast<int>(m));
    Fileblock fb = Build(name);
    SetMode(fb, m);
    FbBeginChange(fb);
    std::vector<std::int32_t> numbers = Refill(fb);
    FbEndChange(fb, true);
    ASSERT_TRUE(FbOk);
    EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
    const std::int32_t freePages = fb->Areas[1].FreeCount;
    FbClose(fb);
    ASSERT_TRUE(FbOk);
    results.push_back({numbers, std::filesystem::file_size(name + ".DB3"),
                       std::filesystem::file_size(name + ".IX"), freePages});
  }
  EXPECT_EQ(results[0].Numbers, (std::vector<std::int32_t>{9, 7, 5}));  // last freed first
  for (const Result& r : results) {
    EXPECT_EQ(r.Numbers, results[0].Numbers);
    EXPECT_EQ(r.Data, results[0].Data);
    EXPECT_EQ(r.Index, results[0].Index);
    EXPECT_EQ(r.FreePages, results[0].FreePages);
  }
}

TEST_F(ChainTest, AGroupTakingFromTheChainsRollsBackWhole) {
  for (Mode m : {Mode::Journal, Mode::Undo}) {
    const std::string name = "G" + std::to_string(static_cast<int>(m));
    Fileblock fb = Build(name);
    SetMode(fb, m);
    const std::string before = Picture(fb);
    const auto data = std::filesystem::file_size(name + ".DB3");
    const auto index = std::filesystem::file_size(name + ".IX");
    FbBeginChange(fb);
    Refill(fb);
    std::int32_t rec = 0;
    for (int i = 0; i < 40; ++i) FbAddRecord(fb, rec, Record(30, "grown").data());
    ASSERT_TRUE(FbOk);
    FbEndChange(fb, false);
    EXPECT_TRUE(FbOk) << FbErrorCode;
    EXPECT_EQ(Picture(fb), before) << static_cast<int>(m);
    EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
    FbClose(fb);
    ASSERT_TRUE(FbOk);
    EXPECT_EQ(std::filesystem::file_size(name + ".DB3"), data);
    EXPECT_EQ(std::filesystem::file_size(name + ".IX"), index);
    FbOpen(fb, name);
    ASSERT_TRUE(FbOk);
    EXPECT_EQ(Picture(fb), before);
    FbClose(fb);
  }
}

// Every write of a change failing in turn: without a journal the files keep
// their in-use mark and are refused (never opened half-changed); with an
// undo journal the change is rolled back and the files open as before.
TEST_F(ChainTest, AFailedChangeLeavesNoFilesThatLookClean) {
  for (Mode m : {Mode::Plain, Mode::Undo}) {
    bool done = false;
    for (long n = 1; !done && n < 400; ++n) {
      SCOPED_TRACE("mode " + std::to_string(static_cast<int>(m)) + ", failed write " +
                   std::to_string(n));
      Fileblock fb = Build("F");
      SetMode(fb, m);
      const std::string before = Picture(fb);
      fb::FaultPlan plan;
      plan.FailWrite = n;
      fb::Faults = &plan;
      FbBeginChange(fb);
      Refill(fb);
      const bool changed = FbOk;
      FbEndChange(fb, changed);
      FbClose(fb);
      const bool closed = FbOk;
      fb::Faults = nullptr;
      done = changed && closed;
      FbOpen(fb, "F");
      if (done) {
        ASSERT_TRUE(FbOk);
      } else if (m == Mode::Plain || !closed) {
        EXPECT_EQ(FbErrorCode, FbErrIndexCorrupt);
        if (!changed) EXPECT_EQ(closed, false) << "the close called the files clean";
      } else {
        ASSERT_TRUE(FbOk) << FbErrorCode;
        EXPECT_EQ(Picture(fb), before);
      }
      FbCloseAll();
    }
    EXPECT_TRUE(done);
  }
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
