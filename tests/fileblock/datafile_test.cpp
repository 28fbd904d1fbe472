// The Fileblock handle, its names and the data file with its freed chain.
#include <sys/wait.h>
#include <unistd.h>

#include "fileblock/check.h"
#include "fileblock/names.h"
#include "scratch.h"

namespace {

struct NameCase {
  const char* Name;
  const char* Data;
  const char* Index;
  const char* Journal;
};

// A semicolon separates the data name from the index name; the journal follows the data name and a
// third part is ignored. Blanks are dropped. Only what follows the last dot of the final path
// component is replaced as an extension, so "A.B.C" gives "A.B.DB3" while the dot in "sub.d"
// stays.
const NameCase Names[] = {
    {"C:\\DATA\\TAVGEN", "C:\\DATA\\TAVGEN.DB3", "C:\\DATA\\TAVGEN.IX", "C:\\DATA\\TAVGEN.DIA"},
    {"MY DB", "MYDB.DB3", "MYDB.IX", "MYDB.DIA"},
    {"A;B", "A.DB3", "B.IX", "A.DIA"},
    {"A;B;C", "A.DB3", "B.IX", "A.DIA"},
    {"GEN.DAT", "GEN.DB3", "GEN.IX", "GEN.DIA"},
    {".\\X", ".\\X.DB3", ".\\X.IX", ".\\X.DIA"},
    {"./sub.d/X", "./sub.d/X.DB3", "./sub.d/X.IX", "./sub.d/X.DIA"},
    {"A.B.C", "A.B.DB3", "A.B.IX", "A.B.DIA"},
};

TEST(SplitName, NamesAndExtensions) {
  for (const NameCase& c : Names) {
    const fb::FileNames n = fb::SplitName(c.Name);
    EXPECT_EQ(n.Data, c.Data) << c.Name;
    EXPECT_EQ(n.Index, c.Index) << c.Name;
    EXPECT_EQ(n.Journal, c.Journal) << c.Name;
  }
  // Cut at 64 characters.
  const fb::FileNames n = fb::SplitName(std::string(70, 'N'));
  EXPECT_EQ(n.Data.size(), 64u);
}

using FileblockTest = Scratch;

// The accepted ranges are a record length from 21, 0 to 100 keys, and key lengths from 1 to 30.
// The lower record limit matches the 21-byte header, which occupies slot 0 and so has to fit in
// one record. A refused create must leave neither a handle nor a data file.
TEST_F(FileblockTest, CreateChecksItsArguments) {
  struct Case {
    std::int32_t RecLen;
    int KeyCount;
    std::uint8_t KeyLen;
    std::uint16_t Error;
  };
  const Case cases[] = {
      {20, 1, 10, FbErrRecLen},
      {21, 1, 10, 0},
      {21, 101, 10, FbErrKeyCount},
      {21, -1, 10, FbErrKeyCount},
      {40, 1, 31, FbErrCreateKeyLen},
      {40, 1, 0, FbErrCreateKeyLen},
      {40, 100, 30, 0},
      {40, 0, 0, 0},
  };
  for (const Case& c : cases) {
    KeyTable keys{};
    for (auto& k : keys) k = {c.KeyLen, false};
    Fileblock fb = nullptr;
    FbCreate(fb, "ARGS", c.RecLen, c.KeyCount, keys);
    EXPECT_EQ(FbErrorCode, c.Error) << c.RecLen << " " << c.KeyCount << " " << int(c.KeyLen);
    EXPECT_EQ(FbOk, c.Error == 0);
    if (FbOk) {
      FbClose(fb);
      EXPECT_TRUE(FbOk);
    } else {
      EXPECT_EQ(fb, nullptr);
      EXPECT_FALSE(Exists("ARGS.DB3"));
    }
    // Cases share one name, so a file left by an accepted case would make the Exists check of the
    // next refused one fail. Removing a file that is not there is no error.
    std::filesystem::remove("ARGS.DB3");
    std::filesystem::remove("ARGS.IX");
  }
}

// A create without keys writes no index, so an old one would otherwise remain beside a data file
// it does not belong to.
TEST_F(FileblockTest, CreateWithoutKeysRemovesAnOldIndexAndJournal) {
  Spit("OLD.IX", {1, 2, 3});
  Spit("OLD.DIA", {0, 0xB8, 0x0B});
  Fileblock fb = nullptr;
  FbCreate(fb, "OLD", 30, 0, KeyTable{});
  ASSERT_TRUE(FbOk);
  EXPECT_FALSE(Exists("OLD.IX"));
  EXPECT_FALSE(Exists("OLD.DIA"));
  FbClose(fb);
}

TEST_F(FileblockTest, UnflushedCreateLeavesTheInUseMark) {
  Fileblock fb = nullptr;
  FbCreate(fb, "NEW", 30, 1, Keys({{8, false}}));
  ASSERT_TRUE(FbOk);
  const auto data = Slurp("NEW.DB3");
  ASSERT_EQ(data.size(), 30u);
  // Byte 20 is the in-use mark: 1 from the create until the close writes the finished header,
  // whose last byte is 0 again.
  EXPECT_EQ(data[20], 1);
  // As if the program had stopped here: the copy is refused.
  std::filesystem::copy_file("NEW.DB3", "CPY.DB3");
  std::filesystem::copy_file("NEW.IX", "CPY.IX");
  Fileblock other = nullptr;
  // The copy is opened because NEW itself is still open in this process and would give
  // FbErrAlreadyOpen instead of showing how the mark is treated.
  FbOpen(other, "CPY");
  EXPECT_EQ(FbErrorCode, FbErrIndexCorrupt);
  FbClose(fb);
  ASSERT_TRUE(FbOk);
  const std::vector<unsigned char> header = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0,
                                             0,    30,   0,    0,    0, 1, 0, 0, 0, 0};
  const auto closed = Slurp("NEW.DB3");
  EXPECT_EQ(std::vector<unsigned char>(closed.begin(), closed.begin() + 21), header);
}

