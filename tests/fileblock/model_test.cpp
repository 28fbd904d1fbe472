// Random operations checked after every step against sqlite3 holding the
// same rows, then the checker.
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>

#include "fileblock/check.h"
#include "scratch.h"

namespace {

// The reference for the B-trees: one table holds the entries of all indexes, told apart by idx. It
// enforces no uniqueness, so the test adds an entry only after the Fileblock has accepted it.
class Oracle {
 public:
  Oracle() {
    sqlite3_open(":memory:", &db_);
    Exec("CREATE TABLE k(idx INTEGER, key BLOB, rec INTEGER)");
    Exec("CREATE INDEX ko ON k(idx, key, rec)");
  }
  ~Oracle() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    ASSERT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }
  void Add(int idx, const std::string& key, std::int32_t rec) {
    Run("INSERT INTO k VALUES(?,?,?)", idx, key, rec);
  }
  // Deletes by key and record number together, so other records with an equal key stay. A row that
  // is not there is no error for sqlite.
  void Remove(int idx, const std::string& key, std::int32_t rec) {
    Run("DELETE FROM k WHERE idx=? AND key=? AND rec=?", idx, key, rec);
  }
  // The entries of one index in the order the B-tree must hold them: bytes
  // compared unsigned (sqlite's BLOB order), then the record number.
  std::vector<std::pair<std::string, std::int32_t>> Ordered(int idx, bool desc) {
    std::vector<std::pair<std::string, std::int32_t>> out;
    sqlite3_stmt* st = nullptr;
    // Both columns turn round for the backward order: among equal keys the highest record number
    // then comes first, the exact mirror of the forward walk.
    sqlite3_prepare_v2(db_,
                       desc ? "SELECT key, rec FROM k WHERE idx=? ORDER BY key DESC, rec DESC"
                            : "SELECT key, rec FROM k WHERE idx=? ORDER BY key, rec",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, idx);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
      // sqlite returns a null pointer for a blob of length zero, and empty keys do occur here, so
      // null is replaced before the string is built.
      out.emplace_back(std::string(p ? p : "", sqlite3_column_bytes(st, 0)),
                       sqlite3_column_int(st, 1));
    }
    sqlite3_finalize(st);
    return out;
  }
  // First entry with key >= the given one.
  bool AtOrAfter(int idx, const std::string& key, std::pair<std::string, std::int32_t>& got) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_,
                       "SELECT key, rec FROM k WHERE idx=? AND key>=? ORDER BY key, rec LIMIT 1",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, idx);
    // The data pointer of a std::string is not null even when the string is empty, so an empty key
    // is bound as an empty blob. A null pointer would bind SQL NULL, and comparing with NULL
    // matches no row.
    sqlite3_bind_blob(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const bool row = sqlite3_step(st) == SQLITE_ROW;
    // Without a row, got keeps its old value and only the result tells the caller.
    if (row) {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 0));
      got = {std::string(p ? p : "", sqlite3_column_bytes(st, 0)), sqlite3_column_int(st, 1)};
    }
    sqlite3_finalize(st);
    return row;
  }

 private:
  void Run(const char* sql, int idx, const std::string& key, std::int32_t rec) {
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_int(st, 1, idx);
    sqlite3_bind_blob(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 3, rec);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  sqlite3* db_ = nullptr;
};

// One run of the random test. Buffers and KeyAlphabet set the strain: few buffers for the page
// cache, few letters for many collisions.
struct ModelCase {
  const char* Name;
  bool Journal;
  int Buffers;
  int Steps;
  int KeyAlphabet;              // small alphabets make equal keys and prefixes common
  bool GrowThenShrink = false;  // deep trees first, then merges down to the root
  // Every walk reads all three indexes in both directions, so the long run raises this to keep its
  // time down.
  int WalkEvery = 25;
};

class ModelTest : public Scratch, public ::testing::WithParamInterface<ModelCase> {
 protected:
  int Buffers() const override { return GetParam().Buffers; }
};

// The length is drawn from 0 to keyLen inclusive, so empty and full-length keys both occur. An
// alphabet of 4 gives the bytes 00h, FFh, 'C' and 'D'. Large alphabets run past the letters and
// wrap at 256: with 200, the last value is 65 + 199 = 264, stored as 08h.
std::string RandomKey(std::mt19937& rng, int keyLen, int alphabet) {
  std::uniform_int_distribution<int> len(0, keyLen);
  std::string k(len(rng), '\0');
  for (char& c : k) {
    const int v = std::uniform_int_distribution<int>(0, alphabet - 1)(rng);
    // The extremes 00h and FFh are always in play.
    c = static_cast<char>(v == 0 ? 0x00 : v == 1 ? 0xFF : 'A' + v);
  }
  return k;
}

// Compares one index with the oracle in both directions and then by its entry count. After a
// reset, the first step forward must give the lowest entry and the first step backward the
// highest.
void ExpectWalks(Fileblock fb, int k, Oracle& oracle) {
  for (bool desc : {false, true}) {
    const auto want = oracle.Ordered(k, desc);
    std::vector<std::pair<std::string, std::int32_t>> got;
    FbResetKey(fb, k);
    std::int32_t rec = 0;
    std::string key;
    while (true) {
      if (desc)
        FbPrevKey(fb, k, rec, key);
      else
        FbNextKey(fb, k, rec, key);
      if (!FbOk) break;
      got.emplace_back(key, rec);
    }
    // A walk stops on any error, so the code is checked to tell a regular end from a failure on
    // the way.
    EXPECT_EQ(FbErrorCode, desc ? FbErrPrevEnd : FbErrNextEnd);
    ASSERT_EQ(got, want) << "index " << k << (desc ? " backward" : " forward");
  }
  EXPECT_EQ(FbKeysInIndex(fb, k), static_cast<std::int32_t>(oracle.Ordered(k, false).size()));
}

