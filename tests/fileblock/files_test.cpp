// Hand-built journals and damaged files: each gives its outcome and its error
// number, never a crash.
#include <cstring>
#include <functional>

#include "fileblock/check.h"
#include "scratch.h"
#include "support/fileblockdamage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, and only the low 16 bits are kept: 1000 becomes E8 03.
void Le16(Bytes& b, int v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// The cast to unsigned comes before the shift so that negative values give their two's complement
// bytes: -2 becomes FE FF FF FF.
void Le32(Bytes& b, std::int32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * i)));
}
// Copies instead of casting the pointer, because fields such as the one at offset 22 are not
// aligned. The bytes are taken in host order, which agrees with Le32 only on a little-endian
// machine. The caller must make sure that four bytes exist at the offset.
std::int32_t At32(const Bytes& b, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void Set32(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

constexpr int KeyLen = 4;
// 6 bytes of page head, then room for 62 entries of two 4-byte numbers, a length byte and the key:
// 6 + 62 * 13 = 812.
constexpr int PageSize = 6 + 62 * (KeyLen + 9);  // 812, also the row size
constexpr std::int32_t RecLen = 24;

// Journal records written by hand from the format tables.
Bytes DataHeaderRecord(std::int32_t freeHead, std::int32_t freeCount, std::int32_t allocated,
                       std::int32_t link) {
  // The record is 34 bytes long. After the first two words its fields lie as in the file's own
  // header, shifted by 4: the free head is at 4 here and at 0 in the file, the allocated count at
  // 12 here and at 8 there.
  Bytes r;
  Le16(r, 1000);
  Le16(r, 0);
  Le32(r, freeHead);
  Le32(r, freeCount);
  Le32(r, allocated);
  Le32(r, RecLen);
  Le32(r, 1);
  r.resize(r.size() + 6, 0);  // InUse 0 and the bytes not interpreted
  Le32(r, link);
  return r;
}

// Same 34-byte layout as the data header, with area 1 in the second word. The root is at offset 20
// and the entry count at 26, which are 16 and 22 in the index file. The closing -2 asks for no
// link to be restored.
Bytes IndexHeaderRecord(std::int32_t allocated, std::int32_t root, std::int32_t entries) {
  Bytes r;
  Le16(r, 1000);
  Le16(r, 1);
  Le32(r, -1);
  Le32(r, 0);
  Le32(r, allocated);
  Le32(r, PageSize);
  Le32(r, root);
  r.push_back(0);
  r.push_back(0);
  Le32(r, entries);
  Le32(r, -2);
  return r;
}

// Where a header record has 1000, a page record begins with its entry count. Only the entries in
// use are written, without padding up to PageSize, so the page number follows directly after them:
// two entries give 6 + 2 * 13 + 8 = 40 bytes.
Bytes PageRecord(int k, std::int32_t page,
                 const std::vector<std::pair<std::string, std::int32_t>>& entries) {
  Bytes r;
  Le16(r, static_cast<int>(entries.size()));
  r.push_back(static_cast<unsigned char>(k));
  r.push_back(0);
  Le16(r, 0);
  for (const auto& [key, rec] : entries) {
    Le32(r, rec);
    Le32(r, 0);
    r.push_back(static_cast<unsigned char>(key.size()));
    // The key field has a fixed width; short keys are filled with zeros and the length byte before
    // them tells how much counts.
    for (int i = 0; i < KeyLen; ++i) r.push_back(i < static_cast<int>(key.size()) ? key[i] : 0);
  }
  Le32(r, page);
  Le32(r, 0);
  return r;
}

// Takes the left side by value, so the shared Start is copied and not changed when a case chains
// Start + record + End.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The leading byte of a journal, before its first record. One case below puts the check mark C5h
// in its place.
const Bytes Start = {0};
const Bytes End = {0xD0, 0x07};

class FilesTest : public Scratch {
 protected:
  // Records 1..n with keys K001.., record 2 deleted when asked.
  void Build(int n, bool deleteTwo) {
    // The ASSERTs here leave only Build, not the test that called it.
    Fileblock fb = nullptr;
    FbCreate(fb, "HB", RecLen, 1, Keys({{KeyLen, false}}));
    ASSERT_TRUE(FbOk);
    for (int i = 1; i <= n; ++i) {
      std::int32_t rec = 0;
      FbAddRecord(fb, rec, Record(RecLen, "body" + std::to_string(i)).data());
      char key[16];
      std::snprintf(key, sizeof key, "K%03d", i);
      FbInsertKey(fb, 1, rec, key);
    }
    // The key goes first, so that no index entry is left pointing at the freed slot.
    if (deleteTwo) {
      FbRemoveKey(fb, 1, 2, "K002");
      FbDeleteRecord(fb, 2);
    }
    FbClose(fb);
    ASSERT_TRUE(FbOk);
  }
};

// Describes one journal laid beside freshly built files and what the open must make of it. Expect
// may be null and runs only when the open succeeds.
struct JournalCase {
  const char* Name;
  Bytes Journal;
  std::uint16_t Error;  // of the open
  bool JournalKept;
  std::function<void(Fileblock)> Expect;  // on the opened files
};

TEST_F(FilesTest, JournalOutcomes) {
  using W = std::vector<std::pair<std::string, std::int32_t>>;
  // Build(3) leaves three records allocated, while most header records here say 2. An Allocated of
  // 2 after the open thus proves that the record was applied, and 3 that it was not: EndOfFile
  // gives 2, but TornRecord, cut to 17 of its 34 bytes, gives 3.
  const std::vector<JournalCase> cases = {
      {"OneByte", Start, 0, false, [](Fileblock fb) { EXPECT_EQ(fb->Areas[0].Allocated, 3); }},
      {"UnknownFirst", Start + Bytes{0x88, 0x13}, FbErrRepair, true, nullptr},
      {"UnknownAfterARecord", Start + DataHeaderRecord(-1, 0, 2, -2) + Bytes{0x88, 0x13},
       FbErrRepair, true, nullptr},
      {"EndRecord", Start + DataHeaderRecord(-1, 0, 2, -2) + End, 0, false,
       [](Fileblock fb) {
         EXPECT_EQ(fb->Areas[0].Allocated, 2);
         EXPECT_EQ(fb->Areas[0].FreeHead, -1);
       }},
      {"EndOfFile", Start + DataHeaderRecord(-1, 0, 2, -2), 0, false,
       [](Fileblock fb) { EXPECT_EQ(fb->Areas[0].Allocated, 2); }},
      {"TornRecord",
       [] {
         Bytes h = DataHeaderRecord(-1, 0, 2, -2);
         h.resize(17);
         return Start + h;
       }(),
       0, false, [](Fileblock fb) { EXPECT_EQ(fb->Areas[0].Allocated, 3); }},
      {"RecordsAfterTheEndIgnored", Start + End + Bytes{0x88, 0x13}, 0, false, nullptr},
      // The slot taken from the chain gets LinkRestore back in its first bytes.
      {"LinkRestore", Start + DataHeaderRecord(2, 1, 3, 1) + End, 0, false,
       [](Fileblock fb) { EXPECT_EQ(fb->Areas[0].FreeHead, 2); }},
      {"LinkRestoreOutside", Start + DataHeaderRecord(2, 1, 3, 77) + End, FbErrRepair, true,
       nullptr},
      {"PageAndHeader",
       Start + PageRecord(1, 1, {{"AA", 3}, {"ZZ", 1}}) + IndexHeaderRecord(1, 1, 2) + End, 0,
       false,
       [](Fileblock fb) {
         EXPECT_EQ(WalkIndex(fb), (W{{"AA", 3}, {"ZZ", 1}}));
       }},
      {"PageOfNoIndex", Start + PageRecord(2, 1, {{"AA", 3}}) + End, FbErrRepair, true, nullptr},
      {"PageBeyondTheFile", Start + PageRecord(1, 9, {{"AA", 3}}) + End, FbErrRepair, true,
       nullptr},
      {"KeyLongerThanKeyLen",
       [] {
         Bytes p = PageRecord(1, 1, {{"AA", 3}});
         p[6 + 8] = KeyLen + 1;
         return Start + p + End;
       }(),
       FbErrRepair, true, nullptr},
      {"HeaderOfNoArea",
       [] {
         Bytes h = DataHeaderRecord(-1, 0, 2, -2);
         h[2] = 5;
         return Start + h + End;
       }(),
       FbErrRepair, true, nullptr},
      {"ImpossibleCounts", Start + DataHeaderRecord(-1, 9, 2, -2) + End, FbErrRepair, true,
       nullptr},
      // With the check mark a record failing its check ends the journal.
      {"CheckedRecordFailingItsCheck", Bytes{0xC5} + DataHeaderRecord(-1, 0, 2, -2), 0, false,
       [](Fileblock fb) { EXPECT_EQ(fb->Areas[0].Allocated, 3); }},
  };
  for (const JournalCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both LinkRestore cases need a freed slot 2 as the head of the free chain.
    Build(3, std::string(c.Name).starts_with("LinkRestore"));
    // Must follow Build, since creating a Fileblock removes a journal of that name.
    Spit("HB.DIA", c.Journal);
    Fileblock fb = nullptr;
    FbOpen(fb, "HB");
    EXPECT_EQ(FbErrorCode, c.Error) << FbErrorText(FbErrorCode);
    EXPECT_EQ(Exists("HB.DIA"), c.JournalKept);
    // A refused journal has to stay byte for byte as it was, not merely exist.
    if (c.JournalKept) {
      EXPECT_EQ(Slurp("HB.DIA"), c.Journal);
    }
    if (FbOk) {
      if (c.Expect) c.Expect(fb);
      if (c.Name == std::string("LinkRestore")) {
        // Read before the close, so it shows what the open itself wrote. Slot 2 starts at byte 2 *
        // 24 = 48 and must begin with the link 1 from the journal.
        const Bytes data = Slurp("HB.DB3");
        EXPECT_EQ(At32(data, 2 * RecLen), 1);
      }
      FbClose(fb);
      EXPECT_TRUE(FbOk);
    }
    std::filesystem::remove("HB.DIA");
  }
}

// The header in this journal repeats the state Build left (free head 2, one free, three
// allocated), so with a link of -2 the whole data file must come out unchanged.
TEST_F(FilesTest, LinkRestoreMinusTwoLeavesTheSlots) {
  Build(3, true);
  const Bytes before = Slurp("HB.DB3");
  Spit("HB.DIA", Start + DataHeaderRecord(2, 1, 3, -2) + End);
  Fileblock fb = nullptr;
  FbOpen(fb, "HB");
  ASSERT_TRUE(FbOk);
  FbClose(fb);
  EXPECT_EQ(Slurp("HB.DB3"), before);
}

TEST_F(FilesTest, CreateRemovesAnOldJournal) {
  Build(3, false);
  Spit("HB.DIA", Start + Bytes{0x88, 0x13});
  Fileblock fb = nullptr;
  FbCreate(fb, "HB", RecLen, 1, Keys({{KeyLen, false}}));
  EXPECT_TRUE(FbOk);
  EXPECT_FALSE(Exists("HB.DIA"));
}

// Damage that the open notices must leave the handle null. Damage that gets past the open must
// show up twice: as the expected error of the walk and as a finding of FbCheck.
TEST_F(FilesTest, DamagedFilesGiveTheirErrorNumber) {
  // 70 keys: a root with two or three leaves. Row r of the index at r x 812.
  for (const FileblockDamage& c : FileblockDamageTable(KeyLen, PageSize)) {
    SCOPED_TRACE(c.Name);
    Build(70, false);
    const char* path = c.Index ? "HB.IX" : "HB.DB3";
    Bytes b = Slurp(path);
    c.Damage(b);
    Spit(path, b);
    Fileblock fb = nullptr;
    FbOpen(fb, "HB");
    EXPECT_EQ(FbErrorCode, c.OpenError) << FbErrorText(FbErrorCode);
    if (!FbOk) {
      EXPECT_EQ(fb, nullptr);
      continue;
    }
    FbResetKey(fb, 1);
    std::int32_t rec = 0;
    std::string key;
    // The limit lies above the 70 keys, so a sound walk would reach its end, while links damaged
    // into a circle cannot hang the test.
    for (int i = 0; i < 100 && FbOk; ++i) FbNextKey(fb, 1, rec, key);
    EXPECT_EQ(FbErrorCode, c.WalkError) << FbErrorText(FbErrorCode);
    EXPECT_NE(FbCheck(fb), std::vector<std::string>{});
    FbClose(fb);
  }
}

TEST_F(FilesTest, TornHeadersAreRestoredByTheirJournal) {
  // The headers as they are, in the journal; then the files' copies torn.
  Build(70, false);
  Bytes db = Slurp("HB.DB3"), ix = Slurp("HB.IX");
  // Built before the buffers are torn below, because it copies the counts and the root out of
  // them.
  const Bytes journal = Start + DataHeaderRecord(At32(db, 0), At32(db, 4), At32(db, 8), -2) +
                        IndexHeaderRecord(At32(ix, 8), At32(ix, 16), At32(ix, 22)) + End;
  Set32(db, 4, 0x55555555);
  Set32(ix, 16, 0x55555555);
  Spit("HB.DB3", db);
  Spit("HB.IX", ix);
  Fileblock fb = nullptr;
  FbOpen(fb, "HB");
  // Both headers are torn at this point, and the data file's error is the one reported.
  EXPECT_EQ(FbErrorCode, FbErrDataCorrupt);  // no journal: refused
  Spit("HB.DIA", journal);
  FbOpen(fb, "HB");
  ASSERT_TRUE(FbOk) << FbErrorCode;
  EXPECT_EQ(FbKeysInIndex(fb, 1), 70);
  EXPECT_EQ(FbCheck(fb), std::vector<std::string>{});
  FbClose(fb);
  // A journal that restores only one of them does not open the other.
  Set32(ix, 16, 0x55555555);
  Spit("HB.IX", ix);
  // The free count is written as 0 because the buffer still holds the torn value at offset 4;
  // nothing was deleted, so 0 is the true count.
  Spit("HB.DIA", Start + DataHeaderRecord(At32(db, 0), 0, At32(db, 8), -2) + End);
  FbOpen(fb, "HB");
  EXPECT_EQ(FbErrorCode, FbErrIndexCorrupt);
}

TEST_F(FilesTest, MissingIndexFileIsACorruptIndex) {
  Build(3, false);
  std::filesystem::remove("HB.IX");
  Fileblock fb = nullptr;
  FbOpen(fb, "HB");
  EXPECT_EQ(FbErrorCode, FbErrIndexCorrupt);
}

}  // namespace
