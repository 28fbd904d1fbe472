// Repair and condense: every damage of the record manager's table taken back
// out of files of the tavdb layout (keys in front, no form), the dump before
// the damage as the oracle; a leftover journal replayed or discarded; and
// what a repair refuses, leaving the files as they were.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "fileblock/check.h"
#include "fileblock/tavdb.h"
#include "scratch.h"
#include "support/fileblockdamage.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Outcome {
  int Rc;
  std::string Out, Err;
};

class RepairTest : public Scratch {
 protected:
  static Outcome Tavdb(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int rc = TavdbRun(args, in, out, err);
    return {rc, out.str(), err.str()};
  }
  // The records of the dump in slot order, without their numbers; freed
  // slots left out.
  static std::vector<std::string> Records(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("  record ", 0) != 0) continue;
      const std::size_t blank = line.find(' ', 9);
      const std::string body = line.substr(blank + 1);
      if (body != "free") out.push_back(body);
    }
    return out;
  }
  // R: 70 lines K001..K070 with a body, record 2 deleted: a root with two
  // leaves, a freed slot the condensing closes.
  void BuildR() {
    ASSERT_EQ(Tavdb({"create", "R", "24", "4"}).Rc, 0);
    std::string lines;
    for (int i = 1; i <= 70; ++i) {
      char line[32];
      std::snprintf(line, sizeof line, "K%03d\tbody%d\n", i, i);
      lines += line;
    }
    ASSERT_EQ(Tavdb({"load", "R"}, lines).Rc, 0);
    ASSERT_EQ(Tavdb({"delete", "R", "2"}).Rc, 0);
  }
  bool NewSetLeft() const {
    for (const auto& e : std::filesystem::directory_iterator(Root))
      if (e.path().filename().string()[0] == '~') return true;
    return false;
  }
};

TEST_F(RepairTest, EveryDamageOfTheTableTakenOut) {
  // Without a form the record length, the key count and the key lengths
  // come from the headers: where the damage took them, they are given as
  // for create. Only a data file cut inside its header is beyond repair.
  const std::set<std::string> shapeLost = {"KeyCount80h",   "KeyCount101",  "RecLenTooSmall",
                                           "PageSizeOdd",   "PageSizeZero", "PageSizeMostNegative",
                                           "IndexHeaderCut"};
  for (const FileblockDamage& c : FileblockDamageTable(4, 6 + 62 * (4 + 9))) {
    SCOPED_TRACE(c.Name);
    for (const char* ext : {".DB3", ".IX", ".DIA"}) std::filesystem::remove(std::string("R") + ext);
    BuildR();
    const Outcome before = Tavdb({"dump", "R"});
    ASSERT_EQ(Records(before.Out).size(), 69u);
    const char* path = c.Index ? "R.IX" : "R.DB3";
    Bytes b = Slurp(path);
    c.Damage(b);
    Spit(path, b);
    const Bytes damagedData = Slurp("R.DB3"), damagedIndex = Slurp("R.IX");
    EXPECT_EQ(Tavdb({"check", "R"}).Rc, 1);
    Outcome repair = Tavdb({"repair", "R"});
    if (shapeLost.count(c.Name) || c.Name == std::string("ShortHeader")) {
      EXPECT_EQ(repair.Rc, 1) << repair.Out;
      if (shapeLost.count(c.Name)) {
        EXPECT_NE(repair.Err.find(": give"), std::string::npos) << repair.Err;
      }
      EXPECT_EQ(Slurp("R.DB3"), damagedData);
      EXPECT_EQ(Slurp("R.IX"), damagedIndex);
      EXPECT_FALSE(NewSetLeft());
      repair = Tavdb({"repair", "R", "24", "4"});
    }
    EXPECT_FALSE(NewSetLeft());
    if (c.Name == std::string("ShortHeader")) {
      EXPECT_EQ(repair.Rc, 1);
      EXPECT_EQ(repair.Err, "10070 File read error (the data file holds no header)\n");
      EXPECT_EQ(Slurp("R.DB3"), damagedData);
      continue;
    }
    ASSERT_EQ(repair.Rc, 0) << repair.Err;
    EXPECT_EQ(repair.Out, "69 records kept, 1 slot dropped, records renumbered\n");
    const Outcome check = Tavdb({"check", "R"});
    EXPECT_EQ(check.Rc, 0) << check.Out << check.Err;
    const Outcome after = Tavdb({"dump", "R"});
    EXPECT_EQ(Records(after.Out), Records(before.Out));
    EXPECT_NE(after.Out.find("Allocated 69 RecLen 24"), std::string::npos) << after.Out;
    EXPECT_EQ(Tavdb({"find", "R", "1", "K003"}).Out, "K003\t2\n");  // record 3 is record 2 now
  }
}