TEST_F(FileblockTest, NamesAreDosPaths) {
  std::filesystem::create_directory("Sub");
  Fileblock fb = nullptr;
  FbCreate(fb, "C:\\SUB\\Base", 25, 1, Keys({{4, false}}));  // the folder found whatever its case
  ASSERT_TRUE(FbOk) << FbErrorCode;
  FbClose(fb);
  // The existing folder keeps its own spelling, and the new files keep the case given to FbCreate;
  // later opens match them in any case.
  EXPECT_TRUE(Exists("Sub/Base.DB3"));
  EXPECT_TRUE(Exists("Sub/Base.IX"));
  FbOpen(fb, "c:\\sub\\BASE");
  ASSERT_TRUE(FbOk) << FbErrorCode;
  FbClose(fb);
  ASSERT_EQ(dos::ChDir("C:\\SUB"), 0);  // relative to the DOS current directory, not the host's
  FbOpen(fb, "base");
  EXPECT_TRUE(FbOk) << FbErrorCode;
  FbClose(fb);
  ASSERT_EQ(dos::ChDir("C:\\"), 0);
  struct Case {
    const char* Name;
    std::uint16_t Open, Create;
  };
  // The same bad name gives different codes: an open reports a missing file, a create an invalid
  // path.
  for (const Case& c :
       {Case{"Q:\\BASE", FbErrFileNotFound, FbErrInvalidPath},         // a drive not mapped
        Case{"C:\\NODIR\\BASE", FbErrFileNotFound, FbErrInvalidPath},  // nor the folder
        Case{"BA*E", FbErrFileNotFound, FbErrInvalidPath}}) {          // nor a DOS name
    FbOpen(fb, c.Name);
    EXPECT_EQ(FbErrorCode, c.Open) << c.Name;
    FbCreate(fb, c.Name, 25, 0, KeyTable{});
    EXPECT_EQ(FbErrorCode, c.Create) << c.Name;
    EXPECT_EQ(fb, nullptr);
  }
}

