// Key order, splits, merges and stepping of the B-tree indexes.
#include "fileblock/check.h"
#include "fileblock/page.h"
#include "scratch.h"

namespace {

// Holds one open Fileblock with two empty indexes, created anew for each test. Index 1 takes keys
// of up to 30 bytes and refuses a second entry with the same key; index 2 takes up to 5 bytes and
// allows duplicates. The calls report through the globals FbOk and FbErrorCode, so a result has to
// be checked before the next call replaces it.
class BtreeTest : public Scratch {
 protected:
  void SetUp() override {
    Scratch::SetUp();
    FbCreate(fb_, "BT", 40, 2, Keys({{30, false}, {5, true}}));
    ASSERT_TRUE(FbOk);
  }
  // Steps from a reset position until a call fails, and returns the pairs in the order met, last
  // entry first when back is set. Any error ends the loop, not just the end of the index, and FbOk
  // is false on return.
  std::vector<std::pair<std::string, std::int32_t>> Walk(int k, bool back = false) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    FbResetKey(fb_, k);
    std::int32_t rec = 0;
    std::string key;
    while (true) {
      if (back)
        FbPrevKey(fb_, k, rec, key);
      else
        FbNextKey(fb_, k, rec, key);
      if (!FbOk) break;
      out.emplace_back(key, rec);
    }
    return out;
  }
  // The page as it is on disk, after a flush.
  fb::Page DiskPage(int k, std::int32_t page) {
    // Without the flush, changes still held in memory would be missing from the bytes read below.
    // Index k has its own area, Areas[k]; Areas[0] belongs to the data file.
    FbFlush(fb_);
    const auto ix = Slurp("BT.IX");
    fb::Page pg;
    EXPECT_TRUE(fb::UnpackPage(ix.data() + fb::SlotOffset(fb_, k, page), fb_->Areas[k].KeyLen,
                               fb_->Areas[k].Allocated, pg, true));
    return pg;
  }
  // Index entries name records in use, as the checker demands.
  void AddRecords(int n) {
    // In a fresh file the records get the numbers 1 to n, so a test can insert key i for record i
    // and still satisfy FbCheck.
    for (int i = 0; i < n; ++i) {
      std::int32_t rec = 0;
      FbAddRecord(fb_, rec, Record(40, "r").data());
    }
  }
  // Leading zeros make byte order agree with number order for 0 to 9999; without them "10" would
  // sort before "9".
  static std::string Num(int i) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", i);
    return b;
  }
  Fileblock fb_ = nullptr;
};

TEST_F(BtreeTest, EmptyIndexAnswersEveryQuery) {
  std::int32_t rec = 0;
  std::string key = "A";
  FbResetKey(fb_, 1);
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrNextEnd);
  // The second reset lets the backward step start from a fresh position instead of the one the
  // failed FbNextKey left.
  FbResetKey(fb_, 1);
  FbPrevKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrPrevEnd);
  FbSearchKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrNoLarger);
  FbFindKey(fb_, 1, rec, "A");
  EXPECT_EQ(FbErrorCode, FbErrNoMatch);
  EXPECT_EQ(FbErrorClass(), 1);
  FbRemoveKey(fb_, 1, 1, "A");
  EXPECT_EQ(FbErrorCode, FbErrRemoveMissing);
}

TEST_F(BtreeTest, InvalidKeyNumbersChangeNothing) {
  std::int32_t rec = 0;
  std::string key;
  // Only 1 and 2 are valid here: 0 is the data file's area, 3 is past the last index and -1 lies
  // before the array.
  for (int keyNo : {0, 3, -1}) {
    EXPECT_EQ(FbKeysInIndex(fb_, keyNo), 0);
    EXPECT_EQ(FbErrorCode, 10167);
    FbResetKey(fb_, keyNo);
    EXPECT_EQ(FbErrorCode, 10171);
    FbNextKey(fb_, keyNo, rec, key);
    EXPECT_EQ(FbErrorCode, 10172);
    FbPrevKey(fb_, keyNo, rec, key);
    EXPECT_EQ(FbErrorCode, 10173);
    FbFindKey(fb_, keyNo, rec, "A");
    EXPECT_EQ(FbErrorCode, 10174);
    FbSearchKey(fb_, keyNo, rec, key);
    EXPECT_EQ(FbErrorCode, 10175);
    FbInsertKey(fb_, keyNo, 1, "A");
    EXPECT_EQ(FbErrorCode, 10178);
    FbRemoveKey(fb_, keyNo, 1, "A");
    EXPECT_EQ(FbErrorCode, 10179);
  }
  EXPECT_EQ(fb_->Areas[1].Allocated, 0);
}

