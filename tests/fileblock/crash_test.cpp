// Power loss after every write or sync of a run of changes: the files that
// remain open sound, hold every committed change, and nothing half-done.
#include <map>
#include <set>

#include "fileblock/check.h"
#include "scratch.h"

namespace {

struct State {
  Entries Index1, Index2;
  std::map<std::int32_t, std::vector<unsigned char>> Records;
  bool operator==(const State&) const = default;
};

constexpr std::int32_t RecLen = 24;

State Capture(Fileblock fb) {
  State s{WalkIndex(fb, 1), WalkIndex(fb, 2), {}};
  for (const auto& [key, rec] : s.Index1) {
    std::vector<unsigned char> r(RecLen);
    FbReadRecord(fb, rec, r.data());
    s.Records[rec] = r;
  }
  return s;
}

std::string Key1(int i) { return "K" + std::to_string(1000 + i * 7 % 500); }
std::string Key2(int i) { return std::string(1, static_cast<char>('a' + i % 3)); }

// A record with its two keys, and a record and its keys removed.
bool AddWithKeys(Fileblock fb, int i) {
  std::int32_t rec = 0;
  std::vector<unsigned char> body(RecLen, static_cast<unsigned char>(i));
  FbAddRecord(fb, rec, body.data());
  if (FbOk) FbInsertKey(fb, 1, rec, Key1(i));
  if (FbOk) FbInsertKey(fb, 2, rec, Key2(i));
  return FbOk;
}

bool RemoveWithKeys(Fileblock fb, std::int32_t rec) {
  std::vector<unsigned char> body(RecLen);
  FbReadRecord(fb, rec, body.data());
  if (FbOk) FbRemoveKey(fb, 1, rec, Key1(body[0]));
  if (FbOk) FbRemoveKey(fb, 2, rec, Key2(body[0]));
  if (FbOk) FbDeleteRecord(fb, rec);
  return FbOk;
}

// One change made of steps, committed when all of them worked.
template <typename Steps>
bool Change(Fileblock fb, Steps steps) {
  FbBeginChange(fb);
  const bool ok = steps();
  FbEndChange(fb, ok);
  return ok && FbOk;
}

bool AddOne(Fileblock fb, int i) {
  return Change(fb, [&] { return AddWithKeys(fb, i); });
}

bool DeleteOne(Fileblock fb, const std::string& key) {
  std::int32_t rec = 0;
  FbFindKey(fb, 1, rec, key);
  return FbOk && Change(fb, [&] { return RemoveWithKeys(fb, rec); });
}

// The records' contents, whatever their numbers (a repair condenses).
std::multiset<std::vector<unsigned char>> Bodies(const State& s) {
  std::multiset<std::vector<unsigned char>> out;
  for (const auto& [rec, body] : s.Records) out.insert(body);
  return out;
}

// The numbers the records carry, readable in a failure.
std::vector<int> Numbers(const std::multiset<std::vector<unsigned char>>& bodies) {
  std::vector<int> out;
  for (const auto& body : bodies) out.push_back(body[0]);
  return out;
}

// The shape of these files for a repair: every byte of a record is its
// number (a freed slot's link breaks that), the keys follow from it.
RepairShape RepairOfTheseFiles() {
  RepairShape shape;
  shape.RecLen = RecLen;
  shape.KeyCount = 2;
  shape.Keys[0] = {5, false};
  shape.Keys[1] = {1, true};
  shape.IsLive = [](std::string_view rec, bool, const KeyTable&) {
    return rec.find_first_not_of(rec[0]) == std::string_view::npos;
  };
  shape.KeyOf = [](std::string_view rec, int k, const KeyTable&) {
    const int i = static_cast<unsigned char>(rec[0]);
    return k == 1 ? Key1(i) : Key2(i);
  };
  return shape;
}

// Records 2 and 4 deleted, then three records added, in one change: the
// slots come from the chain, the third from its older part.
bool DeleteTwoAddThree(Fileblock fb) {
  return Change(fb, [&] {
    return RemoveWithKeys(fb, 2) && RemoveWithKeys(fb, 4) && AddWithKeys(fb, 90) &&
           AddWithKeys(fb, 91) && AddWithKeys(fb, 92);
  });
}

// Without a journal, or with an undo journal, a change counts once flushed.
enum class Journal { None, Durable, Undo };

struct CrashCase {
  const char* Name;
  Journal Kind;
  fb::FaultMode Mode;
};

class CrashTest : public Scratch, public ::testing::WithParamInterface<CrashCase> {
 protected:
  // 70 entries per index, so that the trees have two levels and the changes
  // below split, redistribute and merge pages.
  void Build() {
    Fileblock fb = nullptr;
    FbCreate(fb, "CR", RecLen, 2, Keys({{5, false}, {1, true}}));
    ASSERT_TRUE(FbOk);
    for (int i = 0; i < 70; ++i) ASSERT_TRUE(AddOne(fb, i));
    FbClose(fb);
    ASSERT_TRUE(FbOk);
    data_ = Slurp("CR.DB3");
    index_ = Slurp("CR.IX");
  }