TEST_F(FileblockTest, FreedSlotsAreReusedLastFreedFirst) {
  Fileblock fb = nullptr;
  FbCreate(fb, "SL", 25, 0, KeyTable{});
  for (int i = 1; i <= 8; ++i) {
    std::int32_t rec = 0;
    FbAddRecord(fb, rec, Record(25, "rec" + std::to_string(i)).data());
    ASSERT_EQ(rec, i);
  }
  // Freeing 5 and then 7 leaves the chain 7, 5. The next adds take 7, then 5, and with the chain
  // empty the third is appended as 9. FbRecordSlots also counts slot 0, hence 9 slots for 8
  // records, and 10 at the end.
  FbDeleteRecord(fb, 5);
  FbDeleteRecord(fb, 7);
  EXPECT_EQ(FbRecordsInUse(fb), 6);
  EXPECT_EQ(FbRecordSlots(fb), 9);
  std::int32_t a = 0, b = 0, c = 0;
  FbAddRecord(fb, a, Record(25, "new1").data());
  FbAddRecord(fb, b, Record(25, "new2").data());
  FbAddRecord(fb, c, Record(25, "new3").data());
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 9);
  EXPECT_EQ(FbRecordsInUse(fb), 9);
  EXPECT_EQ(FbRecordSlots(fb), 10);
  std::vector<unsigned char> buf(25);
  FbReadRecord(fb, 5, buf.data());
  EXPECT_EQ(buf, Record(25, "new2"));
  FbClose(fb);
}

TEST_F(FileblockTest, DeletesAndReadsOutsideTheRecordsAreRefused) {
  Fileblock fb = nullptr;
  FbCreate(fb, "RG", 25, 0, KeyTable{});
  std::int32_t rec = 0;
  for (int i = 0; i < 3; ++i) FbAddRecord(fb, rec, Record(25, "x").data());
  FbDeleteRecord(fb, 2);
  ASSERT_TRUE(FbOk);
  // The chain now holds just slot 2. The refused deletes below must leave its head and count as
  // they are.
  const auto before = std::make_pair(fb->Areas[0].FreeHead, fb->Areas[0].FreeCount);
  struct Case {
    std::int32_t RecNo;
    std::uint16_t Error;
  };
  // Deleting 2 again would chain one slot twice.
  for (const Case& c : {Case{0, FbErrDeleteRecordZero}, Case{-1, FbErrDeleteRecordZero},
                        Case{4, FbErrDeleteRecordZero}, Case{2, FbErrDeleteRecordZero}}) {
    FbDeleteRecord(fb, c.RecNo);
    EXPECT_EQ(FbErrorCode, c.Error) << c.RecNo;
  }
  EXPECT_EQ(std::make_pair(fb->Areas[0].FreeHead, fb->Areas[0].FreeCount), before);
  std::vector<unsigned char> buf(25);
  for (std::int32_t r : {0, 4, -3}) {
    FbReadRecord(fb, r, buf.data());
    EXPECT_EQ(FbErrorCode, FbErrRead) << r;
  }
  EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
  FbClose(fb);
}

TEST_F(FileblockTest, FailedWriteOfAReusedSlotKeepsItOnTheChain) {
  Fileblock fb = nullptr;
  FbCreate(fb, "FW", 25, 0, KeyTable{});
  std::int32_t rec = 0;
  for (int i = 0; i < 3; ++i) FbAddRecord(fb, rec, Record(25, "x").data());
  FbDeleteRecord(fb, 2);
  // The slot may leave the chain only once its record is written; otherwise a failed write would
  // lose it. After the failure the head is still 2, and the next add gets record 2 again.
  fb::FaultPlan plan;
  plan.FailWrite = 1;  // the record write
  fb::Faults = &plan;
  FbAddRecord(fb, rec, Record(25, "y").data());
  // Faults is global and points at a local plan, so it is cleared before the checks and later
  // writes.
  fb::Faults = nullptr;
  EXPECT_EQ(FbErrorCode, FbErrWrite);
  EXPECT_EQ(fb->Areas[0].FreeHead, 2);
  EXPECT_EQ(fb->Areas[0].FreeCount, 1);
  EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
  FbAddRecord(fb, rec, Record(25, "z").data());
  EXPECT_EQ(rec, 2);
  FbClose(fb);
}