TEST_F(BtreeTest, SixtyThreeAscendingKeysMakeTheFirstSplit) {
  AddRecords(63);
  for (int i = 1; i <= 63; ++i) {
    FbInsertKey(fb_, 1, i, Num(i));
    ASSERT_TRUE(FbOk);
  }
  EXPECT_EQ(FbKeysInIndex(fb_, 1), 63);
  // The 63rd key no longer fits in one page. The middle key, 32, moves up into a new root and 31
  // stay on each side: 31 + 1 + 31 = 63. Items count from 1; Child0 leads to the smaller keys and
  // Items[1].Child to the larger ones.
  const fb::Page root = DiskPage(1, fb_->Areas[1].Root);
  ASSERT_EQ(root.Count, 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root.Items[1].Key), root.Items[1].Len),
            Num(32));
  EXPECT_EQ(DiskPage(1, root.Child0).Count, 31);
  EXPECT_EQ(DiskPage(1, root.Items[1].Child).Count, 31);
  EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{});
}

TEST_F(BtreeTest, DuplicatesOrderByRecordNumber) {
  FbInsertKey(fb_, 2, 7, "ABC");
  FbInsertKey(fb_, 2, 3, "ABC");
  ASSERT_TRUE(FbOk);
  using W = std::vector<std::pair<std::string, std::int32_t>>;
  EXPECT_EQ(Walk(2), (W{{"ABC", 3}, {"ABC", 7}}));
  std::int32_t rec = 0;
  // A find by key alone stops at the lowest record number, although 7 was inserted first.
  FbFindKey(fb_, 2, rec, "ABC");
  EXPECT_EQ(rec, 3);
  FbInsertKey(fb_, 2, 7, "ABC");
  EXPECT_EQ(FbErrorCode, FbErrDuplicate);
  FbRemoveKey(fb_, 2, 7, "ABC");
  ASSERT_TRUE(FbOk);
  EXPECT_EQ(Walk(2), (W{{"ABC", 3}}));
  // With duplicates a removal must match key and record number, so this one fails even though
  // "ABC" is still there for record 3.
  FbRemoveKey(fb_, 2, 7, "ABC");
  EXPECT_EQ(FbErrorCode, FbErrRemoveMissing);
}

TEST_F(BtreeTest, WithoutDuplicatesOneEntryPerKey) {
  FbInsertKey(fb_, 1, 5, "ABC");
  FbInsertKey(fb_, 1, 9, "ABC");
  EXPECT_EQ(FbErrorCode, FbErrDuplicate);
  EXPECT_EQ(FbKeysInIndex(fb_, 1), 1);
  // The stored record number is taken, whatever the caller passed.
  FbRemoveKey(fb_, 1, 12345, "ABC");
  EXPECT_TRUE(FbOk);
  EXPECT_EQ(FbKeysInIndex(fb_, 1), 0);
}

TEST_F(BtreeTest, KeysAreCutAndBoundByTheirLength) {
  const std::string k31(31, 'K');
  FbInsertKey(fb_, 1, 1, k31);
  ASSERT_TRUE(FbOk);
  std::int32_t rec = 0;
  FbFindKey(fb_, 1, rec, std::string(30, 'K'));
  EXPECT_TRUE(FbOk);
  // Unlike the 31-byte key above, which is stored as its first 30 bytes, six bytes are not cut to
  // fit this index's five but refused.
  FbInsertKey(fb_, 2, 1, "SIXSIX");
  EXPECT_EQ(FbErrorCode, FbErrKeyTooLong);
  EXPECT_EQ(FbKeysInIndex(fb_, 2), 0);
}