// A journal left by a change cut short is replayed before the records are
// read, so the repair starts from the state before that change; one that
// cannot be replayed is discarded. The new set has no journal.
TEST_F(RepairTest, LeftoverJournalReplayedOrDiscarded) {
  struct Case {
    const char* why;
    Bytes journal;
    const char* says;
  } cases[] = {
      {"only its end record", {0x00, 0xD0, 0x07}, ", the journal replayed first"},
      {"a record of no known type",
       {0x00, 0x88, 0x13},
       ", a journal that could not be replayed discarded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    for (const char* ext : {".DB3", ".IX", ".DIA"}) std::filesystem::remove(std::string("R") + ext);
    BuildR();
    const std::vector<std::string> before = Records(Tavdb({"dump", "R"}).Out);
    Spit("R.DIA", c.journal);
    const Outcome repair = Tavdb({"repair", "R"});
    ASSERT_EQ(repair.Rc, 0) << repair.Err;
    EXPECT_EQ(repair.Out,
              std::string("69 records kept, 1 slot dropped, records renumbered") + c.says + "\n");
    EXPECT_FALSE(std::filesystem::exists("R.DIA"));
    EXPECT_EQ(Tavdb({"check", "R"}).Rc, 0);
    EXPECT_EQ(Records(Tavdb({"dump", "R"}).Out), before);
  }
}

// Files the repair does not touch: open in this process (a window holds
// them), locked by another process, or of another shape than asked for.
TEST_F(RepairTest, RefusalsLeaveTheFiles) {
  BuildR();
  PagestackInit();
  const Bytes data = Slurp("R.DB3"), index = Slurp("R.IX");
  RepairShape shape;
  shape.KeyOf = [](std::string_view rec, int, const KeyTable&) {
    return std::string(rec.substr(1, static_cast<unsigned char>(rec[0])));
  };
  RepairResult r;

  Fileblock fb = nullptr;
  FbOpen(fb, "R");
  ASSERT_TRUE(FbOk);
  FbRepair("R", shape, r);
  EXPECT_EQ(FbErrorCode, FbErrAlreadyOpen);
  FbClose(fb);

  // Another process holds the files until the pipe closes.
  int opened[2], done[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(done[1]);
    Fileblock held = nullptr;
    FbOpen(held, "R");
    char answer = FbOk ? 'y' : 'n';
    if (write(opened[1], &answer, 1) != 1 || read(done[0], &answer, 1) < 0) _exit(1);
    _exit(0);
  }
  close(done[0]);
  char answer = 0;
  ASSERT_EQ(read(opened[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  FbRepair("R", shape, r);
  EXPECT_EQ(FbErrorCode, FbErrLockFailed);
  close(done[1]);
  waitpid(child, nullptr, 0);

  struct Case {
    const char* why;
    std::int32_t recLen;
    int keyCount;
    KeyTable keys;
    std::uint16_t error;
  } cases[] = {
      {"another record length", 40, -1, {}, FbErrRecLen},
      {"a longer key", 24, 1, Keys({{5, false}}), FbErrKeyCount},
      {"duplicates allowed", 24, 1, Keys({{4, true}}), FbErrKeyCount},
      {"a second key", 24, 2, Keys({{4, false}, {4, false}}), FbErrKeyCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RepairShape other = shape;
    other.RecLen = c.recLen;
    other.KeyCount = c.keyCount;
    other.Keys = c.keys;
    FbRepair("R", other, r);
    EXPECT_EQ(FbErrorCode, c.error);
    EXPECT_FALSE(r.Problem.empty());
  }
  EXPECT_EQ(Slurp("R.DB3"), data);
  EXPECT_EQ(Slurp("R.IX"), index);
  EXPECT_FALSE(NewSetLeft());
  FbRepair("NONE", shape, r);
  EXPECT_EQ(FbErrorCode, FbErrFileNotFound);
}

}  // namespace