TEST_F(FileblockTest, OneSetOfFilesOpensOnce) {
  Fileblock fb = nullptr;
  FbCreate(fb, "ONE", 25, 1, Keys({{4, false}}));
  FbClose(fb);
  FbOpen(fb, "ONE");
  ASSERT_TRUE(FbOk);
  Fileblock same = fb;
  // The variable passed in already holds a live handle. The refusal must not harm it, as fb is
  // closed normally further down.
  FbOpen(same, "ONE");
  EXPECT_EQ(FbErrorCode, FbErrAlreadyOpen);
  // Another handle on the same files, by name or through a link, would keep
  // a second cache of them.
  std::filesystem::create_hard_link("ONE.DB3", "TWO.DB3");
  std::filesystem::create_hard_link("ONE.IX", "TWO.IX");
  // Hard links are the same files under other names, so comparing names would not be enough.
  // "TWO;ONE" reaches the data through the link and the index by its first name.
  for (const char* name : {"ONE", "TWO", "TWO;ONE"}) {
    Fileblock other = nullptr;
    FbOpen(other, name);
    EXPECT_EQ(FbErrorCode, FbErrAlreadyOpen) << name;
    FbCreate(other, name, 25, 1, Keys({{4, false}}));
    EXPECT_EQ(FbErrorCode, FbErrAlreadyOpen) << name;
  }
  FbClose(fb);
  EXPECT_TRUE(FbOk);
  FbClose(fb);
  EXPECT_EQ(FbErrorCode, FbErrNotOpen);
}

TEST_F(FileblockTest, AnotherProcessGetsTheLockError) {
  Fileblock fb = nullptr;
  FbCreate(fb, "LK", 25, 1, Keys({{4, false}}));
  ASSERT_TRUE(FbOk);
  const auto before = Slurp("LK.DB3");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The child starts with a copy of the parent's memory, where LK is open. FbInit comes first so
    // that the file lock answers, and not FbErrAlreadyOpen.
    FbInit();
    Fileblock other = nullptr;
    FbOpen(other, "LK");
    // Saved because the create below sets FbErrorCode again.
    const int openCode = FbErrorCode;
    // A create without keys would remove LK.IX, so the parent's checks that the data is unchanged
    // and the index still exists show that the lock is tested before anything is touched.
    FbCreate(other, "LK", 25, 0, KeyTable{});
    ::_exit(openCode == FbErrLockFailed && FbErrorCode == FbErrLockFailed ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Slurp("LK.DB3"), before);
  EXPECT_TRUE(Exists("LK.IX"));
  FbClose(fb);
}

TEST_F(FileblockTest, NamesThatCutToTheSameFileAreRefused) {
  // 62 characters and an extension: data file and journal both end up as
  // the same 64-character name.
  const std::string longName(62, 'L');
  Fileblock fb = nullptr;
  FbCreate(fb, longName, 25, 0, KeyTable{});
  // With ".DB3" or ".DIA" the name has 66 characters, and cutting it to 64 leaves 62 L's and ".D"
  // for both.
  EXPECT_EQ(FbErrorCode, FbErrInvalidPath);
  EXPECT_EQ(fb, nullptr);
}

TEST_F(FileblockTest, LockHooksClearAPendingError) {
  Fileblock fb = nullptr;
  FbOpen(fb, "MISSING");
  EXPECT_EQ(FbErrorCode, FbErrFileNotFound);
  EXPECT_EQ(FbErrorClass(), 1);
  // The handle is still null after the failed open, yet the hook clears the error.
  FbLock(fb);
  EXPECT_TRUE(FbOk);
  EXPECT_EQ(FbErrorCode, 0);
  FbFail(FbErrDos);
  FbUnlock(fb);
  EXPECT_EQ(FbErrorClass(), 0);
}

TEST_F(FileblockTest, CloseAllClosesEveryFileblock) {
  Fileblock a = nullptr, b = nullptr;
  FbCreate(a, "CA", 25, 0, KeyTable{});
  FbCreate(b, "CB", 25, 1, Keys({{3, true}}));
  FbCloseAll();
  EXPECT_TRUE(FbOk);
  // FbCloseAll is given no handles, so a keeps its old value and FbIsOpen has to recognize it as
  // closed.
  EXPECT_FALSE(FbIsOpen(a));
  // A cleared mark shows that the file was closed in order, not just dropped.
  EXPECT_EQ(Slurp("CA.DB3")[20], 0);
  EXPECT_EQ(Slurp("CB.DB3")[20], 0);
}

TEST(Pagestack, FewerThanMaxHeightBuffersFail) {
  // Eight buffers are the minimum. With fewer the call returns 0 and sets the error; otherwise it
  // returns the number of buffers.
  EXPECT_EQ(PagestackInit(7), 0);
  EXPECT_EQ(FbErrorCode, FbErrPagestackSmall);
  EXPECT_EQ(PagestackInit(8), 8);
  EXPECT_TRUE(FbOk);
  EXPECT_EQ(PagestackMinMemory(), 19648);
  PagestackRelease();
}

}  // namespace