TEST_F(BtreeTest, ByteOrderShorterFirst) {
  // The explicit lengths keep the zero bytes, at which a plain literal would end. Bytes compare as
  // unsigned, so 0xFF comes last.
  std::vector<std::string> ks = {
      "abc", "ABC", "AB", "B", "", "\xFF", std::string("\0A", 2), std::string("\0", 1)};
  for (std::size_t i = 0; i < ks.size(); ++i)
    FbInsertKey(fb_, 1, static_cast<std::int32_t>(i + 1), ks[i]);
  std::vector<std::string> got;
  for (const auto& [k, r] : Walk(1)) got.push_back(k);
  const std::vector<std::string> want = {
      "", std::string("\0", 1), std::string("\0A", 2), "AB", "ABC", "B", "abc", "\xFF"};
  EXPECT_EQ(got, want);
}

TEST_F(BtreeTest, ChangesInvalidateOnlyTheirOwnIndex) {
  FbInsertKey(fb_, 1, 1, "A");
  FbInsertKey(fb_, 2, 1, "A");
  FbInsertKey(fb_, 2, 2, "B");
  std::int32_t rec = 0;
  std::string key;
  FbResetKey(fb_, 1);
  FbResetKey(fb_, 2);
  // The only change after both resets, so just the position in index 1 is lost.
  FbInsertKey(fb_, 1, 2, "B");
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrNextInvalid);
  FbPrevKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrPrevInvalid);
  FbNextKey(fb_, 2, rec, key);
  EXPECT_TRUE(FbOk);
  EXPECT_EQ(key, "A");
}

TEST_F(BtreeTest, SteppingPastTheEndStartsOver) {
  for (int i = 1; i <= 200; ++i) FbInsertKey(fb_, 1, i, Num(i));
  std::int32_t rec = 0;
  std::string key = Num(199);
  FbSearchKey(fb_, 1, rec, key);
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(key, Num(200));
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrNextEnd);
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(key, Num(1));
  FbPrevKey(fb_, 1, rec, key);
  EXPECT_EQ(FbErrorCode, FbErrPrevEnd);
  FbPrevKey(fb_, 1, rec, key);
  EXPECT_EQ(key, Num(200));
  // A missed find leaves the position on the largest smaller entry.
  FbFindKey(fb_, 1, rec, "0100x");
  EXPECT_EQ(FbErrorCode, FbErrNoMatch);
  FbNextKey(fb_, 1, rec, key);
  EXPECT_EQ(key, Num(101));
}

TEST_F(BtreeTest, EmptiedTreeFreesItsPagesAndReusesThem) {
  AddRecords(400);
  for (int i = 1; i <= 400; ++i) FbInsertKey(fb_, 1, i, Num(i));
  const std::int32_t pages = fb_->Areas[1].Allocated;
  const std::int32_t rows = fb_->RowCount;
  ASSERT_GT(pages, 7);
  for (int i = 1; i <= 400; ++i) {
    FbRemoveKey(fb_, 1, i, Num(i));
    ASSERT_TRUE(FbOk) << i;
    // Checking along the way catches a tree damaged by a merge that later removals would hide.
    if (i % 50 == 0) {
      ASSERT_EQ(FbCheck(fb_), std::vector<std::string>{}) << i;
    }
  }
  EXPECT_EQ(fb_->Areas[1].Root, 0);
  EXPECT_EQ(fb_->Areas[1].FreeCount, pages);
  EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{});
  // The keys now arrive in descending order. If freed pages were not taken first, Allocated and
  // RowCount would grow past the values noted before the removals.
  for (int i = 1; i <= 400; ++i) FbInsertKey(fb_, 1, i, Num(401 - i));
  EXPECT_EQ(fb_->Areas[1].Allocated, pages);
  EXPECT_EQ(fb_->RowCount, rows);
  EXPECT_EQ(FbCheck(fb_), std::vector<std::string>{});
}

}  // namespace