  // Runs the changes and returns how many were committed; states[i] is what
  // the files hold after change i returned (states[0] before any), taken on
  // a run without faults. Without the journal, committed means flushed.
  int Run(std::vector<State>* states) {
    Spit("CR.DB3", data_);
    Spit("CR.IX", index_);
    std::filesystem::remove("CR.DIA");
    Fileblock fb = nullptr;
    FbOpen(fb, "CR");
    if (!FbOk) return -1;
    if (states) states->push_back(Capture(fb));
    if (GetParam().Kind == Journal::Durable) FbSetJournalMode(fb, true);
    if (GetParam().Kind == Journal::Undo) FbSetUndoJournal(fb, true);
    int committed = 0;
    for (int i = 70; i < 85; ++i) {
      const bool ok = i == 84      ? DeleteTwoAddThree(fb)
                      : i % 3 == 2 ? DeleteOne(fb, Key1(i - 60))
                                   : AddOne(fb, i);
      if (!ok) break;
      if (GetParam().Kind != Journal::Durable) {
        FbFlush(fb);
        if (!FbOk) break;
      }
      if (states) states->push_back(Capture(fb));
      ++committed;
    }
    FbCloseAll();
    return committed;
  }

  std::vector<unsigned char> data_, index_;
};

TEST_P(CrashTest, EveryCrashPointLeavesSoundFiles) {
  Build();
  std::vector<State> full;
  fb::FaultPlan count;
  fb::Faults = &count;
  ASSERT_EQ(Run(&full), 15);
  fb::Faults = nullptr;
  const long points = count.Count;
  ASSERT_GT(points, 14);
  for (long n = 1; n <= points; ++n) {
    SCOPED_TRACE("crash after write or sync " + std::to_string(n));
    fb::FaultPlan plan;
    plan.StopAfter = n;
    plan.Mode = GetParam().Mode;
    fb::Faults = &plan;
    const int committed = Run(nullptr);
    fb::Faults = nullptr;
    ASSERT_GE(committed, 0);
    Fileblock fb = nullptr;
    FbOpen(fb, "CR");
    if (GetParam().Kind != Journal::Durable && !FbOk) {
      // Without a durable journal a change under way leaves the in-use mark
      // (or a header the open rejects): refused, never opened half-done. A
      // repair takes the records from the data file: every committed one the
      // change under way leaves alone is there, and nothing that was never
      // written.
      EXPECT_NE(FbErrorCode, 0);
      RepairResult repaired;
      FbRepair("CR", RepairOfTheseFiles(), repaired);
      ASSERT_TRUE(FbOk) << FbErrorCode << " " << repaired.Problem;
      FbOpen(fb, "CR");
      ASSERT_TRUE(FbOk) << FbErrorCode;
      EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
      const auto now = Bodies(Capture(fb));
      const auto before = Bodies(full[committed]);
      const auto after =
          committed + 1 < static_cast<int>(full.size()) ? Bodies(full[committed + 1]) : before;
      for (const auto& body : before)
        if (after.count(body)) EXPECT_TRUE(now.count(body)) << "record " << int(body[0]) << " lost";
      for (const auto& body : now)
        EXPECT_TRUE(before.count(body) || after.count(body))
            << "record " << int(body[0]) << " never written";
      FbClose(fb);
      continue;
    }
    ASSERT_TRUE(FbOk) << FbErrorCode << " " << FbErrorText(FbErrorCode);
    EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
    const State now = Capture(fb);
    const bool asCommitted = now == full[committed];
    const bool nextDone =
        committed + 1 < static_cast<int>(full.size()) && now == full[committed + 1];
    EXPECT_TRUE(asCommitted || nextDone) << "committed " << committed;
    FbClose(fb);
    // A repair after the replay keeps what the open found: a record the
    // rolled-back change had written past the restored end stays out.
    RepairResult repaired;
    FbRepair("CR", RepairOfTheseFiles(), repaired);
    ASSERT_TRUE(FbOk) << FbErrorCode << " " << repaired.Problem;
    FbOpen(fb, "CR");
    ASSERT_TRUE(FbOk) << FbErrorCode;
    EXPECT_EQ(Numbers(Bodies(Capture(fb))), Numbers(Bodies(now))) << "committed " << committed;
    FbClose(fb);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CrashTest,
    ::testing::Values(CrashCase{"JournalDrop", Journal::Durable, fb::FaultMode::Drop},
                      CrashCase{"JournalKeep", Journal::Durable, fb::FaultMode::Keep},
                      CrashCase{"JournalGarble", Journal::Durable, fb::FaultMode::Garble},
                      CrashCase{"PlainDrop", Journal::None, fb::FaultMode::Drop},
                      CrashCase{"PlainKeep", Journal::None, fb::FaultMode::Keep},
                      CrashCase{"PlainGarble", Journal::None, fb::FaultMode::Garble},
                      CrashCase{"UndoDrop", Journal::Undo, fb::FaultMode::Drop},
                      CrashCase{"UndoGarble", Journal::Undo, fb::FaultMode::Garble}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