TEST_P(ModelTest, MatchesSqlite) {
  const ModelCase& mc = GetParam();
  // The fixed seed makes a failing step come up again at the same place on the next run.
  std::mt19937 rng(12345);
  Fileblock fb = nullptr;
  // Index 1: short keys without duplicates; 2: full-length keys with
  // duplicates; 3: one-byte keys with duplicates (many equal keys).
  const KeyTable keys = Keys({{6, false}, {30, true}, {1, true}});
  // Indexes count from 1, so element 0 is only a filler.
  const int keyLens[] = {0, 6, 30, 1};
  FbCreate(fb, "MODEL", 64, 3, keys);
  ASSERT_TRUE(FbOk) << FbErrorCode;
  if (mc.Journal) {
    FbSetJournalMode(fb, true);
    ASSERT_TRUE(FbOk) << FbErrorCode;
  }
  Oracle oracle;
  std::map<std::int32_t, std::vector<std::string>> live;  // record -> its keys
  for (int step = 0; step < mc.Steps; ++step) {
    const int op = std::uniform_int_distribution<int>(0, 9)(rng);
    // The share of adds out of ten operations. Normally it is 6. The growing run of 9000 steps
    // adds with 9 in 10 up to step 5400 and with 1 in 10 after that.
    const int addShare = !mc.GrowThenShrink ? 6 : step < mc.Steps * 6 / 10 ? 9 : 1;
    // With no record left there is nothing to remove, so the step adds whatever was drawn.
    if (op < addShare || live.empty()) {
      std::int32_t rec = 0;
      const auto body = Record(64, "R" + std::to_string(step));
      FbAddRecord(fb, rec, body.data());
      ASSERT_TRUE(FbOk) << FbErrorCode;
      std::vector<std::string> ks(4);
      for (int k = 1; k <= 3; ++k) {
        ks[k] = RandomKey(rng, keyLens[k], mc.KeyAlphabet);
        FbInsertKey(fb, k, rec, ks[k]);
        // Only index 1 forbids duplicates; on the other two a refusal is a failure.
        if (k == 1 && !FbOk) {
          // Without duplicates an equal key is refused and nothing changes.
          ASSERT_EQ(FbErrorCode, FbErrDuplicate);
          // Marks that this record has no entry in index 1. The remove branch skips such a key,
          // which belongs to another record.
          ks[k] = "\x01no";
          continue;
        }
        ASSERT_TRUE(FbOk) << FbErrorCode;
        oracle.Add(k, ks[k], rec);
      }
      live[rec] = ks;
    } else {
      auto it = live.begin();
      std::advance(it, std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng));
      for (int k = 1; k <= 3; ++k) {
        if (it->second[k] == "\x01no") continue;
        // The keys are taken out while the record still exists; its slot is freed only after the
        // last of them.
        FbRemoveKey(fb, k, it->first, it->second[k]);
        ASSERT_TRUE(FbOk) << FbErrorCode << " index " << k;
        oracle.Remove(k, it->second[k], it->first);
      }
      // Other records may hold an equal key in index 2. The second removal must still miss, which
      // shows that the record number takes part in the match.
      FbRemoveKey(fb, 2, it->first, it->second[2]);
      EXPECT_EQ(FbErrorCode, FbErrRemoveMissing);
      FbDeleteRecord(fb, it->first);
      ASSERT_TRUE(FbOk) << FbErrorCode;
      live.erase(it);
    }
    // A search from a random key agrees with sqlite's first row at or after it.
    for (int k = 1; k <= 3; ++k) {
      const std::string probe = RandomKey(rng, keyLens[k], mc.KeyAlphabet);
      std::pair<std::string, std::int32_t> want;
      const bool has = oracle.AtOrAfter(k, probe, want);
      std::string key = probe;
      std::int32_t rec = 0;
      // The key goes in as the probe and comes back as the key found, hence the copy. Success must
      // agree with whether sqlite had a row at all.
      FbSearchKey(fb, k, rec, key);
      ASSERT_EQ(FbOk, has) << "search index " << k;
      if (has) {
        EXPECT_EQ(std::make_pair(key, rec), want);
      }
    }
    // The last step is included so that the final state is walked even when the interval does not
    // land on it.
    if (step % mc.WalkEvery == 0 || step == mc.Steps - 1)
      for (int k = 1; k <= 3; ++k) ExpectWalks(fb, k, oracle);
    EXPECT_EQ(FbRecordsInUse(fb), static_cast<std::int32_t>(live.size()));
  }
  EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
  FbClose(fb);
  ASSERT_TRUE(FbOk) << FbErrorCode;
  // Closing and opening again makes the same checks run on what reached the files, not on pages
  // still in memory.
  FbOpen(fb, "MODEL");
  ASSERT_TRUE(FbOk) << FbErrorCode;
  EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
  for (int k = 1; k <= 3; ++k) ExpectWalks(fb, k, oracle);
}

// The name of each case becomes the suffix of its test name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Runs, ModelTest,
                         ::testing::Values(ModelCase{"Plain", false, 8, 1500, 4},
                                           ModelCase{"WideAlphabet", false, 8, 1500, 40},
                                           ModelCase{"Journal", true, 8, 600, 4},
                                           ModelCase{"LargeCache", false, 512, 1500, 40},
                                           ModelCase{"DeepTrees", false, 8, 9000, 200, true, 300}),
                         [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
